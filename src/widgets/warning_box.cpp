#include "widgets/warning_box.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "widgets/ui_language.h"

namespace kestrion {

void showWarning(QWidget* owner, const QString& text, const QString& cause) {
    QMessageBox box(QMessageBox::Critical, Texts::tr("Внимание!"), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    if (!cause.isEmpty()) {
        box.setInformativeText(cause);
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
            QFont smaller = label->font();
            smaller.setPointSizeF(smaller.pointSizeF() * 0.85);
            label->setFont(smaller);
        }
    }
    box.exec();
}

std::optional<std::size_t> askWarning(QWidget* owner, const QString& text, std::initializer_list<QString> goOn,
                                      const QString& cancel) {
    QMessageBox box(QMessageBox::Warning, Texts::tr("Внимание!"), text, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    std::vector<QAbstractButton*> ways;
    for (const auto& way : goOn) ways.push_back(box.addButton(way, QMessageBox::AcceptRole));
    auto* cancelButton = box.addButton(cancel, QMessageBox::RejectRole);
    box.setDefaultButton(cancelButton);
    box.setEscapeButton(cancelButton);
    box.exec();
    const auto chosen = std::find(ways.begin(), ways.end(), box.clickedButton());
    if (chosen == ways.end()) return std::nullopt;
    return static_cast<std::size_t>(chosen - ways.begin());
}

}  // namespace kestrion
