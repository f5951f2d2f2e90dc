#include "monitor/analysis/daily_profile.h"

#include <algorithm>
#include <cmath>

namespace kestrion {
namespace {

constexpr std::int64_t kHour = 3600;
// Three whole days before a cycle is believed, each hour of them with half an hour counted.
constexpr std::size_t kKnownDays = 3;
constexpr double kEnoughOfAnHour = 1800;

std::int64_t hourOf(std::int64_t seconds) { return seconds >= 0 ? seconds / kHour : (seconds - kHour + 1) / kHour; }

}  // namespace

void DailyProfile::add(std::int64_t end, double seconds, double counts) {
    const std::int64_t hour = hourOf(end);
    // Hours before 1970 (a recording's first local day, east of Greenwich) count from the end.
    const auto count = static_cast<std::int64_t>(hours_.size());
    Hour& h = hours_[static_cast<std::size_t>((hour % count + count) % count)];
    if (h.hour != hour) h = {hour, 0, 0};
    h.seconds += seconds;
    h.counts += counts;
    if (hour > latest_) {
        latest_ = hour;
        stale_ = true;
    }
}

// From the week's whole days before the latest hour: each hour's rate against its own day's
// mean, so that a day at another level (the background moved) is one day among the others.
void DailyProfile::refresh() const {
    stale_ = false;
    factors_.fill(1);
    struct Day {
        std::int64_t day = -1;
        std::array<double, 24> seconds{}, counts{};
    };
    std::array<Day, kDays + 1> days{};
    for (const Hour& h : hours_) {
        if (h.hour < 0 || h.hour >= latest_ || h.hour < latest_ - static_cast<std::int64_t>(hours_.size())) continue;
        Day& d = days[static_cast<std::size_t>((h.hour / 24) % static_cast<std::int64_t>(days.size()))];
        if (d.day != h.hour / 24) d = {h.hour / 24, {}, {}};
        d.seconds[static_cast<std::size_t>(h.hour % 24)] = h.seconds;
        d.counts[static_cast<std::size_t>(h.hour % 24)] = h.counts;
    }
    // Each hour of the day at the median over the days, so that a rise on one day (or a day
    // that moved) moves it not at all; known once three whole days are.
    std::array<std::array<double, kDays + 1>, 24> relative{};
    std::size_t whole = 0;
    for (const Day& d : days) {
        if (d.day < 0 || std::any_of(d.seconds.begin(), d.seconds.end(), [](double s) { return s < kEnoughOfAnHour; })) continue;
        double seconds = 0, counts = 0;
        for (std::size_t h = 0; h < 24; ++h) {
            seconds += d.seconds[h];
            counts += d.counts[h];
        }
        if (counts <= 0) continue;
        for (std::size_t h = 0; h < 24; ++h) relative[h][whole] = d.counts[h] / d.seconds[h] / (counts / seconds);
        ++whole;
    }
    if (whole < kKnownDays) return;
    std::array<double, 24> median{};
    for (std::size_t h = 0; h < 24; ++h) {
        auto& r = relative[h];
        std::sort(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(whole));
        median[h] = whole % 2 ? r[whole / 2] : (r[whole / 2 - 1] + r[whole / 2]) / 2;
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
