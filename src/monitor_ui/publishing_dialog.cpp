#include "monitor_ui/publishing_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "exporters/http_courier.h"
#include "exporters/mqtt_topics.h"
#include "exporters/network_address.h"

namespace kestrion {
namespace {

enum Tab { Recording, Mqtt, Maps, Alerts };

std::string text(const QLineEdit* line) { return line->text().trimmed().toStdString(); }
QString qtext(const std::string& s) { return QString::fromStdString(s); }

// A number as typed, with a decimal point or comma; none when the field is empty or no number.
std::optional<double> number(const QLineEdit* line) {
    bool ok = false;
    const double value = QString(line->text().trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

QString numberText(double value) { return QString::number(value, 'g', 10); }

// A mirror's address, as --upload-url takes it.
QString mirrorProblem(const QLineEdit* base) {
    const std::string url = text(base);
    if (url.empty()) return {};
    if (url.find('?') != std::string::npos) return QStringLiteral("адрес без запроса (?): запрос добавляет служба");
    return qtext(httpUrlProblem(url));
}

}  // namespace

PublishingDialog::PublishingDialog(const StationChoices& c, const QStringList& kept, QWidget* parent)
    : QDialog(parent), kept_(kept), tabs_(new QTabWidget), problem_(new QLabel) {
    setWindowTitle(QStringLiteral("Публикация показаний"));
    tabs_->addTab(recordingTab(c), QStringLiteral("Запись и /metrics"));
    tabs_->addTab(mqttTab(c), QStringLiteral("MQTT"));
    tabs_->addTab(mapsTab(c), QStringLiteral("Карты"));
    tabs_->addTab(alertsTab(c), QStringLiteral("Оповещения"));
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto* note = new QLabel(QStringLiteral("Пароли и ключи хранятся в системном хранилище паролей. "
                                           "Изменения действуют со следующего старта опроса."));
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));  // Qt's own is English
    connect(buttons, &QDialogButtonBox::accepted, this, &PublishingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PublishingDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(note);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
}

QLineEdit* PublishingDialog::line(const QString& name, const QString& content, const QString& placeholder) {
    auto* edit = new QLineEdit(content);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    // Wide enough for its hint, which would be cut otherwise ("mqtt://HOST[:PORT] или m…").
    if (!placeholder.isEmpty()) edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(placeholder) + 16);
    return edit;
}

// Typed unseen; what the keyring holds never comes back into the field.
QLineEdit* PublishingDialog::secretLine(const QString& key, const QString& name) {
    auto* edit = line(name, {}, kept_.contains(key) ? QStringLiteral("сохранён; введите новый, чтобы заменить")
                                                    : QString());
    edit->setEchoMode(QLineEdit::Password);
    secretLines_.insert(key, edit);
    return edit;
}

QWidget* PublishingDialog::recordingTab(const StationChoices& c) {
    auto* tab = new QWidget;
    auto* form = new QFormLayout;
    jsonl_ = line(QStringLiteral("jsonl"), qtext(c.jsonl), QStringLiteral("без записи"));
    auto* choose = new QPushButton(QStringLiteral("…"));
    choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 16);
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Записывать в"), jsonl_->text(),
                                                          QStringLiteral("JSON lines (*.jsonl)"), nullptr,
                                                          QFileDialog::DontConfirmOverwrite);  // lines are appended
        if (!path.isEmpty()) jsonl_->setText(path);
    });
    auto* jsonlRow = new QHBoxLayout;
    jsonlRow->addWidget(jsonl_);
    jsonlRow->addWidget(choose);
    form->addRow(QStringLiteral("JSON lines, файл:"), jsonlRow);

    metrics_ = new QGroupBox(QStringLiteral("/metrics для Prometheus"));
    metrics_->setObjectName(QStringLiteral("metrics"));
    metrics_->setCheckable(true);
    metrics_->setChecked(!c.listen.empty());
    listen_ = line(QStringLiteral("listen"), qtext(c.listen.empty() ? "127.0.0.1:9632" : c.listen));
    auto* metricsForm = new QFormLayout(metrics_);
    metricsForm->addRow(QStringLiteral("Адрес (HOST:PORT):"), listen_);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(form);
    layout->addWidget(metrics_);
    layout->addStretch();
    return tab;
}

