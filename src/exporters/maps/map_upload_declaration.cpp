// --upload: each period's means to the public radiation maps, each map an output of its own.
#include "exporters/http_courier.h"
#include "exporters/maps/map_words.h"
#include "exporters/maps/map_upload_output.h"
#include "exporters/output_declaration.h"
#include "protocol/cp1251_text.h"

namespace kestrion {
namespace {

// A std::string, so that the callers can append "-url" or "Base" with a plus.
std::string idOf(MapService service) { return mapServiceFacts(service).id; }
// The 60 repeats the fallback of upload-every in mapOptions; change both together.
int uploadEvery(const OptionValues& v) { return static_cast<int>(optionNumber(optionValue(v, "upload-every")).value_or(60)); }

// The service's choice, its own options, its mirror, and the place and the period, which
// every map shares (Safecast alone needs the place).
std::vector<OutputOption> mapOptions(MapService service, std::vector<OutputOption> own) {
    const std::string id = idOf(service);
    const bool placed = service == MapService::Safecast;
    std::vector<OutputOption> options{{.id = id, .kind = OptionKind::Service,
                                       .help = std::string("Upload each period's means to ") + mapServiceName(service), .settingsKey = id,
                                       .label = {mapServiceName(service), mapServiceName(service)}}};
    options.insert(options.end(), own.begin(), own.end());
    const char* const base = mapServiceFacts(service).base;
    options.push_back({.id = id + "-url", .kind = OptionKind::Mirror, .settingsKey = id + "Base", .label = {"Сервер:"_cp1251, "Server:"_cp1251},
                       .hint = {base, base}, .example = "http://mirror.local:8080"});
    options.push_back({.id = "latitude", .kind = OptionKind::Number,
                       .help = "Where the meter is, for Safecast (degrees, -90 to 90)", .settingsKey = "latitude", .low = -90,
                       .high = 90, .needed = placed, .label = {"Широта, °:"_cp1251, "Latitude, °:"_cp1251}, .hint = {"–90…90"_cp1251, "–90…90"_cp1251},
                       .example = "50.11"});
    options.push_back({.id = "longitude", .kind = OptionKind::Number,
                       .help = "Where the meter is, for Safecast (degrees, -180 to 180)", .settingsKey = "longitude",
                       .low = -180, .high = 180, .needed = placed, .label = {"Долгота, °:"_cp1251, "Longitude, °:"_cp1251},
                       .hint = {"–180…180"_cp1251, "–180…180"_cp1251}, .example = "8.68"});
    options.push_back({.id = "upload-every", .kind = OptionKind::Integer,
                       .help = "Seconds of one upload period (default 60, at least 30)", .fallback = "60",
                       .settingsKey = "uploadEvery", .low = 1, .high = 86400,
                       .label = {"Период отправки:"_cp1251, "Upload every:"_cp1251}, .unit = {" с"_cp1251, " s"_cp1251},
                       .example = "300"});
    return options;
}

OptionProblem mapProblem(const OptionValues& v, const StationRun& run, MapService service) {
    const std::string mirrorId = idOf(service) + "-url";
    if (const std::string& mirror = optionValue(v, mirrorId); !mirror.empty()) {
        if (mirror.find('?') != std::string::npos) return {.kind = OptionProblem::Wrong, .id = mirrorId, .ownRule = &kMirrorQuery};
        if (const OptionRule why = httpUrlProblem(mirror); why != OptionRule::None) return {OptionProblem::Wrong, mirrorId, why};
    }
    // Shorter periods would flood the maps; a trial of a few readings may use them.
    if (uploadEvery(v) < 30 && !run.trial) {
        return {.kind = OptionProblem::Wrong, .id = "upload-every", .ownRule = &kUploadTooOften};
    }
    return {};
}

// Fills the fields of all services whichever one is opened; uploadRequest reads only those of its
// own service.
OpenedOutput openMap(const OptionValues& v, const StationRun& run, Tell tell, MapService service) {
    MapAccount a;
    a.service = service;
    const std::string& mirror = optionValue(v, idOf(service) + "-url");
    a.base = mirror.empty() ? mapServiceFacts(service).base : mirror;
    a.user = optionValue(v, "radmon-user");
    a.password = optionValue(v, "radmon-password");
    a.account = optionValue(v, "gmcmap-account");
    a.counter = optionValue(v, "gmcmap-counter");
    a.key = optionValue(v, "safecast-key");
    a.deviceId = optionValue(v, "safecast-device-id");
    // The 0 stands in for maps that send no place. For Safecast it would be a real point on the
    // map, which is why mapOptions marks both coordinates as needed there.
    a.latitude = optionNumber(optionValue(v, "latitude")).value_or(0);
    a.longitude = optionNumber(optionValue(v, "longitude")).value_or(0);
    return {mapServiceName(service),
            std::make_unique<MapUploadOutput>(std::move(a), uploadEvery(v), run.intervalSeconds, std::move(tell)), {}};
}

template <MapService service>
OutputDeclaration mapDeclaration(std::vector<OutputOption> own) {
    return {
        .name = mapServiceName(service),
        .options = mapOptions(service, std::move(own)),
        .check = [](const OptionValues& v, const StationRun& run) { return mapProblem(v, run, service); },
        .open = [](const OptionValues& v, const StationRun& run, Tell tell) { return openMap(v, run, std::move(tell), service); },
        .destination = [](const OptionValues&, const StationRun&) { return std::string("uploads to ") + mapServiceName(service); },
        .tab = "maps",
        .tabTitle = {"Карты"_cp1251, "Maps"_cp1251},
    };
}

}  // namespace

OutputDeclaration radmonDeclaration() {
    return mapDeclaration<MapService::Radmon>({
        {.id = "radmon-user", .kind = OptionKind::Text, .help = "User name at radmon.org", .settingsKey = "radmonUser", .needed = true,
         .label = {"Пользователь:"_cp1251, "User:"_cp1251}, .example = "station7"},
        {.id = "radmon-password", .kind = OptionKind::Secret, .help = "the radmon.org password", .settingsKey = "radmon-password",
         .variable = "KESTRION_RADMON_PASSWORD", .needed = true, .label = {"Пароль:"_cp1251, "Password:"_cp1251}},
    });
}

OutputDeclaration gmcmapDeclaration() {
    return mapDeclaration<MapService::Gmcmap>({
        {.id = "gmcmap-account", .kind = OptionKind::Text, .help = "Account ID at gmcmap.com", .settingsKey = "gmcmapAccount",
         .needed = true, .label = {"Учётная запись (Account ID):"_cp1251, "Account ID:"_cp1251}, .example = "12345"},
        {.id = "gmcmap-counter", .kind = OptionKind::Text, .help = "Geiger Counter ID at gmcmap.com", .settingsKey = "gmcmapCounter",
         .needed = true, .label = {"Счётчик (Geiger Counter ID):"_cp1251, "Geiger Counter ID:"_cp1251},
         .example = "67890"},
    });
}

OutputDeclaration safecastDeclaration() {
    return mapDeclaration<MapService::Safecast>({
        {.id = "safecast-key", .kind = OptionKind::Secret, .help = "the Safecast API key", .settingsKey = "safecast-key",
         .variable = "KESTRION_SAFECAST_KEY", .needed = true, .label = {"API-ключ:"_cp1251, "API key:"_cp1251}},
        {.id = "safecast-device-id", .kind = OptionKind::Text, .help = "Safecast's id of this device", .settingsKey = "safecastDeviceId",
         .label = {"ID устройства:"_cp1251, "Device ID:"_cp1251}, .hint = {"необязательно"_cp1251, "optional"_cp1251},
         .example = "56"},
    });
}

}  // namespace kestrion
