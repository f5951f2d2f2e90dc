// Any bytes as a status reply: a reading is made without fault, every number it holds is
// finite, and its CSV row reads back as the same reading, but for a number past what a
// recording keeps, which reads back as a missing value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "monitor/recording/csv_format.h"
#include "monitor/recording/recording.h"
#include "monitor/reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrion;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    const Reading reading = readingFrom(reply, at, 60);
    for (const auto& value : reading.values) {
        if (value && !std::isfinite(*value)) std::abort();
    }
    const auto back = readingFromCsvRow(csvRow(reading));
    if (!back || back->time != reading.time) std::abort();
    for (std::size_t i = 0; i < kQuantityCount; ++i) {
        const auto& a = reading.values[i];
        const auto& b = back->values[i];
        if (a && !RecordedColumns::fits(static_cast<Quantity>(i), *a)) {
            if (b) std::abort();
            continue;
        }
        // The row keeps six decimals: as much as any field of the meter has.
        if (a.has_value() != b.has_value() || (a && std::abs(*a - *b) > 1e-6 * std::max(1.0, std::abs(*a)))) {
            std::abort();
        }
    }
    return 0;
}
