/*
 * Opens what a window's choices ask for, by turning them into the option values the catalogue
 * works on. Where no outputs are left out of the build, openStation checks all values first and
 * gives back just the first failing output, opening none. Otherwise openChosen opens them one by
 * one.
 */
#include "exporters/station_choices.h"

#include <cmath>

#include "exporters/output_catalogue.h"

namespace kestrion {
namespace {

std::string numberText(double value) {
    char text[32];
    // Ten significant digits without trailing zeros: 10.0 gives "10" and 0.15 gives "0.15". Should
    // the locale write a decimal comma, optionNumber reads that too.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

OptionValues valuesOf(const StationChoices& c) {
    // Starting from the fallbacks gives options that have no field in the choices their default.
    OptionValues v = fallbackValues();
    v["jsonl"] = c.jsonl;
    v["listen"] = c.listen;
    v["mqtt"] = c.mqttUrl;
    v["mqtt-user"] = c.mqttUser;
    v["mqtt-password"] = c.mqttPassword;
    v["mqtt-ca"] = c.mqttCa;
    v["mqtt-topic"] = c.mqttTopic;
    v["mqtt-node-id"] = c.mqttNodeId;
    // Off is written as an empty value, since leaving the key alone would keep the fallback.
    v["discovery"] = c.mqttDiscovery ? "1" : "";
    for (const MapService service : c.maps) v[mapServiceFacts(service).id] = "1";
    v["radmon-user"] = c.account.user;
    v["radmon-password"] = c.account.password;
    v["gmcmap-account"] = c.account.account;
    v["gmcmap-counter"] = c.account.counter;
    v["safecast-key"] = c.account.key;
    v["safecast-device-id"] = c.account.deviceId;
    v["latitude"] = numberText(c.account.latitude);
    v["longitude"] = numberText(c.account.longitude);
    v["radmon-url"] = c.radmonBase;
    v["gmcmap-url"] = c.gmcmapBase;
    v["safecast-url"] = c.safecastBase;
    v["upload-every"] = std::to_string(c.uploadEverySeconds);
    v["notify"] = c.notifyUrl;
    v["notify-above"] = c.notifyAbove ? numberText(*c.notifyAbove) : "";
    v["notify-away"] = numberText(c.notifyAwayMinutes);
    return v;
}

}  // namespace

std::vector<OpenedOutput> openStation(const StationChoices& choices, const std::string& device, int intervalSeconds,
                                      const std::function<Tell(const std::string& name)>& tellFor) {
    const OptionValues values = valuesOf(choices);
    const StationRun run{device, intervalSeconds, false};
    std::vector<OpenedOutput> opened;
    // Where outputs are left out, this early check is skipped; openChosen still checks each chosen
    // output itself.
    if (!*kOutputsLeftOut) {
        if (const CatalogueProblem found = firstProblem(values, run); found.output) {
            opened.push_back({found.output->name, nullptr, found.problem.id + " " + found.problem.detail});
            return opened;
        }
    }
    return openChosen(values, run, tellFor);
}

}  // namespace kestrion
