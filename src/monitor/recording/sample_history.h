#pragma once
// The window's measurements of samples, one CSV row each, kept beside the recordings: what
// was measured, when, the verdict and its figures. Rates are pulses a minute; the verdict is
// "detected" or "not detected", whatever the window's language.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/analysis/sample_measurement.h"

namespace kestrion {

inline constexpr std::string_view kSampleHistoryName = "samples.csv";

struct SampleRecord {
    std::string time;  // ISO 8601 with the offset
    std::string name;  // as typed, UTF-8
    bool detected = false;
    bool complete = true;  // false when stopped before its time
    CountedSpan background, sample;
    double netPerMinute = 0, uncertaintyPerMinute = 0, thresholdPerMinute = 0, limitPerMinute = 0;
    std::optional<double> net_uR_h;
};

SampleRecord sampleRecord(std::string time, std::string name, const CountedSpan& background, const CountedSpan& sample,
                          const SampleVerdict& verdict, bool complete);

std::string sampleHistoryHeader();
std::string sampleHistoryRow(const SampleRecord& record);
// The rows of a history file's text, oldest first; a row that is not one is passed over.
std::vector<SampleRecord> readSampleHistory(std::string_view text);

}  // namespace kestrion
