#pragma once
#include <string>

#include "protocol/exchange.h"

namespace kestrion {

// Why an exchange of "g" brought back no complete status reply, as one sentence that
// says what to do; empty when the reply is complete.
std::string refreshFailureCause(const ExchangeResult& result, const std::string& deviceName);

}  // namespace kestrion
