#include "monitor/station/session_figures.h"

#include <algorithm>
#include <cmath>

#include "monitor/number_format.h"

namespace kestrion {

SessionFigures::Change SessionFigures::taken(const Reading& reading) {
    ++taken_;
    if (reading.clockOffsetSeconds) clockOffset_ = reading.clockOffsetSeconds;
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

}  // namespace kestrion
