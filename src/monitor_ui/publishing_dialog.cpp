#include "monitor_ui/publishing_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "exporters/maps/map_services.h"
#include "monitor/station/monitor_station.h"
#include "monitor_ui/option_text.h"
#include "monitor_ui/station_settings.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

// The outputs chosen by ticking a group of their fields, by the group's name.
constexpr std::pair<const char*, const char*> kGroups[] = {
    {"listen", "metrics"}, {"mqtt", "mqtt"}, {"influx", "influx"}, {"notify", "notify"}};

const OutputDeclaration* declared(const char* id) {
    for (const OutputDeclaration* output : windowOutputs()) {
        if (output->id() == id) return output;
    }
    return nullptr;  // not in this build
}

QString qtext(const std::string& s) { return QString::fromStdString(s); }

QString withoutColon(QString label) {
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QLatin1Char(' '))) label.chop(1);
    return label;
}

}  // namespace

PublishingDialog::PublishingDialog(const OptionValues& current, const QStringList& kept, QWidget* parent)
    : QDialog(parent), kept_(kept), tabs_(new QTabWidget), problem_(new QLabel) {
    setWindowTitle(Texts::tr("Публикация показаний"));
    tabs_->addTab(recordingTab(), declared("listen") ? Texts::tr("Запись и /metrics") : Texts::tr("Запись"));
    if (declared("mqtt")) tabs_->addTab(mqttTab(), QStringLiteral("MQTT"));
    if (declared("influx")) tabs_->addTab(influxTab(), QStringLiteral("InfluxDB"));
    if (declared("radmon")) tabs_->addTab(mapsTab(), Texts::tr("Карты"));
    if (declared("notify")) tabs_->addTab(alertsTab(), Texts::tr("Оповещения"));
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
    showValues(current);  // its fields are found as its children now
}

QLineEdit* PublishingDialog::line(const char* name, const QString& placeholder) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    // Wide enough for its hint, which would be cut otherwise ("mqtt://HOST[:PORT] или m…").
    if (!placeholder.isEmpty()) edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(placeholder) + 16);
    return edit;
}

// Typed unseen; what the keyring holds never comes back into the field.
QLineEdit* PublishingDialog::secretLine(const QString& key, const QString& name) {
    auto* edit = line(name.toLatin1().constData(),
                      kept_.contains(key) ? Texts::tr("сохранён; введите новый, чтобы заменить") : QString());
    edit->setEchoMode(QLineEdit::Password);
    secretLines_.insert(key, edit);
    return edit;
}

QGroupBox* PublishingDialog::group(const char* name, const QString& title) {
    auto* group = new QGroupBox(title);
    group->setObjectName(QLatin1String(name));
    group->setCheckable(true);
    group->setChecked(false);
    return group;
}

QCheckBox* PublishingDialog::box(const char* name, const QString& title) {
    auto* box = new QCheckBox(title);
    box->setObjectName(QLatin1String(name));
    return box;
}

QSpinBox* PublishingDialog::spin(const char* name, int low, int high, const QString& suffix) {
    auto* spin = new QSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    spin->setSuffix(suffix);
    return spin;
}

// A tab of one group, as MQTT's, InfluxDB's and the alerts' are.
static QWidget* tabOf(QGroupBox* group) {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    layout->addStretch();
    return tab;
}

QWidget* PublishingDialog::recordingTab() {
    auto* jsonl = line("jsonl", Texts::tr("без записи"));
    auto* choose = new QPushButton(QStringLiteral("…"));
    choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 16);
    connect(choose, &QPushButton::clicked, this, [this, jsonl] {
        const QString path = QFileDialog::getSaveFileName(this, Texts::tr("Записывать в"), jsonl->text(),
                                                          QStringLiteral("JSON lines (*.jsonl)"), nullptr,
                                                          QFileDialog::DontConfirmOverwrite);  // lines are appended
        if (!path.isEmpty()) jsonl->setText(path);
    });
    auto* jsonlRow = new QHBoxLayout;
    jsonlRow->addWidget(jsonl);
    jsonlRow->addWidget(choose);
    auto* form = new QFormLayout;
    form->addRow(Texts::tr("JSON lines, файл:"), jsonlRow);
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(form);
    if (declared("listen")) {
        auto* metrics = group("metrics", Texts::tr("/metrics для Prometheus и страница станции"));
        auto* metricsForm = new QFormLayout(metrics);
        metricsForm->addRow(Texts::tr("Адрес (HOST:PORT):"), line("listen"));
        layout->addWidget(metrics);
    }
    layout->addStretch();
    return tab;
}

