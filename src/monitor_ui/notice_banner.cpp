/*
 * Keeps one text slot per kind of notice and rebuilds the whole label from the filled slots on
 * each call, so clearing one notice leaves the others shown; with no slot filled the label hides.
 */
#include "monitor_ui/notice_banner.h"

#include <QStringList>

namespace kestrion {

NoticeBanner::NoticeBanner(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("notices"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("background: #f0b000; color: black; padding: 4px;"));
    hide();
}

void NoticeBanner::notice(ReadingWorker::Notice kind, bool on, const QString& text) {
    lines_[static_cast<std::size_t>(kind)] = on ? text : QString();
    QStringList shown;
    for (const QString& line : lines_) {
        if (!line.isEmpty()) shown << line;
    }
    setText(shown.join(QLatin1Char('\n')));
    setVisible(!shown.isEmpty());
}

}  // namespace kestrion
