#pragma once
// Why the meter's status was not read, as a value: the command line and the station's
// outputs word it in English, the windows in Russian.
#include <cstddef>
#include <string>

#include "protocol/exchange.h"
#include "serial/device_facts.h"

namespace kestrion {

struct ReadingFailure {
    enum class Kind {
        None,        // the reply is complete
        NoPort,      // no port is picked
        Port,        // the port failed: `error`, with what the system told of the device then
        NoAnswer,    // the meter sent nothing
        Incomplete,  // `received` bytes of a reply
        NotStatus,   // a reply of the right size without a status reply's fields
        Overran,     // a station's attempt before took longer than the interval
    };
    Kind kind = Kind::None;
    std::string device{};
    ChannelError error{};
    DeviceFacts facts{};
    std::size_t received = 0;
};

// What an exchange of "g" on `deviceName` came to. The device's facts are read only when
// the port failed.
ReadingFailure readingFailure(const ExchangeResult& result, const std::string& deviceName);

// One English sentence that says what to do; empty for none.
std::string describeFailure(const ReadingFailure& failure);

}  // namespace kestrion
