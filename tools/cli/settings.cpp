// settings [--json]: the meter's twenty settings. settings set KEY=VALUE...: change some,
// keep the rest as the meter has them, and check that they read back.
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>

#include "cli/exit_codes.h"
#include "cli/meter_link.h"
#include "cli/payload_write.h"
#include "cli/setting_keys.h"
#include "cli/usage_hints.h"
#include "cli/verbs.h"
#include "protocol/frame_builder.h"

namespace kestrion::cli {
namespace {

// One object serves both the plain verb and its set subcommand; assignments and dryRun matter to
// set alone.
struct Options {
    Target target;
    bool json = false;
    std::vector<std::string> assignments;
    bool dryRun = false;
};

std::string shownOrUnknown(int index, const std::optional<std::string>& captured) {
    return captured ? typedSettingWithUnit(index, *captured) : "unknown";
}

// Reads the meter once and prints the settings in payload order. Text lines go out as the loop
// runs, while the JSON object is gathered first and printed whole.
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

// Checks every assignment before the meter is contacted, so one bad key or value ends the command
// with a usage error and nothing written. The accepted values then go to writeKeepingTheRest, with
// the settings not named left empty.
int set(const Options& o) {
    // Keyed by index, so when a key is given twice the later value replaces the earlier one.
    std::map<int, std::string> wanted;  // index -> captured value
    for (const auto& assignment : o.assignments) {
        // Splits at the first '='; a further one belongs to the value and is judged with it.
        const auto eq = assignment.find('=');
        const auto index = eq == std::string::npos ? std::nullopt : settingIndex(assignment.substr(0, eq));
        if (!index) {
            std::vector<std::string> keys;
            for (const auto& key : settingKeys()) keys.emplace_back(key.key);
            // Without '=' there is no key part to compare, so a similar key is suggested only when
            // the sign is there.
            const std::string nearest = eq == std::string::npos ? "" : nearestWord(assignment.substr(0, eq), keys);
            std::cerr << "kestrion-cli: settings set: " << assignment
                      << (eq == std::string::npos ? " is not KEY=VALUE" : " has no known key")
                      << (nearest.empty() ? "" : "; did you mean " + nearest + "?") << "\nThe keys:\n"
                      << settingKeysTable();
            return kUsageError;
        }
        const auto value = capturedFromUser(*index, assignment.substr(eq + 1));
        if (!value.captured) {
            std::cerr << "kestrion-cli: settings set: " << assignment.substr(0, eq) << ": " << value.refusal << '\n';
            return kUsageError;
        }
        wanted[*index] = *value.captured;
    }

    // One slot for each setting in payload order. An empty slot means that the user gave no value,
    // which is different from any value they could give.
    std::vector<std::optional<std::string>> given(kSettingCount);
    for (const auto& [index, captured] : wanted) given[static_cast<std::size_t>(index)] = captured;
    // Tells the shared writing code how settings are named, where they sit in the values read from
    // the meter and how a captured value is worded. The order of names, values and given slots
    // must agree, as they are matched by index.
    PayloadParts parts{"settings set", {}, [](const MeterValues& m) {
                           return std::vector<std::optional<std::string>>(m.settings.begin(), m.settings.end());
                       },
                       [](std::size_t i, const std::string& v) { return typedSetting(static_cast<int>(i), v); }};
    for (const auto& key : settingKeys()) parts.names.emplace_back(key.key);
    return writeKeepingTheRest(o.target, parts, given, kSettingsCommand, o.dryRun);
}

}  // namespace

void addSettingsVerb(CLI::App& app) {
    // The parser keeps references into this object and fills them after this function has
    // returned; the callbacks share its ownership and so keep it alive until then.
    auto o = std::make_shared<Options>();
    auto* verb = app.add_subcommand("settings", "Print the meter's twenty settings, one 'key<TAB>value' line each");
    addTargetOptions(verb, o->target);
    verb->add_flag("--json", o->json, "Print one JSON object (null for a value the meter reports wrongly)");

    auto* change = addWritingVerb(verb, "set", "Change the given settings and keep the others as the meter has them",
                                  o->dryRun);
    change->add_option("KEY=VALUE", o->assignments, "e.g. alarm-threshold=60 particle-sound=off")->required();
    change->footer("The keys:\n" + settingKeysTable());

    verb->callback([o, change] {
        // The callback of the parent verb runs for "settings set" as well, so the listing is
        // printed only when set was not parsed.
        if (!change->parsed()) finish(show(*o));
    });
    change->callback([o] { finish(set(*o)); });
}

}  // namespace kestrion::cli
