#include "monitor_ui/station_settings.h"

namespace kestrion {
namespace {

// Text settings, kept by the name of their field.
struct TextSetting {
    const char* name;
    std::string StationChoices::*field;
};
constexpr TextSetting kTexts[] = {
    {"jsonl", &StationChoices::jsonl},           {"listen", &StationChoices::listen},
    {"mqttUrl", &StationChoices::mqttUrl},       {"mqttUser", &StationChoices::mqttUser},
    {"mqttCa", &StationChoices::mqttCa},         {"mqttTopic", &StationChoices::mqttTopic},
    {"mqttNodeId", &StationChoices::mqttNodeId}, {"radmonBase", &StationChoices::radmonBase},
    {"gmcmapBase", &StationChoices::gmcmapBase}, {"safecastBase", &StationChoices::safecastBase},
};
struct AccountSetting {
    const char* name;
    std::string MapAccount::*field;
};
constexpr AccountSetting kAccountTexts[] = {
    {"radmonUser", &MapAccount::user},
    {"gmcmapAccount", &MapAccount::account},
    {"gmcmapCounter", &MapAccount::counter},
    {"safecastDeviceId", &MapAccount::deviceId},
};
constexpr std::pair<const char*, MapService> kMaps[] = {
    {"radmon", MapService::Radmon}, {"gmcmap", MapService::Gmcmap}, {"safecast", MapService::Safecast}};

QString key(const char* name) { return QStringLiteral("station/") + QLatin1String(name); }

}  // namespace

// Without the URL there are no alerts, and a broker may take users without a password.
const std::array<StationSecret, 4> kStationSecrets = {{
    {"mqtt-password", "MQTT", [](StationChoices& c) -> std::string& { return c.mqttPassword; },
     [](const StationChoices&) { return false; }, [](StationChoices& c) { c.mqttUrl.clear(); }},
    {"radmon-password", "radmon.org", [](StationChoices& c) -> std::string& { return c.account.password; },
     [](const StationChoices& c) { return c.uploadsTo(MapService::Radmon); },
     [](StationChoices& c) { std::erase(c.maps, MapService::Radmon); }},
    {"safecast-key", "Safecast", [](StationChoices& c) -> std::string& { return c.account.key; },
     [](const StationChoices& c) { return c.uploadsTo(MapService::Safecast); },
     [](StationChoices& c) { std::erase(c.maps, MapService::Safecast); }},
    // A private ntfy topic is as good as a password to whoever knows it.
    {"notify-url", "alerts", [](StationChoices& c) -> std::string& { return c.notifyUrl; },
     [](const StationChoices&) { return false; }, [](StationChoices& c) { c.notifyUrl.clear(); }},
}};

bool secretKept(const QSettings& settings, const QString& name) {
    return settings.value(QStringLiteral("station/kept/") + name, false).toBool();
}

void setSecretKept(QSettings& settings, const QString& name, bool kept) {
    settings.setValue(QStringLiteral("station/kept/") + name, kept);
}

StationChoices loadStation(const QSettings& settings) {
    StationChoices c;
    const auto text = [&](const char* name) { return settings.value(key(name)).toString().toStdString(); };
    for (const auto& [name, field] : kTexts) c.*field = text(name);
    for (const auto& [name, field] : kAccountTexts) c.account.*field = text(name);
    for (const auto& [name, service] : kMaps) {
        if (settings.value(key(name), false).toBool()) c.maps.push_back(service);
    }
    c.mqttDiscovery = settings.value(key("mqttDiscovery"), true).toBool();
    c.account.latitude = settings.value(key("latitude"), 0.0).toDouble();
    c.account.longitude = settings.value(key("longitude"), 0.0).toDouble();
    c.uploadEverySeconds = settings.value(key("uploadEvery"), 60).toInt();
    if (settings.contains(key("notifyAbove"))) c.notifyAbove = settings.value(key("notifyAbove")).toDouble();
    c.notifyAwayMinutes = settings.value(key("notifyAway"), 10.0).toDouble();
    return c;
}

void saveStation(QSettings& settings, const StationChoices& c) {
    for (const auto& [name, field] : kTexts) settings.setValue(key(name), QString::fromStdString(c.*field));
    for (const auto& [name, field] : kAccountTexts) settings.setValue(key(name), QString::fromStdString(c.account.*field));
    for (const auto& [name, service] : kMaps) settings.setValue(key(name), c.uploadsTo(service));
    settings.setValue(key("mqttDiscovery"), c.mqttDiscovery);
    settings.setValue(key("latitude"), c.account.latitude);
    settings.setValue(key("longitude"), c.account.longitude);
    settings.setValue(key("uploadEvery"), c.uploadEverySeconds);
    if (c.notifyAbove) settings.setValue(key("notifyAbove"), *c.notifyAbove);
    else settings.remove(key("notifyAbove"));
    settings.setValue(key("notifyAway"), c.notifyAwayMinutes);
}

}  // namespace kestrion
