#include "monitor/analysis/rise_climate.h"

#include "monitor/number_format.h"

namespace kestrion {
namespace {

constexpr std::int64_t kNearEnough = 15 * 60;

// The quantity's value at the last reading at or before `at`, if one is close enough.
std::optional<double> valueAt(const RecordedColumns& c, Quantity quantity, std::int64_t at) {
    std::size_t low = 0, high = c.size();  // the first row after `at`
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (c.seconds(middle) <= at) low = middle + 1;
        else high = middle;
    }
    for (std::size_t row = low; row > 0 && c.seconds(row - 1) >= at - kNearEnough; --row) {
        if (const auto v = c.value(quantity, row - 1)) return v;
    }
    return std::nullopt;
}

std::optional<double> change(const RecordedColumns& c, Quantity quantity, std::int64_t from, std::int64_t to) {
    const auto a = valueAt(c, quantity, from), b = valueAt(c, quantity, to);
    if (!a || !b) return std::nullopt;
    return *b - *a;
}

std::string signedNumber(double value) {
    const std::string text = formatNumber(value, 1);
    return text.front() == '-' ? text : "+" + text;
}

}  // namespace

RiseClimate riseClimate(const RecordedColumns& c, std::int64_t began, std::int64_t ended) {
    return {change(c, Quantity::PressureCurrent, began - kClimateBeforeRise, began),
            change(c, Quantity::PressureCurrent, began, ended),
            change(c, Quantity::TemperatureCurrent, began - kClimateBeforeRise, began),
            change(c, Quantity::TemperatureCurrent, began, ended)};
}

std::string climateWords(const RiseClimate& c) {
    std::string out;
    const auto part = [&out](const char* name, const std::optional<double>& before, const std::optional<double>& during,
                             const char* unit) {
        if (!before && !during) return;
        out += std::string(out.empty() ? "" : "; ") + name + " ";
        if (before) out += signedNumber(*before) + " " + unit + " in the 3 h before";
        if (before && during) out += ", ";
        if (during) out += signedNumber(*during) + " " + unit + " during";
    };
    part("pressure", c.pressureBefore, c.pressureDuring, "mmHg");
    part("temperature", c.temperatureBefore, c.temperatureDuring, "°C");
    return out;
}

}  // namespace kestrion
