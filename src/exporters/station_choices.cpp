#include "exporters/station_choices.h"

#include "exporters/reading_json.h"
#include "monitor/record_file.h"
#ifdef KESTRION_NETWORK_OUTPUTS
#include "exporters/map_upload_output.h"
#include "exporters/metrics_output.h"
#include "exporters/mqtt_output.h"
#include "exporters/network_address.h"
#include "exporters/notify_output.h"
#endif

namespace kestrion {
namespace {

// The network outputs, where the build has their libraries.
void openNetworkOutputs(const StationChoices& choices, const std::string& device, int intervalSeconds,
                        const std::function<Tell(const std::string& name)>& tellFor, std::vector<OpenedOutput>& opened) {
#ifndef KESTRION_NETWORK_OUTPUTS
    (void)device, (void)intervalSeconds, (void)tellFor;
    const auto notHere = [&](bool chosen, const std::string& name) {
        if (chosen) opened.push_back({name, nullptr, "not part of this build (no network libraries for it)"});
    };
    notHere(!choices.listen.empty(), "/metrics");
    notHere(!choices.mqttUrl.empty(), "MQTT");
    for (const MapService service : choices.maps) notHere(true, mapServiceName(service));
    notHere(!choices.notifyUrl.empty(), "alerts");
#else
    if (!choices.listen.empty()) {
        const std::string name = "/metrics";
        const auto where = parseHostPort(choices.listen);
        auto output = where ? std::make_unique<MetricsOutput>(where->host, where->port, tellFor(name)) : nullptr;
        if (!where) opened.push_back({name, nullptr, "not HOST:PORT: " + choices.listen});
        else if (!output->error().empty()) opened.push_back({name, nullptr, output->error()});
        else opened.push_back({name, std::move(output), {}});
    }
    if (!choices.mqttUrl.empty()) {
        const std::string name = "MQTT";
        if (const auto url = parseMqttUrl(choices.mqttUrl)) {
            MqttSettings s = mqttSettingsFor(*url, device, choices.mqttTopic);
            s.caFile = choices.mqttCa;
            s.user = choices.mqttUser;
            s.password = choices.mqttPassword;
            s.nodeId = choices.mqttNodeId;
            s.discovery = choices.mqttDiscovery;
            opened.push_back({name, std::make_unique<MqttOutput>(std::move(s), tellFor(name)), {}});
        } else {
            opened.push_back({name, nullptr, "not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"});
        }
    }
    for (const MapService service : choices.maps) {
        MapAccount account = choices.account;
        account.service = service;
        const std::string& base = service == MapService::Radmon   ? choices.radmonBase
                                  : service == MapService::Gmcmap ? choices.gmcmapBase
                                                                  : choices.safecastBase;
        account.base = base.empty() ? mapServiceDefaultBase(service) : base;
        const std::string name = mapServiceName(service);
        opened.push_back({name, std::make_unique<MapUploadOutput>(std::move(account), choices.uploadEverySeconds,
                                                                      intervalSeconds, tellFor(name)), {}});
    }
    if (!choices.notifyUrl.empty()) {
        const std::string name = "alerts";
        opened.push_back({name,
                          std::make_unique<NotifyOutput>(device, choices.notifyAbove, choices.notifyAwayMinutes,
                                                         choices.notifyUrl, tellFor(name)),
                          {}});
    }
#endif
}

}  // namespace

std::vector<OpenedOutput> openStation(const StationChoices& choices, const std::string& device, int intervalSeconds,
                                      const std::function<Tell(const std::string& name)>& tellFor) {
    std::vector<OpenedOutput> opened;
    if (!choices.jsonl.empty()) {
        const std::string name = "JSON lines";
        auto file = std::make_unique<RecordFile>(choices.jsonl, std::string(),
                                                 [](const Reading& r) { return readingJson(r).dump(); }, tellFor(name));
        if (file->isOpen()) opened.push_back({name, std::move(file), {}});
        else opened.push_back({name, nullptr, file->error()});
    }
    openNetworkOutputs(choices, device, intervalSeconds, tellFor, opened);
    return opened;
}

}  // namespace kestrion
