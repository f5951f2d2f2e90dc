#include "monitor/number_format.h"

#include <charconv>
#include <cmath>

namespace kestrion {

std::string formatNumber(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Past about 1e302 the scaled value is infinite; such a number has no fraction to round.
    if (std::isfinite(value * scale)) value = std::round(value * scale) / scale;
    if (value == 0) value = 0;  // no "-0"
    char out[400];  // a double's fixed form needs up to 309 digits before the point
    const auto [end, ec] = std::to_chars(out, out + sizeof out, value, std::chars_format::fixed, decimals);
    if (ec != std::errc{}) return {};
    std::string text(out, end);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace kestrion
