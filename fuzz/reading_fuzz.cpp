// Any bytes as a status reply: a reading is made without fault, every number it holds is
// finite, and its CSV row reads back as the same reading (or, past a float's range, is refused).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "monitor/csv_format.h"
#include "monitor/recording.h"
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
    bool fits = true;
    for (std::size_t i = 0; i < kQuantityCount; ++i) {
        const auto& value = reading.values[i];
        fits = fits && (!value || RecordedColumns::fits(static_cast<Quantity>(i), *value));
    }
    // A number past what a recording keeps makes its row one that is counted, not misread.
    if (!fits) {
        if (back) std::abort();
        return 0;
    }
    if (!back || back->time != reading.time) std::abort();
    for (std::size_t i = 0; i < kQuantityCount; ++i) {
        const auto& a = reading.values[i];
        const auto& b = back->values[i];
        // The row keeps six decimals: as much as any field of the meter has.
        if (a.has_value() != b.has_value() || (a && std::abs(*a - *b) > 1e-6 * std::max(1.0, std::abs(*a)))) {
            std::abort();
        }
    }
    return 0;
}
