/*
 * Changes some parts of a payload that can only be written whole. The parts given are laid over
 * those read from the meter, the differences are printed, and the joined result goes out as one
 * frame. A second reading is then compared with what was intended. The lists of names, given,
 * current and intended parts share one index, so they must agree in order and length.
 */
#include "cli/payload_write.h"

#include <iostream>

#include "cli/exit_codes.h"
#include "protocol/frame_builder.h"
#include "settings/payload_changes.h"

namespace kestrion::cli {

int writeKeepingTheRest(const Target& target, const PayloadParts& parts,
                        const std::vector<std::optional<std::string>>& given, char command, bool dryRun) {
    const auto meter = readMeter(target);
    if (!meter) return kFailed;
    const auto current = parts.fromMeter(*meter);
    const auto shownOrUnknown = [&](std::size_t i, const std::optional<std::string>& v) {
        return v ? parts.shown(i, *v) : std::string("unknown");
    };

    std::vector<std::string> intended;
    for (std::size_t i = 0; i < parts.names.size(); ++i) {
        // Only a part that is neither given nor known stops the write; a given part may replace an
        // unknown one.
        if (!given[i] && !current[i]) {
            std::cerr << "kestrion-cli: " << parts.verb << ": the meter reports no valid " << parts.names[i]
                      << "; give it as well, so that it is not overwritten blindly\n";
            return kFailed;
        }
        intended.push_back(given[i] ? *given[i] : *current[i]);
    }
    const auto changes = payloadChanges(current, intended);
    for (const auto& change : changes) {
        std::cout << parts.names[change.part] << ": " << shownOrUnknown(change.part, change.before) << " -> "
                  << parts.shown(change.part, change.after) << '\n';
    }
    // Tested before the dry run, which therefore prints no frame when nothing would change.
    if (changes.empty()) {
        std::cout << "nothing to change\n";
        return 0;
    }
    std::string payload;
    // Parts are joined without separators, so their order alone places them in the payload.
    for (const auto& part : intended) payload += part;
    const std::string frame = buildFrame(command, payload);
    if (dryRun) {
        std::cout << frame << '\n';
        return 0;
    }

    const auto after = sendAndReadBack(target, frame);
    if (!after) return kFailed;
    const auto now = parts.fromMeter(*after);
    int differing = 0;
    for (std::size_t i = 0; i < parts.names.size(); ++i) {
        // A part that now reads as unknown never equals the intended string, so it counts as
        // differing.
        if (now[i] == intended[i]) continue;
        ++differing;
        std::cerr << "kestrion-cli: " << parts.verb << ": " << parts.names[i] << " reads back as "
                  << shownOrUnknown(i, now[i]) << ", not " << parts.shown(i, intended[i]) << '\n';
    }
    return differing == 0 ? 0 : kFailed;
}

}  // namespace kestrion::cli
