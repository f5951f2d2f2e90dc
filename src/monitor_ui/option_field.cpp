#include "monitor_ui/option_field.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "monitor_ui/station_settings.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

// A line with a "…" that picks its file.
QWidget* withChooser(QLineEdit* edit, const OutputOption& option, QWidget* dialog) {
    auto* choose = new QPushButton(QStringLiteral("…"));
    choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 16);
    QObject::connect(choose, &QPushButton::clicked, dialog, [edit, dialog, written = option.kind == OptionKind::NewFile,
                                                             title = labelText(option)] {
        // A written file gets lines appended, so it is not "replaced".
        const QString path = written ? QFileDialog::getSaveFileName(dialog, title, edit->text(), {}, nullptr,
                                                                    QFileDialog::DontConfirmOverwrite)
                                     : QFileDialog::getOpenFileName(dialog, title, edit->text());
        if (!path.isEmpty()) edit->setText(path);
    });
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(choose);
    return row;
}

}  // namespace

QString labelText(const OutputOption& option) {
    QString label = shownWords(option.label);
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QLatin1Char(' '))) label.chop(1);
    return label;
}

OptionField optionField(const OutputOption& option, bool kept, QWidget* dialog) {
    const QString name = QString::fromStdString(option.settingsKey);
    if (isOnOff(option)) {
        auto* box = new QCheckBox(shownWords(option.label));
        box->setObjectName(name);
        return {box, box};
    }
    if (option.kind == OptionKind::Integer) {
        auto* spin = new QSpinBox;
        spin->setObjectName(name);
        spin->setRange(static_cast<int>(std::max<double>(option.low, INT_MIN)), static_cast<int>(std::min<double>(option.high, INT_MAX)));
        spin->setSuffix(shownWords(option.unit));
        return {spin, spin};
    }
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    QString hint = option.hint.russian.empty() ? QString::fromStdString(option.fallback) : shownWords(option.hint);
    if (isSecret(option)) {
        edit->setEchoMode(QLineEdit::Password);  // typed unseen; what the keyring holds never comes back
        if (kept) hint = Texts::tr("сохранён; введите новый, чтобы заменить");
    }
    edit->setPlaceholderText(hint);
    // Wide enough for its hint, which a long address would have cut.
    if (!hint.isEmpty()) edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(hint) + 16);
    if (option.kind == OptionKind::File || option.kind == OptionKind::NewFile) return {edit, withChooser(edit, option, dialog)};
    return {edit, edit};
}

}  // namespace kestrion
