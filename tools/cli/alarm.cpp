// alarm [--json]: the meter's alarm clock. alarm set [HH:MM] [--mode M] [--signal S]
// [--on|--off]: change the given parts, keep the rest as the meter has them.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <iostream>

#include "cli/exit_codes.h"
#include "cli/meter_link.h"
#include "cli/payload_write.h"
#include "cli/verbs.h"
#include "protocol/frame_builder.h"

namespace kestrion::cli {
namespace {

// The position of a word is its payload code, counted from 1: "daily" is "1", "workdays" is "3".
// codeOf() and shown() both rely on this, so a new order would change what is sent to the meter.
// The IsMember lists in addAlarmVerb repeat these words and have to agree with them.
constexpr std::array<std::string_view, 3> kModes = {"daily", "once", "workdays"};
constexpr std::array<std::string_view, 3> kSignals = {"sound", "vibro", "both"};

struct Options {
    Target target;
    bool json = false;
    // Empty means not given, and set() then leaves the part to the meter's own value.
    std::string time, mode, signal;
    bool on = false, off = false, dryRun = false;
};

// The meter's four parts in payload order, as the user reads them.
struct Part {
    const char* name;
    std::optional<std::string> MeterValues::*field;
};
// The index in this table is also the `part` that shown() switches on and the slot in set()'s
// `given`, so the order has to change in all three places together.
constexpr Part kParts[] = {{"time", &MeterValues::alarmTime},
                           {"mode", &MeterValues::alarmMode},
                           {"signal", &MeterValues::alarmSignal},
                           {"state", &MeterValues::alarmOn}};

// Expects a valid code, since the digit indexes the word tables unchecked. As part 0 "0730" gives
// "07:30"; "2" gives "once" as part 1 and "vibro" as part 2.
std::string shown(int part, const std::string& code) {
    switch (part) {
        case 0: return code.substr(0, 2) + ":" + code.substr(2, 2);
        case 1: return std::string(kModes[static_cast<std::size_t>(code[0] - '1')]);
        case 2: return std::string(kSignals[static_cast<std::size_t>(code[0] - '1')]);
        default: return code == "1" ? "on" : "off";
    }
}

std::string shownOrUnknown(int part, const std::optional<std::string>& code) {
    return code ? shown(part, *code) : "unknown";
}

// A part that the meter does not report is null in JSON and "unknown" in text, and still counts as
// success; only a failed reading gives kFailed.
int show(const Options& o) {
    const auto meter = readMeter(o.target);
    if (!meter) return kFailed;
    // ordered_json keeps the keys in the order of kParts, where plain json would sort them by
    // name.
    nlohmann::ordered_json out;
    for (int i = 0; i < 4; ++i) {
        const auto& code = (*meter).*kParts[i].field;
        if (o.json) out[kParts[i].name] = code ? nlohmann::json(shown(i, *code)) : nlohmann::json(nullptr);
        else std::cout << kParts[i].name << '\t' << shownOrUnknown(i, code) << '\n';
    }
    if (o.json) std::cout << out.dump(2) << '\n';
    return 0;
}

std::optional<std::string> codeOf(std::span<const std::string_view> words, const std::string& word) {
    const auto it = std::find(words.begin(), words.end(), word);
    if (it == words.end()) return std::nullopt;
    return std::to_string(it - words.begin() + 1);
}

// "HH:MM" as the payload's "HHMM".
std::optional<std::string> timeCode(const std::string& text) {
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    const std::string code = text.substr(0, 2) + text.substr(3, 2);
    // Digits are checked before stoi, which would take "+7:30" as hour 7 and throw on letters.
    if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    if (std::stoi(code.substr(0, 2)) > 23 || std::stoi(code.substr(2)) > 59) return std::nullopt;
    return code;
}

int set(const Options& o) {
    // An empty slot means "keep what the meter has", so a bad value must not end up as one.
    std::array<std::optional<std::string>, 4> given;
    // The assignment inside the condition stores the code and tests it at once; a bad time returns
    // before anything is exchanged with the meter.
    if (!o.time.empty() && !(given[0] = timeCode(o.time))) {
        std::cerr << "kestrion-cli: alarm set: the time is HH:MM, 00:00 to 23:59\n";
        return kUsageError;
    }
    // codeOf() gives nothing for an unknown word, which would read as "not given"; the IsMember
    // check on the option has refused such words by now.
    if (!o.mode.empty()) given[1] = codeOf(kModes, o.mode);
    if (!o.signal.empty()) given[2] = codeOf(kSignals, o.signal);
    if (o.on || o.off) given[3] = o.on ? "1" : "0";

    // The current values are collected in the order of kParts, so that they line up with `given`
    // and with the names.
    PayloadParts parts{"alarm set", {}, [](const MeterValues& m) {
                           std::vector<std::optional<std::string>> values;
                           for (const auto& part : kParts) values.push_back(m.*part.field);
                           return values;
                       },
                       [](std::size_t i, const std::string& v) { return shown(static_cast<int>(i), v); }};
    for (const auto& part : kParts) parts.names.emplace_back(part.name);
    return writeKeepingTheRest(o.target, parts, {given.begin(), given.end()}, kAlarmClockCommand, o.dryRun);
}

}  // namespace

void addAlarmVerb(CLI::App& app) {
    // CLI11 writes into these fields while parsing, after this function has returned; the copies
    // held by the callbacks keep them alive.
    auto o = std::make_shared<Options>();
    auto* verb = app.add_subcommand("alarm", "Print the meter's alarm clock: time, mode, signal and state");
    addTargetOptions(verb, o->target);
    verb->add_flag("--json", o->json, "Print one JSON object");

    auto* change = addWritingVerb(verb, "set", "Change the given parts of the alarm clock, keep the others", o->dryRun);
    change->add_option("HH:MM", o->time, "The alarm time");
    change->add_option("--mode", o->mode, "daily, once or workdays")->check(CLI::IsMember({"daily", "once", "workdays"}));
    change->add_option("--signal", o->signal, "sound, vibro or both")->check(CLI::IsMember({"sound", "vibro", "both"}));
    auto* on = change->add_flag("--on", o->on, "Switch the alarm clock on");
    change->add_flag("--off", o->off, "Switch it off")->excludes(on);

    // With `alarm set` the parent verb counts as parsed too, so printing is kept for `alarm`
    // alone.
    verb->callback([o, change] {
        if (!change->parsed()) finish(show(*o));
    });
    change->callback([o] { finish(set(*o)); });
}

}  // namespace kestrion::cli