QWidget* PublishingDialog::mqttTab(const StationChoices& c) {
    mqtt_ = new QGroupBox(QStringLiteral("Публиковать каждое показание брокеру MQTT"));
    mqtt_->setObjectName(QStringLiteral("mqtt"));
    mqtt_->setCheckable(true);
    mqtt_->setChecked(!c.mqttUrl.empty());
    mqttUrl_ = line(QStringLiteral("mqttUrl"), qtext(c.mqttUrl), QStringLiteral("mqtt://HOST[:PORT] или mqtts://HOST[:PORT]"));
    mqttUser_ = line(QStringLiteral("mqttUser"), qtext(c.mqttUser));
    mqttCa_ = line(QStringLiteral("mqttCa"), qtext(c.mqttCa), QStringLiteral("системные сертификаты"));
    mqttTopic_ = line(QStringLiteral("mqttTopic"), qtext(c.mqttTopic), QStringLiteral("kestrion/ПОРТ"));
    mqttNodeId_ = line(QStringLiteral("mqttNodeId"), qtext(c.mqttNodeId), QStringLiteral("из префикса темы"));
    mqttDiscovery_ = new QCheckBox(QStringLiteral("Обнаружение Home Assistant"));
    mqttDiscovery_->setObjectName(QStringLiteral("mqttDiscovery"));
    mqttDiscovery_->setChecked(c.mqttDiscovery);
    auto* form = new QFormLayout(mqtt_);
    form->addRow(QStringLiteral("Адрес брокера:"), mqttUrl_);
    form->addRow(QStringLiteral("Пользователь:"), mqttUser_);
    form->addRow(QStringLiteral("Пароль:"), secretLine(QStringLiteral("mqtt-password"), QStringLiteral("mqttPassword")));
    form->addRow(QStringLiteral("Файл CA (для mqtts):"), mqttCa_);
    form->addRow(QStringLiteral("Префикс темы:"), mqttTopic_);
    form->addRow(QStringLiteral("Node ID:"), mqttNodeId_);
    form->addRow(mqttDiscovery_);
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(mqtt_);
    layout->addStretch();
    return tab;
}

QWidget* PublishingDialog::mapsTab(const StationChoices& c) {
    const auto service = [this](const QString& name, const QString& title, bool on) {
        auto* box = new QCheckBox(title);
        box->setObjectName(name);
        box->setChecked(on);
        return box;
    };
    radmon_ = service(QStringLiteral("radmon"), QStringLiteral("radmon.org"), c.uploadsTo(MapService::Radmon));
    gmcmap_ = service(QStringLiteral("gmcmap"), QStringLiteral("gmcmap.com"), c.uploadsTo(MapService::Gmcmap));
    safecast_ = service(QStringLiteral("safecast"), QStringLiteral("Safecast"), c.uploadsTo(MapService::Safecast));
    const auto mirror = [this](const QString& name, const std::string& base, MapService s) {
        return line(name, qtext(base), QString::fromLatin1(mapServiceFacts(s).base));
    };
    radmonUser_ = line(QStringLiteral("radmonUser"), qtext(c.account.user));
    radmonBase_ = mirror(QStringLiteral("radmonBase"), c.radmonBase, MapService::Radmon);
    gmcmapAccount_ = line(QStringLiteral("gmcmapAccount"), qtext(c.account.account));
    gmcmapCounter_ = line(QStringLiteral("gmcmapCounter"), qtext(c.account.counter));
    gmcmapBase_ = mirror(QStringLiteral("gmcmapBase"), c.gmcmapBase, MapService::Gmcmap);
    safecastDeviceId_ = line(QStringLiteral("safecastDeviceId"), qtext(c.account.deviceId), QStringLiteral("необязательно"));
    safecastBase_ = mirror(QStringLiteral("safecastBase"), c.safecastBase, MapService::Safecast);
    const bool placed = c.uploadsTo(MapService::Safecast) || c.account.latitude != 0 || c.account.longitude != 0;
    latitude_ = line(QStringLiteral("latitude"), placed ? numberText(c.account.latitude) : QString(), QStringLiteral("−90…90"));
    longitude_ = line(QStringLiteral("longitude"), placed ? numberText(c.account.longitude) : QString(),
                      QStringLiteral("−180…180"));
    uploadEvery_ = new QSpinBox;
    uploadEvery_->setObjectName(QStringLiteral("uploadEvery"));
    uploadEvery_->setRange(30, 86400);  // shorter would flood the maps
    uploadEvery_->setSuffix(QStringLiteral(" с"));
    uploadEvery_->setValue(c.uploadEverySeconds);

    auto* tab = new QWidget;
    auto* form = new QFormLayout(tab);
    form->addRow(radmon_);
    form->addRow(QStringLiteral("Пользователь:"), radmonUser_);
    form->addRow(QStringLiteral("Пароль:"), secretLine(QStringLiteral("radmon-password"), QStringLiteral("radmonPassword")));
    form->addRow(QStringLiteral("Сервер:"), radmonBase_);
    form->addRow(gmcmap_);
    form->addRow(QStringLiteral("Account ID:"), gmcmapAccount_);
    form->addRow(QStringLiteral("Geiger Counter ID:"), gmcmapCounter_);
    form->addRow(QStringLiteral("Сервер:"), gmcmapBase_);
    form->addRow(safecast_);
    form->addRow(QStringLiteral("API-ключ:"), secretLine(QStringLiteral("safecast-key"), QStringLiteral("safecastKey")));
    form->addRow(QStringLiteral("ID устройства:"), safecastDeviceId_);
    form->addRow(QStringLiteral("Сервер:"), safecastBase_);
    form->addRow(QStringLiteral("Широта, °:"), latitude_);
    form->addRow(QStringLiteral("Долгота, °:"), longitude_);
    form->addRow(QStringLiteral("Период отправки:"), uploadEvery_);
    // A service's own fields take input only while its box is ticked, as MQTT's do in their
    // group; the place and the period serve every service and stay open.
    const std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> owned{
        {radmon_, {radmonUser_, secretLines_.value(QStringLiteral("radmon-password")), radmonBase_}},
        {gmcmap_, {gmcmapAccount_, gmcmapCounter_, gmcmapBase_}},
        {safecast_, {secretLines_.value(QStringLiteral("safecast-key")), safecastDeviceId_, safecastBase_}}};
    for (const auto& [box, fields] : owned) {
        const auto follow = [box = box, fields = fields] {
            for (QWidget* f : fields) f->setEnabled(box->isChecked());
        };
        connect(box, &QCheckBox::toggled, this, follow);
        follow();
    }
    return tab;
}

