#pragma once
// Readings as InfluxDB line protocol, and what its write endpoint's replies mean. No network
// here; the monitor's output sends them.
#include <string>

#include "exporters/http_request.h"
#include "exporters/option_problem.h"
#include "monitor/reading.h"

namespace kestrion {

// "kestrion,device=ttyUSB0 dose_rate_uR_h=27,dose_rate_uSv_h=0.27,... 1797000000000000000": the
// measurement kestrion, the meter's name as the tag, each value under the recording's column
// name (and the dose rate in µSv/h), at the reading's second, written with `digits` digits
// after it (9: in nanoseconds). Missing values are left out; a reading without any value
// gives no line at all.
std::string influxLine(const Reading& reading, const std::string& device, int digits = 9);

// Why a write URL cannot be used (the 1.x /write?db=NAME or the 2.x /api/v2/write?org=ORG&
// bucket=BUCKET, over http or https, with precision= ns, us, ms or s if any); none when it can.
// Its parameters are judged as the server reads them, percent-decoded.
const OutputWords* influxUrlProblem(const std::string& url);

// The digits after the second in the timestamps that a usable write URL asks for.
int influxTimeDigits(const std::string& url);

// Why a meter's name cannot be the points' tag (empty, a control byte or a backslash); none
// when it can.
const OutputWords* influxTagProblem(const std::string& name);

// The write request for lines (each ending in '\n') to `url`, with the token if there is one.
HttpRequest influxWriteRequest(const std::string& url, const std::string& token, const std::string& lines);

// What a reply to a write means: written, a failure worth another try (no reply, a 5xx, too
// many requests), or a refusal that trying the same points again will not mend, told with
// what to check, and never with the token. `status` 0 with `error` set: no reply at all.
UploadVerdict judgeInfluxReply(int status, const std::string& body, const UploadProblem& failure, const std::string& token);

}  // namespace kestrion
