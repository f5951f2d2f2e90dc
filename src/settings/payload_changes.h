#pragma once
// What a write would change: the window's guard and the command line's writing verbs ask
// the same question of the meter's current values, so one function answers it.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrion {

struct PayloadChange {
    std::size_t part;                   // position in the payload's list of parts
    std::optional<std::string> before;  // what the meter holds; none when it reports no valid value
    std::string after;
};

// Each part whose written value differs from the meter's, an unknown one included.
std::vector<PayloadChange> payloadChanges(std::span<const std::optional<std::string>> meter,
                                          std::span<const std::string> written);

}  // namespace kestrion
