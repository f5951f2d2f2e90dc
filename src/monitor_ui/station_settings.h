#pragma once
// The station's choices as the monitor window remembers them: in its settings all but the
// secrets, which go to the keyring under names of their own.
#include <QSettings>
#include <array>

#include "exporters/station_choices.h"
#include "monitor_ui/monitor_settings.h"

namespace kestrion {

// A password or key of an output: its name in the keyring, its place in the choices, and
// the output that needs it.
struct StationSecret {
    const char* key;
    const char* output;  // as openStation names it
    std::string& (*in)(StationChoices& choices);
    bool (*needed)(const StationChoices& choices);  // its output is chosen and cannot go without it
    void (*leaveOut)(StationChoices& choices);      // that output taken out of the choices
};
extern const std::array<StationSecret, 4> kStationSecrets;

StationChoices loadStation(const QSettings& settings);  // without the secrets
void saveStation(QSettings& settings, const StationChoices& choices);  // never the secrets

// Whether the keyring holds the secret `key`, as the window last left it: so that the dialog
// needs no keyring to show it, and a start reads only what is there.
bool secretKept(const QSettings& settings, const QString& key);
void setSecretKept(QSettings& settings, const QString& key, bool kept);

}  // namespace kestrion
