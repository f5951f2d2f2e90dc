#pragma once
// A status reading for the monitor: the same request and limits as the window's exchange,
// but read from the moment the request is written, so a prompt meter answers in about the
// time its 233 bytes take on the line instead of after the fixed 800 ms wait.
#include <optional>
#include <string>

#include "monitor/reading.h"
#include "protocol/exchange.h"
#include "protocol/reading_failure.h"
#include "serial/serial_channel.h"

namespace kestrion {

// Opens the device, writes "g", reads until 233 bytes have come or the settle wait has
// passed, then goes on as the window's read would for the rest; closes the port. It never
// returns fewer bytes than the window's exchange would for the same meter.
ExchangeResult readStatusFast(SerialChannel& channel, const std::string& deviceName);

// One reading taken that way and stamped with the PC's clock, or why there is none (a
// reply that is not a complete status reply counts as none).
struct ReadingAttempt {
    std::optional<Reading> reading;
    ReadingFailure failure{};  // when there is no reading
};
ReadingAttempt takeReading(SerialChannel& channel, const std::string& deviceName);

}  // namespace kestrion
