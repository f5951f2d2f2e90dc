// settings [--json]: the meter's twenty settings. settings set KEY=VALUE...: change some,
// keep the rest as the meter has them, and check that they read back.
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>

#include "cli/exit_codes.h"
#include "cli/meter_link.h"
#include "cli/setting_keys.h"
#include "cli/verbs.h"
#include "protocol/frame_builder.h"

namespace kestrion::cli {
namespace {

struct Options {
    Target target;
    bool json = false;
    std::vector<std::string> assignments;
    bool dryRun = false;
};

std::string shownOrUnknown(int index, const std::optional<std::string>& captured) {
    return captured ? shownSetting(index, *captured) : "unknown";
}

int show(const Options& o) {
    const auto meter = readMeter(o.target);
    if (!meter) return kFailed;
    nlohmann::ordered_json out;
    for (int i = 0; i < kSettingCount; ++i) {
        const auto& captured = meter->settings[static_cast<std::size_t>(i)];
        const auto key = std::string(settingKeys()[static_cast<std::size_t>(i)].key);
        if (o.json) out[key] = settingJson(i, captured);
        else std::cout << key << '\t' << shownOrUnknown(i, captured) << '\n';
    }
    if (o.json) std::cout << out.dump(2) << '\n';
    return 0;
}

int set(const Options& o) {
    std::map<int, std::string> wanted;  // index -> captured value
    for (const auto& assignment : o.assignments) {
        const auto eq = assignment.find('=');
        const auto index = eq == std::string::npos ? std::nullopt : settingIndex(assignment.substr(0, eq));
        if (!index) {
            std::cerr << "kestrion-cli: settings set: not KEY=VALUE with a known key: " << assignment << '\n';
            return kUsageError;
        }
        const auto value = capturedFromUser(*index, assignment.substr(eq + 1));
        if (!value.captured) {
            std::cerr << "kestrion-cli: settings set: " << assignment.substr(0, eq) << ": " << value.refusal << '\n';
            return kUsageError;
        }
        wanted[*index] = *value.captured;
    }

    const auto meter = readMeter(o.target);
    if (!meter) return kFailed;
    std::string payload;
    std::array<std::string, kSettingCount> intended;
    bool changes = false;
    for (int i = 0; i < kSettingCount; ++i) {
        const auto& current = meter->settings[static_cast<std::size_t>(i)];
        const auto key = settingKeys()[static_cast<std::size_t>(i)].key;
        const auto given = wanted.find(i);
        if (given == wanted.end() && !current) {
            std::cerr << "kestrion-cli: settings set: the meter reports no valid " << key
                      << "; give it as well (" << key << "=VALUE), so that it is not overwritten blindly\n";
            return kFailed;
        }
        intended[static_cast<std::size_t>(i)] = given == wanted.end() ? *current : given->second;
        if (!current || *current != intended[static_cast<std::size_t>(i)]) {
            changes = true;
            std::cout << key << ": " << shownOrUnknown(i, current) << " -> " << shownSetting(i, intended[static_cast<std::size_t>(i)]) << '\n';
        }
        payload += intended[static_cast<std::size_t>(i)];
    }
    if (!changes) {
        std::cout << "nothing to change\n";
        return 0;
    }
    const std::string frame = buildFrame(kSettingsCommand, payload);
    if (o.dryRun) {
        std::cout << frame << '\n';
        return 0;
    }
    const auto after = sendAndReadBack(o.target, frame);
    if (!after) return kFailed;
    int differing = 0;
    for (int i = 0; i < kSettingCount; ++i) {
        const auto& now = after->settings[static_cast<std::size_t>(i)];
        if (now == intended[static_cast<std::size_t>(i)]) continue;
        ++differing;
        std::cerr << "kestrion-cli: " << settingKeys()[static_cast<std::size_t>(i)].key << " reads back as "
                  << shownOrUnknown(i, now) << ", not " << shownSetting(i, intended[static_cast<std::size_t>(i)]) << '\n';
    }
    return differing == 0 ? 0 : kFailed;
}

}  // namespace

void addSettingsVerb(CLI::App& app) {
    auto o = std::make_shared<Options>();
    auto* verb = app.add_subcommand("settings", "Print the meter's twenty settings, one 'key<TAB>value' line each");
    addTargetOptions(verb, o->target);
    verb->add_flag("--json", o->json, "Print one JSON object (null for a value the meter reports wrongly)");

    auto* change = addWritingVerb(verb, "set", "Change the given settings and keep the others as the meter has them",
                                  o->dryRun);
    change->add_option("KEY=VALUE", o->assignments, "e.g. alarm-threshold=60 particle-sound=off")->required();

    verb->callback([o, change] {
        if (!change->parsed()) finish(show(*o));
    });
    change->callback([o] { finish(set(*o)); });
}

}  // namespace kestrion::cli
