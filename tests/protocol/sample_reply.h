#pragma once
// A plausible status reply for tests, field by field and whole.
#include <ctime>
#include <string>
#include <vector>

#include "calendar/broken_down_time.h"
#include "protocol/status_decoder.h"

namespace kestrion {

// One entry per field, field 1 first.
inline std::vector<std::string> sampleFields() {
    return {"45", "14", "05", "01", "02", "120", "3", "7", "05", "09", "01", "02", "24", "5", "3",
            "07", "30", "2", "3", "1", "1", "2", "10", "5", "1", "2", "80", "5", "70", "2", "23",
            "15", "18", "45", "14", "13", "40", "1234567", "12345", "21", "19", "24", "745", "740", "752",
            "4100", "3100", "3000", "3900", "4200", "12", "1", "3", "0", "1", "1523", "1910"};
}

inline std::string joinFields(const std::vector<std::string>& fields) {
    std::string reply;
    for (std::size_t i = 0; i < fields.size(); ++i) reply += (i ? ":" : "") + fields[i];
    return reply;
}

// The sample fields with the meter's clock at the moment `t`, in the PC's local time and two
// digits each, as a meter sends it.
inline std::vector<std::string> sampleFieldsWithClock(std::time_t t) {
    const std::tm tm = localTime(t);
    const auto two = [](int v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; };
    auto fields = sampleFields();
    fields[7] = two(tm.tm_hour), fields[8] = two(tm.tm_min), fields[9] = two(tm.tm_sec);
    fields[10] = two(tm.tm_mday), fields[11] = two(tm.tm_mon + 1), fields[12] = two(tm.tm_year % 100);
    return fields;
}

// The sample fields padded with spaces to a complete 233-byte reply, as the meter sends it.
inline std::string completeReply(std::vector<std::string> fields = sampleFields()) {
    std::string reply = joinFields(fields);
    reply.resize(kReplySize, ' ');
    return reply;
}

}  // namespace kestrion
