/*
 * Words the outcome of one exchange directly as a sentence, testing for completeness, then a port
 * error, then the reply's length, so a failed port's empty reply is not blamed on the meter.
 */
#include "protocol/refresh_failure.h"

#include "serial/failure_cause.h"

namespace kestrion {

std::string refreshFailureCause(const ExchangeResult& result, const std::string& deviceName) {
    if (isCompleteStatusReply(result.reply)) return {};
    if (result.error) return explainFailure(result.error, deviceName);
    if (result.reply.empty()) return "no answer from the meter; is it switched on?";
    if (result.reply.size() != kReplySize) {
        return "incomplete reply: " + std::to_string(result.reply.size()) + " of " + std::to_string(kReplySize) +
               " bytes";
    }
    return "not a status reply: its fields are not there (another device on the port, or the wrong speed?)";
}

}  // namespace kestrion
