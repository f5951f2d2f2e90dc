// clock [--json]: the meter's clock beside the PC's. clock sync / clock set "YYYY-MM-DD
// HH:MM:SS": set it, then check that it reads back within two seconds.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "calendar/broken_down_time.h"
#include "cli/exit_codes.h"
#include "cli/meter_link.h"
#include "cli/verbs.h"
#include "settings/clock_captures.h"

namespace kestrion::cli {
namespace {

constexpr std::time_t kTolerance = 2;  // seconds
// From sending to the read-back: the settle wait, two exchanges and the tolerance, with room.
constexpr std::time_t kReadBackWindow = 10;

struct Options {
    Target target;
    bool json = false;
    std::string when;
    bool dryRun = false;
};

std::string text(std::time_t t) {
    char out[32];
    const std::tm tm = localTime(t);
    std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &tm);
    return out;
}

// "YYYY-MM-DD HH:MM:SS" in local time, years 2000..2099 only (the meter keeps two digits).
std::optional<std::time_t> parse(const std::string& s) {
    std::tm tm{};
    char end = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &end) != 6) {
        return std::nullopt;
    }
    if (tm.tm_year < 2000 || tm.tm_year > 2099) return std::nullopt;
    const std::tm asked = tm;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime moves 31 February to March: such a date was never valid.
    if (t == -1 || tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon - 1 || tm.tm_hour != asked.tm_hour ||
        tm.tm_min != asked.tm_min || tm.tm_sec != asked.tm_sec) {
        return std::nullopt;
    }
    return t;
}

int show(const Options& o) {
    const auto meter = readMeter(o.target);
    if (!meter) return kFailed;
    const std::time_t pc = std::time(nullptr);
    const bool known = meter->clock.has_value();
    const std::time_t meterTime = known ? meterClockTime(*meter->clock, pc) : 0;
    if (o.json) {
        nlohmann::ordered_json out;
        out["meter"] = known ? nlohmann::json(text(meterTime)) : nlohmann::json(nullptr);
        out["pc"] = text(pc);
        out["difference_s"] = known ? nlohmann::json(meterTime - pc) : nlohmann::json(nullptr);
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    std::cout << "meter\t" << (known ? text(meterTime) : "unknown") << '\n'
              << "pc\t" << text(pc) << '\n'
              << "difference\t" << (known ? std::to_string(meterTime - pc) + " s (meter minus PC)" : "unknown")
              << '\n';
    return 0;
}

// Sends the time `intended()` gives at the moment of sending, then checks the read-back; prints
// "clock: OLD -> NEW" as the other writing verbs print a change, NEW as read back.
template <typename Intended>
int write(const Options& o, Intended intended) {
    if (o.dryRun) {
        std::cout << clockFrameAt(intended()) << '\n';
        return 0;
    }
    const auto before = readMeter(o.target);
    if (!before) return kFailed;
    const std::time_t readAt = std::time(nullptr);
    const std::string old = before->clock ? text(meterClockTime(*before->clock, readAt)) : "unknown";
    const std::time_t sentAt = std::time(nullptr);
    const std::time_t target = intended();
    const auto meter = sendAndReadBack(o.target, clockFrameAt(target));
    if (!meter) return kFailed;
    // The meter's clock has run on since it was set.
    const std::time_t expected = target + (std::time(nullptr) - sentAt);
    if (!meter->clock) {
        std::cerr << "kestrion-cli: the meter reports no valid clock after setting it\n";
        return kFailed;
    }
    const std::time_t got = meterClockTime(*meter->clock, expected);
    std::cout << "clock: " << old << " -> " << text(got) << '\n';
    if (std::abs(static_cast<long long>(got - expected)) > kTolerance) {
        std::cerr << "kestrion-cli: the meter's clock reads " << text(got) << ", not " << text(expected) << '\n';
        return kFailed;
    }
    return 0;
}

}  // namespace

void addClockVerb(CLI::App& app) {
    auto o = std::make_shared<Options>();
    auto* verb = app.add_subcommand("clock", "Print the meter's date and time, the PC's, and the difference in seconds");
    addTargetOptions(verb, o->target);
    verb->add_flag("--json", o->json, "Print one JSON object");

    auto* sync = addWritingVerb(verb, "sync", "Set the meter's clock to the PC's local time", o->dryRun);
    auto* set = addWritingVerb(verb, "set", "Set the meter's clock to the given local date and time", o->dryRun);
    set->add_option("WHEN", o->when, "\"YYYY-MM-DD HH:MM:SS\", years 2000 to 2099")->required();

    verb->callback([o, sync, set] {
        if (!sync->parsed() && !set->parsed()) finish(show(*o));
    });
    sync->callback([o] { finish(write(*o, [] { return std::time(nullptr); })); });
    set->callback([o] {
        const auto when = parse(o->when);
        if (!when) {
            std::cerr << "kestrion-cli: clock set: not a date and time \"YYYY-MM-DD HH:MM:SS\" of 2000 to 2099: "
                      << o->when << '\n';
            finish(kUsageError);
        }
        // The meter keeps two digits of the year: a clock that runs into 2100 before it is
        // read back would read as 2000.
        if (localTime(*when + kReadBackWindow).tm_year + 1900 > 2099) {
            std::cerr << "kestrion-cli: clock set: " << o->when << " runs into 2100 within " << kReadBackWindow
                      << " s, which the meter cannot keep; choose 2099-12-31 23:59:"
                      << 59 - kReadBackWindow << " or earlier\n";
            finish(kUsageError);
        }
        finish(write(*o, [when] { return *when; }));
    });
}

}  // namespace kestrion::cli
