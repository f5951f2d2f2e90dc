#include "calendar/broken_down_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kestrion {
namespace {

std::time_t utc(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<std::time_t>(daysFromCivil(year, month, day)) * 86400 + hour * 3600 + minute * 60 + second;
}

// The zone of the test's cases for as long as it lives.
class InZone {
public:
    explicit InZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) was_ = was;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~InZone() {
        if (was_) ::setenv("TZ", was_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> was_;
};

// Not on Windows, whose C runtime knows no rules of other zones in TZ. Berlin's and Lord
// Howe's rules written out, so that no time zone database is needed; Lord
// Howe moves by half an hour.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kLordHowe = "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0";

// A meter's clock read where the PC's offset changes: a meter that is right is never off, and
// one that is off is off by what it is.
TEST(LocalMoment, ReadsAClockAroundTheOffsetsChanges) {
    const struct {
        const char* what;
        const char* zone;
        int year, month, day, hour, minute, second;  // the meter's local clock
        std::time_t pc;
        long long offset;  // meter minus PC
    } cases[] = {
        {"Berlin's repeated hour, first time", kBerlin, 2026, 10, 25, 2, 30, 5, utc(2026, 10, 25, 0, 30, 5), 0},
        {"and the second time", kBerlin, 2026, 10, 25, 2, 30, 5, utc(2026, 10, 25, 1, 30, 6), -1},
        {"a meter a minute ahead across the turn", kBerlin, 2026, 10, 25, 2, 0, 30, utc(2026, 10, 25, 0, 59, 30), 60},
        {"a meter left in summer time", kBerlin, 2026, 10, 25, 3, 30, 0, utc(2026, 10, 25, 1, 30, 0), 3600},
        {"the hour skipped, a meter an hour behind", kBerlin, 2026, 3, 29, 2, 30, 0, utc(2026, 3, 29, 1, 30, 0), -3600},
        {"the hour skipped, before the change", kBerlin, 2026, 3, 29, 2, 30, 0, utc(2026, 3, 29, 0, 59, 0), 1860},
        {"after the skipped hour", kBerlin, 2026, 3, 29, 3, 30, 0, utc(2026, 3, 29, 1, 30, 0), 0},
        {"an ordinary day", kBerlin, 2026, 7, 1, 12, 0, 0, utc(2026, 7, 1, 10, 0, 2), -2},
        {"Lord Howe's repeated half hour, first", kLordHowe, 2026, 4, 5, 1, 45, 0, utc(2026, 4, 4, 14, 45, 0), 0},
        {"and second", kLordHowe, 2026, 4, 5, 1, 45, 0, utc(2026, 4, 4, 15, 15, 0), 0},
        {"its skipped half hour, a meter behind", kLordHowe, 2026, 10, 4, 2, 15, 0, utc(2026, 10, 3, 15, 45, 0), -1800},
    };
    for (const auto& c : cases) {
        const InZone zone(c.zone);
        const std::time_t meter = localMoment(c.year, c.month, c.day, c.hour, c.minute, c.second, c.pc);
        EXPECT_EQ(static_cast<long long>(meter - c.pc), c.offset) << c.what;
    }
}

}  // namespace
}  // namespace kestrion
