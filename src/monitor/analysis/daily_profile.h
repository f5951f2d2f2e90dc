#pragma once
// How the count rate follows the time of day (radon indoors rises at night and falls by day),
// learned hour by hour from the last week's counts outside gaps: each hour's rate against its
// own day's mean, the median of that over the week's whole days for each hour of the day,
// smoothed over its neighbours. Until three whole days are known every hour is alike, so the
// baseline is flat.
#include <array>
#include <cstdint>

namespace kestrion {

class DailyProfile {
public:
    static constexpr int kDays = 7;

    void add(std::int64_t end, double seconds, double counts);
    // The rate at the time of day of `seconds` (since 1970, UTC) over the day's mean, between
    // the hours' own, as the week up to the latest hour added shows it.
    double factor(std::int64_t seconds) const;

private:
    struct Hour {
        std::int64_t hour = -1;  // since 1970
        double seconds = 0, counts = 0;
    };
    void refresh() const;

    std::array<Hour, kDays * 24> hours_{};  // the last week's, hour h at h % their count
    std::int64_t latest_ = -1;       // the latest hour added to
    mutable bool stale_ = true;      // the factors, since an hour began
    mutable std::array<double, 24> factors_{};
};

}  // namespace kestrion
