/*
 * A text box with wrapped lines and a permanent vertical scroll bar, which grows from the top.
 */
#include "widgets/log_view.h"

#include <QTextCursor>

#include "widgets/look.h"

namespace kestrion {

LogView::LogView(QWidget* parent, const QRect& geometry, const char* objectName) : QPlainTextEdit(parent) {
    look::styleControl(this, geometry);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setObjectName(QString::fromLatin1(objectName));
}

void LogView::prepend(std::string_view cp1251) {
    // A separate cursor does the inserting, so the box's own cursor is not moved to the start.
    QTextCursor top(document());
    top.movePosition(QTextCursor::Start);
    top.insertText(look::shown(cp1251) + QLatin1Char('\n'));
}

}  // namespace kestrion