QWidget* PublishingDialog::alertsTab(const StationChoices& c) {
    notify_ = new QGroupBox(QStringLiteral("Оповещения через ntfy или веб-хук"));
    notify_->setObjectName(QStringLiteral("notify"));
    notify_->setCheckable(true);
    notify_->setChecked(kept_.contains(QStringLiteral("notify-url")));
    notifyAbove_ = line(QStringLiteral("notifyAbove"), c.notifyAbove ? numberText(*c.notifyAbove) : QString(),
                        QStringLiteral("без оповещения о фоне"));
    notifyAway_ = new QSpinBox;
    notifyAway_->setObjectName(QStringLiteral("notifyAway"));
    notifyAway_->setRange(1, 24 * 60);
    notifyAway_->setSuffix(QStringLiteral(" мин"));
    notifyAway_->setValue(static_cast<int>(std::lround(c.notifyAwayMinutes)));
    auto* form = new QFormLayout(notify_);
    form->addRow(QStringLiteral("Адрес (тема ntfy, веб-хук):"), secretLine(QStringLiteral("notify-url"), QStringLiteral("notifyUrl")));
    form->addRow(QStringLiteral("Фон от, мкР/ч:"), notifyAbove_);
    form->addRow(QStringLiteral("Прибор молчит дольше:"), notifyAway_);
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(notify_);
    layout->addStretch();
    return tab;
}

StationChoices PublishingDialog::choices() const {
    StationChoices c;
    c.jsonl = text(jsonl_);
    if (metrics_->isChecked()) c.listen = text(listen_);
    if (mqtt_->isChecked()) c.mqttUrl = text(mqttUrl_);
    c.mqttUser = text(mqttUser_);
    c.mqttCa = text(mqttCa_);
    c.mqttTopic = text(mqttTopic_);
    c.mqttNodeId = text(mqttNodeId_);
    c.mqttDiscovery = mqttDiscovery_->isChecked();
    const std::pair<QCheckBox*, MapService> services[] = {
        {radmon_, MapService::Radmon}, {gmcmap_, MapService::Gmcmap}, {safecast_, MapService::Safecast}};
    for (const auto& [box, service] : services) {
        if (box->isChecked()) c.maps.push_back(service);
    }
    c.account.user = text(radmonUser_);
    c.account.account = text(gmcmapAccount_);
    c.account.counter = text(gmcmapCounter_);
    c.account.deviceId = text(safecastDeviceId_);
    c.account.latitude = number(latitude_).value_or(0);
    c.account.longitude = number(longitude_).value_or(0);
    c.radmonBase = text(radmonBase_);
    c.gmcmapBase = text(gmcmapBase_);
    c.safecastBase = text(safecastBase_);
    c.uploadEverySeconds = uploadEvery_->value();
    c.notifyAbove = number(notifyAbove_);
    c.notifyAwayMinutes = notifyAway_->value();
    return c;
}

