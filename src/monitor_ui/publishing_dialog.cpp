#include "monitor_ui/publishing_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "monitor/station/monitor_station.h"
#include "monitor_ui/option_field.h"
#include "monitor_ui/option_text.h"
#include "monitor_ui/station_settings.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

QString qtext(const std::string& s) { return QString::fromStdString(s); }

// Another output of the same tab declares it too, as the maps share the place.
bool sharedIn(const std::vector<const OutputDeclaration*>& outputs, const OutputDeclaration& own, const std::string& id) {
    return std::any_of(outputs.begin(), outputs.end(), [&](const OutputDeclaration* o) {
        return o != &own && std::any_of(o->options.begin(), o->options.end(), [&](const OutputOption& x) { return x.id == id; });
    });
}

}  // namespace

PublishingDialog::PublishingDialog(const OptionValues& current, const QStringList& kept, QWidget* parent)
    : QDialog(parent), kept_(kept), tabs_(new QTabWidget), problem_(new QLabel) {
    setWindowTitle(Texts::tr("Публикация показаний"));
    layOutOutputs();
    tabs_->addTab(meterTab(), Texts::tr("Прибор"));
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto* note = new QLabel(Texts::tr("Пароли и ключи хранятся в системном хранилище паролей. "
                                      "Изменения действуют со следующего старта опроса."));
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(Texts::tr("Отмена"));  // Qt's own is English
    connect(buttons, &QDialogButtonBox::accepted, this, &PublishingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PublishingDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(note);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    showValues(current);
}

QWidget* PublishingDialog::placed(const OutputOption& option) {
    const OptionField field = optionField(option, kept_.contains(qtext(option.settingsKey)), this);
    fields_[option.id] = field.input;
    return field.row;
}

// The outputs' tabs, from their declarations: in the catalogue's order, an output with a group
// in its group, one without in the tab's form, where a box that chooses it opens its own
// fields; an option two outputs of a tab share stands once below them all.
void PublishingDialog::layOutOutputs() {
    const std::vector<const OutputDeclaration*> outputs = windowOutputs();
    std::vector<std::string> tabs;
    for (const OutputDeclaration* output : outputs) {
        if (std::find(tabs.begin(), tabs.end(), output->tab) == tabs.end()) tabs.push_back(output->tab);
    }
    for (const std::string& tab : tabs) {
        std::vector<const OutputDeclaration*> here;
        std::copy_if(outputs.begin(), outputs.end(), std::back_inserter(here), [&](const auto* o) { return o->tab == tab; });
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        QFormLayout* loose = nullptr;
        QStringList titles;
        std::vector<const OutputOption*> shared;
        for (const OutputDeclaration* output : here) {
            if (!titles.contains(shownWords(output->tabTitle))) titles << shownWords(output->tabTitle);
            QFormLayout* form = loose;
            if (!output->group.russian.empty()) {
                auto* group = new QGroupBox(shownWords(output->group));
                group->setObjectName(qtext(output->id()));
                group->setCheckable(true);
                group->setChecked(false);
                groups_[output->id()] = group;
                form = new QFormLayout(group);
                layout->addWidget(group);
                loose = nullptr;
            } else if (!form) {
                form = loose = new QFormLayout;
                layout->addLayout(form);
            }
            std::vector<QWidget*> own;
            for (const auto& option : output->options) {
                if (sharedIn(here, *output, option.id)) {
                    if (std::none_of(shared.begin(), shared.end(), [&](const auto* o) { return o->id == option.id; })) shared.push_back(&option);
                    continue;
                }
                QWidget* field = placed(option);
                if (isOnOff(option)) form->addRow(field);
                else form->addRow(shownWords(option.label), field);
                if (&option != &output->options.front()) own.push_back(field);
            }
            // A box's own fields take input only while it is ticked, as a group's do.
            if (auto* box = qobject_cast<QCheckBox*>(fields_[output->id()]); box && output->group.russian.empty()) {
                connect(box, &QCheckBox::toggled, this, [own](bool on) {
                    for (QWidget* field : own) field->setEnabled(on);
                });
            }
        }
        if (!shared.empty()) {
            auto* form = new QFormLayout;
            for (const OutputOption* option : shared) form->addRow(shownWords(option->label), placed(*option));
            layout->addLayout(form);
        }
        layout->addStretch();
        tabs_->addTab(page, titles.join(Texts::tr(" и ")));
    }
}

// What the station may write to the meter: only its clock, and only when asked.
QWidget* PublishingDialog::meterTab() {
    auto* meter = new QWidget;
    auto* form = new QFormLayout(meter);
    auto* setClock = new QCheckBox(Texts::tr("Ставить часы прибора по компьютеру, когда они уходят больше чем на 2 с"));
    setClock->setObjectName(QStringLiteral("setClock"));
    auto* every = new QSpinBox;
    every->setObjectName(QStringLiteral("setClockEvery"));
    every->setRange(1, MonitorStation::kSetClockEveryMostHours);
    every->setSuffix(Texts::tr(" ч"));
    connect(setClock, &QCheckBox::toggled, every, &QSpinBox::setEnabled);
    form->addRow(setClock);
    form->addRow(Texts::tr("Не чаще, чем раз в:"), every);
    return meter;
}

QWidget* PublishingDialog::fieldOf(const OutputOption& option) const {
    const auto found = fields_.find(option.id);
    return found == fields_.end() ? nullptr : found->second;
}

// Its group ticked, or its box, or its first field filled. A private URL's output (the
// alerts) is chosen by its group alone, as its URL may stay in the keyring.
bool PublishingDialog::chosenHere(const OutputDeclaration& output) const {
    if (const auto group = groups_.find(output.id()); group != groups_.end()) return group->second->isChecked();
    const QWidget* field = fieldOf(output.options.front());
    if (const auto* box = qobject_cast<const QCheckBox*>(field)) return box->isChecked();
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    return edit && !edit->text().trimmed().isEmpty();
}

void PublishingDialog::showValues(const OptionValues& values) {
    for (const OutputDeclaration* output : windowOutputs()) {
        for (const auto& option : output->options) {
            QWidget* field = fieldOf(option);
            const QString value = qtext(optionValue(values, option.id));
            if (auto* box = qobject_cast<QCheckBox*>(field)) box->setChecked(!value.isEmpty());
            else if (auto* spin = qobject_cast<QSpinBox*>(field)) spin->setValue(value.toInt());
            else if (auto* edit = qobject_cast<QLineEdit*>(field); edit && !isSecret(option)) {
                edit->setText(value.isEmpty() ? qtext(option.suggested) : value);
            }
        }
        if (const auto group = groups_.find(output->id()); group != groups_.end()) {
            // A private URL is in the keyring, so what is kept there says whether it is on.
            const OutputOption& first = output->options.front();
            group->second->setChecked(isSecret(first) ? kept_.contains(qtext(first.settingsKey)) : isChosen(*output, values));
        }
    }
    const QString every = qtext(optionValue(values, MonitorStation::kSetClockEvery));
    findChild<QCheckBox*>(QStringLiteral("setClock"))->setChecked(!every.isEmpty());
    findChild<QSpinBox*>(QStringLiteral("setClockEvery"))->setValue(every.isEmpty() ? 24 : every.toInt());
    for (auto* box : findChildren<QCheckBox*>()) emit box->toggled(box->isChecked());
}

OptionValues PublishingDialog::values() const {
    OptionValues values = fallbackValues();
    for (const OutputDeclaration* output : windowOutputs()) {
        for (const auto& option : output->options) {
            const QWidget* field = fieldOf(option);
            if (isSecret(option) || !field) continue;
            if (const auto* box = qobject_cast<const QCheckBox*>(field)) values[option.id] = onOff(box->isChecked());
            else if (const auto* spin = qobject_cast<const QSpinBox*>(field)) values[option.id] = std::to_string(spin->value());
            else if (const std::string text = qobject_cast<const QLineEdit*>(field)->text().trimmed().toStdString(); !text.empty()) {
                values[option.id] = text;
            } else {
                values[option.id] = option.fallback;
            }
        }
        if (!chosenHere(*output)) values[output->id()].clear();
    }
    if (findChild<QCheckBox*>(QStringLiteral("setClock"))->isChecked()) {
        values[MonitorStation::kSetClockEvery] = std::to_string(findChild<QSpinBox*>(QStringLiteral("setClockEvery"))->value());
    }
    return values;
}

QString PublishingDialog::typedSecret(const OutputOption& option) const {
    const auto* edit = qobject_cast<const QLineEdit*>(fieldOf(option));
    return edit ? edit->text().trimmed() : QString();
}

QMap<QString, PublishingDialog::SecretInput> PublishingDialog::secrets() const {
    QMap<QString, SecretInput> inputs;
    for (const auto& [output, option] : stationSecrets()) {
        if (fieldOf(*option)) inputs.insert(qtext(option->settingsKey), {chosenHere(*output), typedSecret(*option)});
    }
    return inputs;
}

QString PublishingDialog::problem() const {
    int tab = 0;
    return fieldProblem(tab);
}

QString PublishingDialog::worded(const OutputDeclaration& output, const OptionProblem& problem, int& tab) const {
    const OutputOption& option = output.option(problem.id);
    const QWidget* field = fieldOf(option);
    for (int i = 0; i < tabs_->count(); ++i) {
        if (field && tabs_->widget(i)->isAncestorOf(field)) tab = i;
    }
    QString label = labelText(option);
    if (problem.kind == OptionProblem::Missing) {
        if (!label.isEmpty()) label[0] = label[0].toUpper();
        return Texts::tr("%1: нужно заполнить «%2»").arg(shownOutputName(output.name), label);
    }
    // A shared field (the place) of no chosen output is named alone.
    const bool alone = !chosenHere(output);
    if (!label.isEmpty() && !alone) label[0] = label[0].toLower();  // it follows the output's name
    const QString name = alone ? QString() : shownOutputName(output.name) + QStringLiteral(", ");
    // The value itself is not repeated, but for a missing file: a URL may hold a private topic.
    return name + label + QStringLiteral(": ") + optionProblemText(problem, option);
}

QString PublishingDialog::fieldProblem(int& tab) const {
    OptionValues values = this->values();
    for (const auto& [output, option] : stationSecrets()) {
        const QString typed = typedSecret(*option);
        // What the keyring keeps was checked when it was typed; this stands in for it here.
        if (typed.isEmpty() && kept_.contains(qtext(option->settingsKey))) values[option->id] = "http://kept.invalid";
        else values[option->id] = typed.toStdString();
        if (!chosenHere(*output) && option == &output->options.front()) values[option->id].clear();
    }
    for (const OutputDeclaration* output : windowOutputs()) {
        if (chosenHere(*output) && !isChosen(*output, values)) {
            return worded(*output, {OptionProblem::Missing, output->id(), {}}, tab);
        }
    }
    if (const CatalogueProblem found = kestrion::firstProblem(values, {}); found.output) {
        return worded(*found.output, found.problem, tab);
    }
    // What is typed into a field that takes input is checked even where no output uses it yet.
    for (const OutputDeclaration* output : windowOutputs()) {
        for (const auto& option : output->options) {
            const QWidget* field = fieldOf(option);
            if (!field || !field->isEnabled()) continue;
            if (const auto problem = optionKindProblem(option, optionValue(values, option.id))) return worded(*output, problem, tab);
        }
    }
    return {};
}

void PublishingDialog::accept() {
    int tab = 0;
    const QString why = fieldProblem(tab);
    problem_->setText(why);
    if (!why.isEmpty()) {
        tabs_->setCurrentIndex(tab);
        return;
    }
    QDialog::accept();
}

}  // namespace kestrion
