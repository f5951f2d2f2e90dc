#include "monitor/recording/sample_history.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "monitor/number_format.h"

namespace kestrion {
namespace {

constexpr int kColumns = 13;

// A name is the user's text: quoted where it holds a comma or a quote, on one line always.
std::string quoted(const std::string& text) {
    std::string out;
    bool quote = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            out += ' ';
            continue;
        }
        if (c == ',' || c == '"') quote = true;
        if (c == '"') out += '"';
        out += c;
    }
    return quote ? '"' + out + '"' : out;
}

std::vector<std::string> cells(std::string_view line) {
    std::vector<std::string> out(1);
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            out.back() += '"';
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

std::optional<double> number(const std::string& cell) {
    if (cell.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(cell.c_str(), &end);
    if (end != cell.c_str() + cell.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

SampleRecord sampleRecord(std::string time, std::string name, const CountedSpan& background, const CountedSpan& sample,
                          const SampleVerdict& v, bool complete) {
    SampleRecord r{.time = std::move(time), .name = std::move(name), .detected = v.detected, .complete = complete,
                   .background = background, .sample = sample, .netPerMinute = v.net * 60,
                   .uncertaintyPerMinute = v.uncertainty * 60, .thresholdPerMinute = v.decisionThreshold * 60,
                   .limitPerMinute = v.detectionLimit * 60, .net_uR_h = std::nullopt};
    if (v.microRPerRate) r.net_uR_h = v.net * *v.microRPerRate;
    return r;
}

std::string sampleHistoryHeader() {
    return "time,name,verdict,complete,background_pulses,background_seconds,sample_pulses,sample_seconds,"
           "net_per_minute,uncertainty_per_minute,decision_threshold_per_minute,detection_limit_per_minute,net_uR_h";
}

std::string sampleHistoryRow(const SampleRecord& r) {
    std::string row = r.time + ',' + quoted(r.name) + ',' + (r.detected ? "detected" : "not detected") + ',' +
                      (r.complete ? "yes" : "no");
    for (const double value : {r.background.pulses, r.background.seconds, r.sample.pulses, r.sample.seconds}) {
        row += ',' + formatNumber(value, 0);
    }
    for (const double value : {r.netPerMinute, r.uncertaintyPerMinute, r.thresholdPerMinute, r.limitPerMinute}) {
        row += ',' + formatNumber(value, 3);
    }
    return row + ',' + (r.net_uR_h ? formatNumber(*r.net_uR_h, 3) : std::string());
}

std::vector<SampleRecord> readSampleHistory(std::string_view text) {
    std::vector<SampleRecord> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string> c = cells(line);
        if (c.size() != kColumns || (c[2] != "detected" && c[2] != "not detected")) continue;  // the header, or not ours
        std::optional<double> n[9];
        for (int i = 0; i < 9; ++i) n[i] = number(c[static_cast<std::size_t>(4 + i)]);
        if (!std::all_of(n, n + 8, [](const auto& x) { return x.has_value(); })) continue;
        out.push_back({.time = c[0], .name = c[1], .detected = c[2] == "detected", .complete = c[3] != "no",
                       .background = {*n[0], *n[1], 0}, .sample = {*n[2], *n[3], 0}, .netPerMinute = *n[4],
                       .uncertaintyPerMinute = *n[5], .thresholdPerMinute = *n[6], .limitPerMinute = *n[7],
                       .net_uR_h = n[8]});
    }
    return out;
}

}  // namespace kestrion
