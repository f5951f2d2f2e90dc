/*
 * Sorts the outcome of one exchange into a failure kind with the data that explains it, and
 * separately words such a value in English. Keeping the two steps apart lets a caller store a
 * failure and word it later from the facts gathered at the time.
 */
#include "protocol/reading_failure.h"

#include "serial/failure_cause.h"

namespace kestrion {

ReadingFailure readingFailure(const ExchangeResult& result, const std::string& deviceName) {
    using Kind = ReadingFailure::Kind;
    ReadingFailure failure{.device = deviceName};
    // A complete reply wins even when the exchange also carries an error.
    if (isCompleteStatusReply(result.reply)) return failure;
    // Must come before the empty test: a port that failed to open also leaves the reply empty and
    // would pass for a silent meter.
    if (result.error) {
        failure.kind = Kind::Port;
        failure.error = result.error;
        failure.facts = inspectDevice(deviceName);
    } else if (result.reply.empty()) {
        failure.kind = Kind::NoAnswer;
    } else if (result.reply.size() != kReplySize) {
        failure.kind = Kind::Incomplete;
        failure.received = result.reply.size();
    } else {
        // Exactly 233 bytes arrived, but with fewer than 56 colons.
        failure.kind = Kind::NotStatus;
    }
    return failure;
}

std::string describeFailure(const ReadingFailure& failure) {
    switch (failure.kind) {
        case ReadingFailure::Kind::None: return {};
        case ReadingFailure::Kind::NoPort: return "no port is picked: choose the meter's port in the list";
        case ReadingFailure::Kind::Port: return explainFailure(failure.error, failure.device, failure.facts);
        case ReadingFailure::Kind::NoAnswer: return "no answer from the meter; is it switched on?";
        case ReadingFailure::Kind::Incomplete:
            return "incomplete reply: " + std::to_string(failure.received) + " of " + std::to_string(kReplySize) +
                   " bytes";
        case ReadingFailure::Kind::NotStatus:
            return "not a status reply: its fields are not there (another device on the port, or the wrong speed?)";
        case ReadingFailure::Kind::Overran: return "the attempt before took longer than the interval";
    }
    // Reached only by a kind outside the enumerators.
    return {};
}

}  // namespace kestrion
