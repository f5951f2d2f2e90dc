#pragma once
// What "settings set" and "alarm set" share: a frame always carries every part of its
// payload, so the parts the user does not give are kept at the meter's values.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/meter_link.h"

namespace kestrion::cli {

struct PayloadParts {
    std::string verb;                // "settings set", for messages
    std::vector<std::string> names;  // each part as the user names it, in payload order
    std::function<std::vector<std::optional<std::string>>(const MeterValues&)> fromMeter;  // none: unknown
    std::function<std::string(std::size_t part, const std::string& value)> shown;          // as the user reads it
};

// Reads the meter, keeps each part not given at its value (refusing, exit 1, when that is
// unknown), prints each change as "name: old -> new" and writes one frame; nothing when
// nothing would change, the frame alone on a dry run. Then reads the meter again: exit 0
// only when every part reads back as intended.
int writeKeepingTheRest(const Target& target, const PayloadParts& parts,
                        const std::vector<std::optional<std::string>>& given, char command, bool dryRun);

}  // namespace kestrion::cli
