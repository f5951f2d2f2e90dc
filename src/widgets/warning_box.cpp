/*
 * Both functions build a message box on the stack, turn its text to plain format and stay in
 * exec() until it closes. One only informs; the other reports which button ended it.
 */
#include "widgets/warning_box.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "widgets/look.h"
#include "protocol/warning_texts.h"

namespace kestrion {

void showWarning(QWidget* owner, std::string_view cp1251Text, const QString& cause) {
    QMessageBox box(QMessageBox::Critical, look::shown(kWarningTitle), look::shown(cp1251Text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    if (!cause.isEmpty()) {
        box.setInformativeText(cause);
        // Qt creates this inner label in setInformativeText(), so the search has to follow that
        // call. If no label has the name, the cause still shows at its usual size.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
            QFont smaller = label->font();
            smaller.setPointSizeF(smaller.pointSizeF() * 0.85);
            label->setFont(smaller);
        }
    }
    box.exec();
}

std::optional<std::size_t> askWarning(QWidget* owner, std::string_view cp1251Text,
                                      std::initializer_list<std::string_view> cp1251GoOn, std::string_view cp1251Cancel) {
    QMessageBox box(QMessageBox::Warning, look::shown(kWarningTitle), look::shown(cp1251Text), QMessageBox::NoButton,
                    owner);
    box.setTextFormat(Qt::PlainText);
    std::vector<QAbstractButton*> ways;
    for (const auto way : cp1251GoOn) ways.push_back(box.addButton(look::shown(way), QMessageBox::AcceptRole));
    auto* cancel = box.addButton(look::shown(cp1251Cancel), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    const auto chosen = std::find(ways.begin(), ways.end(), box.clickedButton());
    // Cancel is not in the list of ways, so it ends here; with two ways, the second button gives
    // 1.
    if (chosen == ways.end()) return std::nullopt;
    return static_cast<std::size_t>(chosen - ways.begin());
}

}  // namespace kestrion
