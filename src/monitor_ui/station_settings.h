#pragma once
// The station's choices as the monitor window remembers them: in its settings all but the
// secrets, which go to the keyring under names of their own. Both come from the outputs'
// declarations.
#include <QSettings>
#include <vector>

#include "exporters/output_catalogue.h"
#include "monitor_ui/monitor_settings.h"
#include "monitor_ui/secret_store.h"

namespace kestrion {

// The window's outputs, as the catalogue has them (the window records its CSV on its own).
std::vector<const OutputDeclaration*> windowOutputs();

// Words in the window's language.
QString shownWords(const Words& words);

// An output's name as the window shows it: its declaration's shown name, else its name.
QString shownOutputName(const std::string& name);
// The names of the window's outputs, one after another, as its Publishing button tells them.
QString shownOutputNames();

// A password, key or private URL of an output; `option->settingsKey` is its name in the keyring.
struct StationSecret {
    const OutputDeclaration* output;
    const OutputOption* option;
};
std::vector<StationSecret> stationSecrets();
bool isSecret(const OutputOption& option);

OptionValues loadStation(const QSettings& settings);                 // without the secrets
void saveStation(QSettings& settings, const OptionValues& values);  // never the secrets

// Whether the keyring holds the secret `key`, as the window last left it: so that the dialog
// needs no keyring to show it, and a start reads only what is there.
bool secretKept(const QSettings& settings, const QString& key);
void setSecretKept(QSettings& settings, const QString& key, bool kept);

// Takes every output's secret out of `store`, for an uninstall that removes the settings too.
// Whether all went; else `why` says what failed.
bool forgetSecrets(SecretStore& store, QString& why);

}  // namespace kestrion
