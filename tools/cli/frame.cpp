// frame LETTER PAYLOAD: a command frame with its checksum.
#include <algorithm>
#include <iostream>

#include "cli/exit_codes.h"
#include "cli/verbs.h"
#include "protocol/frame_builder.h"

namespace kestrion::cli {
namespace {

struct Options {
    std::string letter, payload;
    bool raw = false;
};

// Why the meter would ignore this frame; empty when it is one the meter takes.
std::string problem(const Options& o) {
    // Only the first character is looked at, which suffices because the LETTER option's own check
    // has refused all but one-character arguments.
    std::size_t size = 0;
    switch (o.letter[0]) {
        case kSettingsCommand: size = kSettingsPayloadSize; break;
        case kAlarmClockCommand: size = kAlarmClockPayloadSize; break;
        case kClockCommand: size = kClockPayloadSize; break;
        default: return "LETTER must be s, a or t (--raw allows any)";
    }
    // Tested before the length, so a payload that is both too short and not numeric is told about
    // its characters. An empty payload passes here and fails on its size below.
    if (!std::all_of(o.payload.begin(), o.payload.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return "PAYLOAD must hold digits only (--raw allows any)";
    }
    // With letter a, which takes 7 digits, the payload 12345 gives "the payload of a has 7 digits,
    // not 5".
    if (o.payload.size() != size) {
        return "the payload of " + o.letter + " has " + std::to_string(size) + " digits, not " +
               std::to_string(o.payload.size()) + " (--raw allows any)";
    }
    return {};
}

}  // namespace

void addFrameVerb(CLI::App& app) {
    auto* verb = app.add_subcommand("frame", "Print the command frame: letter, payload, checksum text");
    // Shared, because parsing happens after this function has returned: the options write into it
    // by reference and the callback's copy keeps it alive.
    auto o = std::make_shared<Options>();
    verb->add_option("LETTER", o->letter, "Command letter (s, a or t)")->required()->check([](const std::string& s) {
        return s.size() == 1 ? std::string{} : std::string{"LETTER must be one character"};
    });
    verb->add_option("PAYLOAD", o->payload, "Payload digits: 54 for s, 7 for a, 12 for t")->required();
    verb->add_flag("--raw", o->raw, "Frame any letter and payload, for experiments");
    verb->callback([o] {
        // The frame is judged even with --raw, but then the verdict is ignored. Otherwise finish
        // throws here, so standard output stays empty.
        if (const auto why = problem(*o); !o->raw && !why.empty()) {
            std::cerr << "kestrion-cli: frame: " << why << '\n';
            finish(kUsageError);
        }
        std::cout << buildFrame(o->letter[0], o->payload) << '\n';
    });
}

}  // namespace kestrion::cli
