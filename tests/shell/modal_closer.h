#pragma once
// Closes the next modal box from inside its own loop and keeps its title and text.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>

namespace kestrion {

struct SeenBox {
    bool shown = false;
    QString title, text, informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

inline std::shared_ptr<SeenBox> closeNextModal() {
    auto seen = std::make_shared<SeenBox>();
    QTimer::singleShot(0, [seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *seen = {true, box->windowTitle(), box->text(), box->informativeText(), box->icon()};
            box->accept();
        }
    });
    return seen;
}

}  // namespace kestrion