QWidget* PublishingDialog::mqttTab() {
    auto* mqtt = group("mqtt", Texts::tr("Публиковать каждое показание брокеру MQTT"));
    auto* form = new QFormLayout(mqtt);
    form->addRow(Texts::tr("Адрес брокера:"), line("mqttUrl", Texts::tr("mqtt://HOST[:PORT] или mqtts://HOST[:PORT]")));
    form->addRow(Texts::tr("Пользователь:"), line("mqttUser"));
    form->addRow(Texts::tr("Пароль:"), secretLine(QStringLiteral("mqtt-password"), QStringLiteral("mqttPassword")));
    form->addRow(Texts::tr("Файл CA (для mqtts):"), line("mqttCa", Texts::tr("системные сертификаты")));
    form->addRow(Texts::tr("Префикс темы:"), line("mqttTopic", Texts::tr("kestrion/ПОРТ")));
    form->addRow(Texts::tr("Идентификатор узла:"), line("mqttNodeId", Texts::tr("из префикса темы")));
    form->addRow(box("mqttDiscovery", Texts::tr("Обнаружение Home Assistant")));
    return tabOf(mqtt);
}

QWidget* PublishingDialog::influxTab() {
    auto* influx = group("influx", Texts::tr("Записывать каждое показание в InfluxDB"));
    auto* form = new QFormLayout(influx);
    form->addRow(Texts::tr("Адрес записи:"), line("influxUrl", QStringLiteral("http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET")));
    form->addRow(Texts::tr("Токен:"), secretLine(QStringLiteral("influx-token"), QStringLiteral("influxToken")));
    form->addRow(Texts::tr("Имя прибора (тег device):"), line("influxTag", Texts::tr("имя порта")));
    return tabOf(influx);
}

QWidget* PublishingDialog::mapsTab() {
    const auto mirror = [this](const char* name, MapService s) { return line(name, QLatin1String(mapServiceFacts(s).base)); };
    auto* radmon = box("radmon", QStringLiteral("radmon.org"));
    auto* gmcmap = box("gmcmap", QStringLiteral("gmcmap.com"));
    auto* safecast = box("safecast", QStringLiteral("Safecast"));
    auto* form = new QFormLayout;
    const std::vector<std::pair<QCheckBox*, std::vector<std::pair<QString, QWidget*>>>> services{
        {radmon,
         {{Texts::tr("Пользователь:"), line("radmonUser")},
          {Texts::tr("Пароль:"), secretLine(QStringLiteral("radmon-password"), QStringLiteral("radmonPassword"))},
          {Texts::tr("Сервер:"), mirror("radmonBase", MapService::Radmon)}}},
        {gmcmap,
         {{Texts::tr("Учётная запись (Account ID):"), line("gmcmapAccount")},
          {Texts::tr("Счётчик (Geiger Counter ID):"), line("gmcmapCounter")},
          {Texts::tr("Сервер:"), mirror("gmcmapBase", MapService::Gmcmap)}}},
        {safecast,
         {{Texts::tr("API-ключ:"), secretLine(QStringLiteral("safecast-key"), QStringLiteral("safecastKey"))},
          {Texts::tr("ID устройства:"), line("safecastDeviceId", Texts::tr("необязательно"))},
          {Texts::tr("Сервер:"), mirror("safecastBase", MapService::Safecast)}}}};
    for (const auto& [service, fields] : services) {
        form->addRow(service);
        for (const auto& [label, field] : fields) form->addRow(label, field);
        // A service's own fields take input only while its box is ticked, as MQTT's do in
        // their group; the place and the period serve every service and stay open.
        const auto follow = [service = service, fields = fields] {
            for (const auto& f : fields) f.second->setEnabled(service->isChecked());
        };
        connect(service, &QCheckBox::toggled, this, follow);
    }
    form->addRow(Texts::tr("Широта, °:"), line("latitude", QStringLiteral("−90…90")));
    form->addRow(Texts::tr("Долгота, °:"), line("longitude", QStringLiteral("−180…180")));
    form->addRow(Texts::tr("Период отправки:"), spin("uploadEvery", 30, 86400, Texts::tr(" с")));  // shorter would flood the maps
    auto* tab = new QWidget;
    tab->setLayout(form);
    return tab;
}

QWidget* PublishingDialog::alertsTab() {
    auto* notify = group("notify", Texts::tr("Оповещения через ntfy или веб-хук"));
    auto* form = new QFormLayout(notify);
    form->addRow(Texts::tr("Адрес (тема ntfy, веб-хук):"), secretLine(QStringLiteral("notify-url"), QStringLiteral("notifyUrl")));
    form->addRow(Texts::tr("Фон от, мкР/ч:"), line("notifyAbove", Texts::tr("без оповещения о фоне")));
    form->addRow(Texts::tr("Прибор молчит дольше:"), spin("notifyAway", 1, 24 * 60, Texts::tr(" мин")));
    return tabOf(notify);
}

// What the station may write to the meter: only its clock, and only when asked.
QWidget* PublishingDialog::meterTab() {
    auto* meter = new QWidget;
    auto* form = new QFormLayout(meter);
    auto* setClock = box("setClock", Texts::tr("Ставить часы прибора по компьютеру, когда они уходят больше чем на 2 с"));
    auto* every = spin("setClockEvery", 1, 24 * 366, Texts::tr(" ч"));
    connect(setClock, &QCheckBox::toggled, every, &QSpinBox::setEnabled);
    form->addRow(setClock);
    form->addRow(Texts::tr("Не чаще, чем раз в:"), every);
    return meter;
}

