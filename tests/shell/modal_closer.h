#pragma once
// Closes the next modal box from inside its own loop and keeps its title and text.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace kestrion {

struct SeenBox {
    bool shown = false;
    QString title, text, informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
};

// Accepts the box, or clicks the button with the given text.
inline std::shared_ptr<SeenBox> closeNextModal(const QString& button = {}) {
    auto seen = std::make_shared<SeenBox>();
    QTimer::singleShot(0, [seen, button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *seen = {true, box->windowTitle(), box->text(), box->informativeText(), box->icon(),
                     box->defaultButton() ? box->defaultButton()->text() : QString()};
            for (auto* b : box->buttons()) {
                if (b->text() == button) return b->click();
            }
            box->accept();
        }
    });
    return seen;
}

}  // namespace kestrion
