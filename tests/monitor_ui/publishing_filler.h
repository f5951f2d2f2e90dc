#pragma once
// Fills "Публикация…" as a user would: by its fields' names, from within its own loop.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "exporters/output_catalogue.h"
#include "monitor_ui/publishing_dialog.h"

namespace kestrion {

template <typename T>
T* field(QWidget* dialog, const char* name) {
    auto* found = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no field %s", name);
    return found;
}
inline void type(QWidget* dialog, const char* name, const char* text) {
    field<QLineEdit>(dialog, name)->setText(QString::fromUtf8(text));
}
// A service's box or an output's group.
inline void tick(QWidget* dialog, const char* name, bool on = true) {
    if (auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name))) return box->setChecked(on);
    field<QGroupBox>(dialog, name)->setChecked(on);
}

// The outputs' names, which stand in either language ("Telegram"), for foreignTexts.
inline QStringList outputNames() {
    QStringList names;
    for (const auto& output : outputCatalogue()) names << QString::fromStdString(output.name);
    return names;
}

// Fills the next "Публикация…" when it opens, and presses OK.
inline void fillNextDialog(std::function<void(PublishingDialog*)> fill) {
    QTimer::singleShot(0, [fill] {
        auto* dialog = qobject_cast<PublishingDialog*>(QApplication::activeModalWidget());
        if (!dialog) qFatal("no dialog open");
        fill(dialog);
        dialog->accept();
        if (dialog->isVisible()) dialog->reject();  // refused: the test sees it in the result
    });
}

}  // namespace kestrion