QWidget* PublishingDialog::fieldOf(const OutputOption& option) const {
    if (isSecret(option)) return secretLines_.value(qtext(option.settingsKey));
    return findChild<QWidget*>(qtext(option.settingsKey));
}

// Its group ticked, or its box; a file named for JSON lines. A private URL's output (the
// alerts) is chosen by its group alone, as its URL may stay in the keyring. One declared but
// not laid out here is never chosen (a test names it).
bool PublishingDialog::chosenHere(const OutputDeclaration& output) const {
    for (const auto& [id, name] : kGroups) {
        if (output.id() != id) continue;
        const auto* group = findChild<QGroupBox*>(QLatin1String(name));
        return group && group->isChecked();
    }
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
            else if (auto* edit = qobject_cast<QLineEdit*>(field); edit && !isSecret(option)) edit->setText(value);
        }
        for (const auto& [id, name] : kGroups) {
            if (output->id() != id) continue;
            // The alerts' URL is in the keyring, so what is kept there says whether they are on.
            const bool on = isSecret(output->options.front()) ? kept_.contains(qtext(output->options.front().settingsKey))
                                                              : isChosen(*output, values);
            findChild<QGroupBox*>(QLatin1String(name))->setChecked(on);
        }
    }
    const QString every = qtext(optionValue(values, MonitorStation::kSetClockEvery));
    findChild<QCheckBox*>(QStringLiteral("setClock"))->setChecked(!every.isEmpty());
    findChild<QSpinBox*>(QStringLiteral("setClockEvery"))->setValue(every.isEmpty() ? 24 : every.toInt());
    if (auto* listen = findChild<QLineEdit*>(QStringLiteral("listen")); listen && listen->text().isEmpty()) {
        listen->setText(QStringLiteral("127.0.0.1:9632"));
    }
    for (auto* service : findChildren<QCheckBox*>()) emit service->toggled(service->isChecked());
}

OptionValues PublishingDialog::values() const {
    OptionValues values = fallbackValues();
    for (const OutputDeclaration* output : windowOutputs()) {
        for (const auto& option : output->options) {
            const QWidget* field = fieldOf(option);
            if (isSecret(option) || !field) continue;
            if (const auto* box = qobject_cast<const QCheckBox*>(field)) values[option.id] = onOff(box->isChecked());
            else if (const auto* spin = qobject_cast<const QSpinBox*>(field)) values[option.id] = std::to_string(spin->value());
            else values[option.id] = qobject_cast<const QLineEdit*>(field)->text().trimmed().toStdString();
        }
        if (!chosenHere(*output)) values[output->id()].clear();
    }
    if (findChild<QCheckBox*>(QStringLiteral("setClock"))->isChecked()) {
        values[MonitorStation::kSetClockEvery] = std::to_string(findChild<QSpinBox*>(QStringLiteral("setClockEvery"))->value());
    }
    return values;
}

QMap<QString, PublishingDialog::SecretInput> PublishingDialog::secrets() const {
    QMap<QString, SecretInput> inputs;
    for (const auto& [output, option] : stationSecrets()) {
        const QString key = qtext(option->settingsKey);
        if (const QLineEdit* edit = secretLines_.value(key)) inputs.insert(key, {chosenHere(*output), edit->text().trimmed()});
    }
    return inputs;
}

QString PublishingDialog::problem() const {
    int tab = 0;
    return fieldProblem(tab);
}

QString PublishingDialog::worded(const OutputDeclaration& output, const OptionProblem& problem, int& tab) const {
    const OutputOption& option = output.option(problem.id);
    QWidget* field = fieldOf(option);
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->widget(i)->isAncestorOf(field)) tab = i;
    }
    QString label;
    for (const auto* form : findChildren<QFormLayout*>()) {
        if (const auto* shown = qobject_cast<const QLabel*>(form->labelForField(field))) label = withoutColon(shown->text());
    }
    // A shared field (the place) of no chosen output is named alone.
    const bool alone = !chosenHere(output);
    if (!label.isEmpty() && !alone) label[0] = label[0].toLower();  // it follows the output's name
    const QString name = alone ? QString() : shownOutputName(output.name) + QStringLiteral(", ");
    if (problem.kind == OptionProblem::Missing) {
        if (label.isEmpty()) label = qobject_cast<QCheckBox*>(field) ? qobject_cast<QCheckBox*>(field)->text() : QString();
        if (!label.isEmpty()) label[0] = label[0].toUpper();
        return Texts::tr("%1: нужно заполнить «%2»").arg(shownOutputName(output.name), label);
    }
    // The value itself is not repeated, but for a missing file: a URL may hold a private topic.
    return name + label + QStringLiteral(": ") + optionProblemText(problem, option);
}

QString PublishingDialog::fieldProblem(int& tab) const {
    OptionValues values = this->values();
    for (const auto& [output, option] : stationSecrets()) {
        const QString key = qtext(option->settingsKey);
        const QLineEdit* edit = secretLines_.value(key);
        const QString typed = edit ? edit->text().trimmed() : QString();
        // What the keyring keeps was checked when it was typed; this stands in for it here.
        if (typed.isEmpty() && kept_.contains(key)) values[option->id] = "http://kept.invalid";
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
