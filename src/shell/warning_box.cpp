/*
 * Shows a modal error box and returns only once the user closes it; plain text format keeps Qt
 * from interpreting markup in the message.
 */
#include "shell/warning_box.h"

#include <QMessageBox>

#include "protocol/exchange.h"
#include "shell/look.h"

namespace kestrion {

void showWarning(QWidget* owner, std::string_view cp1251Text) {
    QMessageBox box(QMessageBox::Critical, look::shown(kWarningTitle), look::shown(cp1251Text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace kestrion
