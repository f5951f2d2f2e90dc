#include "simulated_meter.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "calendar/broken_down_time.h"
#include "protocol/exchange.h"
#include "protocol/frame_builder.h"

namespace kestrion {
namespace {

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A fixed-width payload field as the meter prints it: without leading zeros.
std::string number(std::string_view digits) {
    // "045" gives "45"; "000" gives "0", not an empty field.
    const auto first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

std::string twoDigits(int v) {
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

std::string padded(long v, std::size_t width) {
    std::string digits = std::to_string(v);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

// The frame's payload when its letter, length and checksum are right.
std::optional<std::string_view> validPayload(std::string_view message, char letter, std::size_t payloadSize) {
    // One letter, the payload and four characters of checksum; testing the length first guarantees
    // that message[0] exists.
    if (message.size() != payloadSize + 5 || message[0] != letter) return std::nullopt;
    const auto payload = message.substr(1, payloadSize);
    if (!allDigits(payload) || message.substr(1 + payloadSize) != checksumText(payloadChecksum(payload))) {
        return std::nullopt;
    }
    return payload;
}

}  // namespace

SimulatedMeter::SimulatedMeter(TimePoint start, unsigned seed) : start_(start), random_(seed) {}

std::optional<std::string> SimulatedMeter::handle(std::string_view message, TimePoint now) {
    if (message == kStatusRequest) return statusReply(now);
    if (const auto p = validPayload(message, kSettingsCommand, kSettingsPayloadSize)) settings_ = *p;
    if (const auto p = validPayload(message, kAlarmClockCommand, kAlarmClockPayloadSize)) alarm_ = *p;
    if (const auto p = validPayload(message, kClockCommand, kClockPayloadSize)) applyClock(*p, now);
    return std::nullopt;
}

bool SimulatedMeter::applyClock(std::string_view p, TimePoint now) {
    const auto at = [&](std::size_t i) { return (p[i] - '0') * 10 + (p[i + 1] - '0'); };
    const int hour = at(0), minute = at(2), second = at(4), day = at(6), month = at(8);
    if (hour > 23 || minute > 59 || second > 59 || day < 1 || day > 31 || month < 1 || month > 12) return false;
    const std::time_t set = localMoment(2000 + at(10), month, day, hour, minute, second,
                                        std::chrono::system_clock::to_time_t(now));
    clockOffset_ = std::chrono::seconds(set - std::chrono::system_clock::to_time_t(now));
    return true;
}

std::string SimulatedMeter::statusReply(TimePoint now) {
    const auto s = [&](std::size_t pos, std::size_t width) { return std::string_view(settings_).substr(pos, width); };
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
    if (wander_) wandering_ = std::clamp(wandering_ + static_cast<int>(random_() % 7) - 3, 6, 60);
    constexpr int kPerMinute = 18;
    const bool stepped = step_ && elapsed >= step_->first;
    int background = wander_ ? wandering_ : fixedBackground_.value_or(10 + static_cast<int>(random_() % 9));
    if (stepped) background = background * step_->second / kPerMinute;
    maxBackground_ = std::max(maxBackground_, background);
    const long before = step_ ? std::min<long>(elapsed, step_->first) : elapsed;
    const long counted = before * kPerMinute / 60 + (stepped ? (elapsed - step_->first) * step_->second / 60 : 0);
    // A counter never goes back, as a meter's does not unless it is reset.
    sessionPulses_ = std::max(sessionPulses_, 120 + counted + static_cast<long>(random_() % 5));
    const long sessionPulses = sessionPulses_;
    const std::tm clock = localTime(std::chrono::system_clock::to_time_t(now + clockOffset_));
    const int weekday = clock.tm_wday == 0 ? 7 : clock.tm_wday;

    std::vector<std::string> f = {
        number(s(0, 3)), "14", "05", "01", "02", "120", "3",
        twoDigits(clock.tm_hour), twoDigits(clock.tm_min), twoDigits(clock.tm_sec),
        twoDigits(clock.tm_mday), twoDigits(clock.tm_mon + 1), twoDigits(clock.tm_year % 100),
        std::to_string(weekday), "3",
        alarm_.substr(0, 2), alarm_.substr(2, 2), alarm_.substr(4, 1), alarm_.substr(5, 1), alarm_.substr(6, 1),
        number(s(3, 3)), number(s(6, 3)), number(s(9, 3)), number(s(12, 3)), number(s(15, 3)),
        number(s(18, 3)), number(s(21, 3)), number(s(24, 3)), number(s(27, 3)), std::string(s(30, 1)),
        number(s(31, 3)),
        std::to_string(background), std::to_string(background * 6 / 5), std::to_string(maxBackground_),
        std::to_string(background + 1), "13", std::to_string(maxBackground_),
        padded(1234567 + sessionPulses, 10), padded(sessionPulses, 10),
        "+21.5", "+19.0", "+24.2", "745.2", "740.8", "752.1",
        "4100", number(s(38, 4)), number(s(34, 4)), number(s(42, 4)), number(s(46, 4)), "12",
        std::string(s(50, 1)), std::string(s(51, 1)), std::string(s(52, 1)), std::string(s(53, 1)),
        "1523", "1910"};

    std::string reply;
    for (const auto& field : f) reply += field + ":";
    reply.pop_back();
    // The meter sends a fixed-size buffer: the record padded with spaces to 233 bytes.
    reply.resize(kReplySize, ' ');
    return reply;
}

}  // namespace kestrion
