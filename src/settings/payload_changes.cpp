/*
 * Compares the texts to be written with the meter's, position by position, and returns the
 * differences in order; a position past the end of `meter` counts as unknown and so is listed.
 */
#include "settings/payload_changes.h"

namespace kestrion {

std::vector<PayloadChange> payloadChanges(std::span<const std::optional<std::string>> meter,
                                          std::span<const std::string> written) {
    std::vector<PayloadChange> changes;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const auto& before = i < meter.size() ? meter[i] : std::nullopt;
        if (before != written[i]) changes.push_back({i, before, written[i]});
    }
    return changes;
}

}  // namespace kestrion
