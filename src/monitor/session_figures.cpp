#include "monitor/session_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kestrion {

SessionFigures::Change SessionFigures::taken(const Reading& reading) {
    ++taken_;
    if (const auto rate = reading[Quantity::DoseRate]) {
        last_ = rate;
        min_ = min_ ? std::min(*min_, *rate) : *rate;
        max_ = max_ ? std::max(*max_, *rate) : *rate;
        sum_ += *rate;
        ++rates_;
    }
    if (!inOutage_) return Change::None;
    inOutage_ = false;
    return Change::OutageEnded;
}

SessionFigures::Change SessionFigures::missed() {
    ++missed_;
    if (inOutage_) {
        ++missedInOutage_;
        return Change::None;
    }
    inOutage_ = true;
    // The miss that begins an outage counts too. The figure outlives the outage, until the next
    // one begins.
    missedInOutage_ = 1;
    return Change::OutageBegan;
}

std::optional<double> SessionFigures::meanDoseRate() const {
    if (rates_ == 0) return std::nullopt;
    return sum_ / static_cast<double>(rates_);
}

std::string SessionFigures::summary() const {
    const auto shown = [](const std::optional<double>& v) { return v ? formatNumber(*v, 1) : std::string("-"); };
    return "last " + shown(last_) + " \u00b5R/h, min " + shown(min_) + ", mean " + shown(meanDoseRate()) + ", max " +
           shown(max_) + "; " + std::to_string(taken_) + " taken, " + std::to_string(missed_) + " missed";
}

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