QMap<QString, PublishingDialog::SecretInput> PublishingDialog::secrets() const {
    const QMap<QString, bool> chosen = {{QStringLiteral("mqtt-password"), mqtt_->isChecked()},
                                        {QStringLiteral("radmon-password"), radmon_->isChecked()},
                                        {QStringLiteral("safecast-key"), safecast_->isChecked()},
                                        {QStringLiteral("notify-url"), notify_->isChecked()}};
    QMap<QString, SecretInput> inputs;
    for (auto it = secretLines_.begin(); it != secretLines_.end(); ++it) {
        inputs.insert(it.key(), {chosen.value(it.key()), it.value()->text().trimmed()});
    }
    return inputs;
}

QString PublishingDialog::problem() const {
    int tab = 0;
    return firstProblem(tab);
}

QString PublishingDialog::firstProblem(int& tab) const {
    const auto has = [this](const char* key) {
        return !secretLines_.value(QLatin1String(key))->text().trimmed().isEmpty() || kept_.contains(QLatin1String(key));
    };
    const auto at = [&tab](Tab where, const QString& why) {
        tab = where;
        return why;
    };
    if (metrics_->isChecked() && !parseHostPort(text(listen_))) {
        return at(Recording, QStringLiteral("/metrics: адрес — HOST:PORT или [IPv6]:PORT, например 127.0.0.1:9632"));
    }
    if (mqtt_->isChecked()) {
        if (!parseMqttUrl(text(mqttUrl_))) return at(Mqtt, QStringLiteral("MQTT: адрес — mqtt://HOST[:PORT] или mqtts://HOST[:PORT]"));
        if (const std::string why = topicPrefixProblem(text(mqttTopic_)); !text(mqttTopic_).empty() && !why.empty()) {
            return at(Mqtt, QStringLiteral("MQTT, префикс темы: ") + qtext(why));
        }
        if (!text(mqttCa_).empty() && !QFileInfo(mqttCa_->text().trimmed()).isFile()) {
            return at(Mqtt, QStringLiteral("MQTT: нет файла CA ") + mqttCa_->text().trimmed());
        }
    }
    if (radmon_->isChecked() && (text(radmonUser_).empty() || !has("radmon-password"))) {
        return at(Maps, QStringLiteral("radmon.org: нужны пользователь и пароль"));
    }
    if (gmcmap_->isChecked() && (text(gmcmapAccount_).empty() || text(gmcmapCounter_).empty())) {
        return at(Maps, QStringLiteral("gmcmap.com: нужны Account ID и Geiger Counter ID"));
    }
    if (safecast_->isChecked() && !has("safecast-key")) return at(Maps, QStringLiteral("Safecast: нужен API-ключ"));
    const auto latitude = number(latitude_), longitude = number(longitude_);
    if ((!latitude_->text().trimmed().isEmpty() || safecast_->isChecked()) && (!latitude || std::abs(*latitude) > 90)) {
        return at(Maps, QStringLiteral("Широта: число от -90 до 90"));
    }
    if ((!longitude_->text().trimmed().isEmpty() || safecast_->isChecked()) && (!longitude || std::abs(*longitude) > 180)) {
        return at(Maps, QStringLiteral("Долгота: число от -180 до 180"));
    }
    // Of the services ticked: an unticked one's field takes no input, so it cannot be mended there.
    const std::tuple<QCheckBox*, QLineEdit*, const char*> mirrors[] = {
        {radmon_, radmonBase_, "radmon.org"}, {gmcmap_, gmcmapBase_, "gmcmap.com"}, {safecast_, safecastBase_, "Safecast"}};
    for (const auto& [box, base, name] : mirrors) {
        if (!box->isChecked()) continue;
        if (const QString why = mirrorProblem(base); !why.isEmpty()) {
            return at(Maps, QLatin1String(name) + QStringLiteral(", сервер: ") + why);
        }
    }
    if (notify_->isChecked()) {
        const QString url = secretLines_.value(QStringLiteral("notify-url"))->text().trimmed();
        if (url.isEmpty() && !has("notify-url")) return at(Alerts, QStringLiteral("Оповещения: нужен адрес"));
        // The URL itself is not repeated: it may be a private topic.
        if (const std::string why = httpUrlProblem(url.toStdString()); !url.isEmpty() && !why.empty()) {
            return at(Alerts, QStringLiteral("Оповещения, адрес: ") + qtext(why));
        }
        const auto above = number(notifyAbove_);
        if (!notifyAbove_->text().trimmed().isEmpty() && (!above || *above <= 0)) {
            return at(Alerts, QStringLiteral("Оповещения: фон — положительное число мкР/ч"));
        }
    }
    return {};
}

void PublishingDialog::accept() {
    int tab = 0;
    const QString why = firstProblem(tab);
    problem_->setText(why);
    if (!why.isEmpty()) {
        tabs_->setCurrentIndex(tab);
        return;
    }
    QDialog::accept();
}

}  // namespace kestrion
