#include "monitor/daily_profile.h"

#include <algorithm>
#include <cmath>

namespace kestrion {
namespace {

constexpr std::int64_t kHour = 3600;
// Three days of each hour of the day before a cycle is believed, each with half an hour counted.
constexpr std::size_t kKnownDays = 3;
constexpr double kEnoughOfAnHour = 1800;

std::int64_t hourOf(std::int64_t seconds) { return seconds >= 0 ? seconds / kHour : (seconds - kHour + 1) / kHour; }

}  // namespace

void DailyProfile::add(std::int64_t end, double seconds, double counts) {
    const std::int64_t hour = hourOf(end);
    Hour& h = hours_[static_cast<std::size_t>(hour % static_cast<std::int64_t>(hours_.size()))];
    if (h.hour != hour) h = {hour, 0, 0};
    h.seconds += seconds;
    h.counts += counts;
    if (hour > latest_) {
        latest_ = hour;
        stale_ = true;
    }
}

// From the week's whole hours before the latest.
void DailyProfile::refresh() const {
    stale_ = false;
    factors_.fill(1);
    // Each hour of the day at the median of its days' rates, so that a rise on one day (or
    // one missed) moves it not at all; known once each has three days.
    std::array<std::array<double, kDays>, 24> rates{};
    std::array<std::size_t, 24> days{};
    for (const Hour& h : hours_) {
        if (h.hour < 0 || h.hour >= latest_ || h.hour < latest_ - static_cast<std::int64_t>(hours_.size())) continue;
        if (h.seconds < kEnoughOfAnHour) continue;
        const auto hourOfDay = static_cast<std::size_t>(h.hour % 24);
        rates[hourOfDay][days[hourOfDay]++] = h.counts / h.seconds;
    }
    std::array<double, 24> median{};
    for (std::size_t h = 0; h < 24; ++h) {
        if (days[h] < kKnownDays) return;
        auto& r = rates[h];
        const std::size_t n = days[h];
        std::sort(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n));
        median[h] = n % 2 ? r[n / 2] : (r[n / 2 - 1] + r[n / 2]) / 2;
    }
    // Each hour with its neighbours, a half and two quarters: a cycle, not the noise of an hour.
    double sum = 0;
    for (std::size_t h = 0; h < 24; ++h) {
        factors_[h] = (median[(h + 23) % 24] + 2 * median[h] + median[(h + 1) % 24]) / 4;
        sum += factors_[h];
    }
    if (sum <= 0) return factors_.fill(1);
    for (double& f : factors_) f *= 24 / sum;  // the day's mean is 1
}

double DailyProfile::factor(std::int64_t seconds) const {
    if (stale_) refresh();
    // Each hour's factor holds at its middle; between two middles, the line joining them.
    const double position = static_cast<double>(((seconds % 86400) + 86400) % 86400) / kHour - 0.5;
    const double below = std::floor(position);
    const double part = position - below;
    const auto at = [this](double h) { return factors_[static_cast<std::size_t>((static_cast<int>(h) + 24) % 24)]; };
    return at(below) * (1 - part) + at(below + 1) * part;
}

}  // namespace kestrion
