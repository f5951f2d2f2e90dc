#pragma once
// The outputs a monitor window runs besides its charts and CSV: what the user chose in its
// dialog, and their opening, each under a name its state is shown by.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exporters/map_services.h"
#include "exporters/output_declaration.h"

namespace kestrion {

struct StationChoices {
    std::string jsonl;   // a file of one JSON object per reading; empty for none
    std::string listen;  // HOST:PORT serving /metrics; empty for none

    std::string mqttUrl;  // empty for none
    std::string mqttUser, mqttPassword, mqttCa, mqttTopic, mqttNodeId;
    bool mqttDiscovery = true;

    std::vector<MapService> maps;  // each once
    bool uploadsTo(MapService service) const { return std::find(maps.begin(), maps.end(), service) != maps.end(); }
    MapAccount account;            // the accounts at all of them; `base` unused
    std::string radmonBase, gmcmapBase, safecastBase;  // a mirror; empty for the service itself
    int uploadEverySeconds = 60;

    std::string notifyUrl;  // empty for none
    std::optional<double> notifyAbove;
    double notifyAwayMinutes = 10;
};


// Opens what `choices` ask for, for a monitor of `device` every `intervalSeconds`. Each
// output tells through `tellFor(its name)`; one that cannot start is given with its error.
std::vector<OpenedOutput> openStation(const StationChoices& choices, const std::string& device, int intervalSeconds,
                                      const std::function<Tell(const std::string& name)>& tellFor);

}  // namespace kestrion
