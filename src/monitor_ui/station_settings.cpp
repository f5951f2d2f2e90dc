#include "monitor_ui/station_settings.h"

#include "monitor/station/monitor_station.h"
#include "widgets/look.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

QString key(const OutputOption& option) { return QStringLiteral("station/") + QString::fromStdString(option.settingsKey); }

const QString kSetClockEveryKey = QStringLiteral("station/setClockEvery");  // hours

// Each option the window keeps in its settings, once (the maps share the place and the period).
template <typename Visit>
void forEachSaved(Visit visit) {
    for (const OutputOption* option : catalogueOptions()) {
        if (!option->settingsKey.empty() && !isSecret(*option)) visit(*option);
    }
}

}  // namespace

std::vector<const OutputDeclaration*> windowOutputs() {
    // These point into the catalogue, so they hold only while its entries stay where they are.
    std::vector<const OutputDeclaration*> outputs;
    for (const auto& output : outputCatalogue()) {
        if (output.inWindow) outputs.push_back(&output);
    }
    return outputs;
}

QString shownWords(const Words& words) {
    return look::shown(words.in(uiLanguage()));
}

QString shownOutputName(const std::string& name) {
    for (const auto& output : outputCatalogue()) {
        if (output.name == name && !output.shownName.russian.empty()) return shownWords(output.shownName);
    }
    return QString::fromStdString(name);
}

QString shownOutputNames() {
    QStringList names;
    for (const OutputDeclaration* output : windowOutputs()) names << shownOutputName(output->name);
    return names.join(QStringLiteral(", "));
}

bool isSecret(const OutputOption& option) { return option.kind == OptionKind::Secret || option.kind == OptionKind::PrivateUrl; }

std::vector<StationSecret> stationSecrets() {
    std::vector<StationSecret> secrets;
    for (const OutputDeclaration* output : windowOutputs()) {
        for (const auto& option : output->options) {
            if (isSecret(option)) secrets.push_back({output, &option});
        }
    }
    return secrets;
}

bool secretKept(const QSettings& settings, const QString& name) {
    return settings.value(QStringLiteral("station/kept/") + name, false).toBool();
}

void setSecretKept(QSettings& settings, const QString& name, bool kept) {
    settings.setValue(QStringLiteral("station/kept/") + name, kept);
}

bool forgetSecrets(SecretStore& store, QString& why) {
    bool all = true;
    for (const auto& secret : stationSecrets()) all &= store.write(QString::fromStdString(secret.option->settingsKey), {}, why);
    return all;
}

OptionValues loadStation(const QSettings& settings) {
    OptionValues values = fallbackValues();
    // Zero, a missing key or text that is not a number leaves the fallback value alone.
    if (const int every = settings.value(kSetClockEveryKey, 0).toInt(); every > 0) {
        values[MonitorStation::kSetClockEvery] = std::to_string(every);
    }
    forEachSaved([&](const OutputOption& option) {
        // A key never saved leaves the fallback in place, while a text option saved as empty
        // replaces it, so a field once cleared stays cleared.
        if (!settings.contains(key(option))) return;
        const QVariant saved = settings.value(key(option));
        values[option.id] = isOnOff(option) ? onOff(saved.toBool()) : saved.toString().toStdString();
    });
    return values;
}

void saveStation(QSettings& settings, const OptionValues& values) {
    // Empty or non-numeric text becomes 0 too, which loadStation passes over; "12" comes back as
    // "12".
    settings.setValue(kSetClockEveryKey, QString::fromStdString(optionValue(values, MonitorStation::kSetClockEvery)).toInt());  // 0: never
    forEachSaved([&](const OutputOption& option) {
        const std::string& value = optionValue(values, option.id);
        // Any non-empty text counts as on; loadStation turns the flag back into text through
        // onOff().
        if (isOnOff(option)) settings.setValue(key(option), !value.empty());
        else settings.setValue(key(option), QString::fromStdString(value));
    });
}

}  // namespace kestrion
