#include "monitor/recording/row_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kestrion {
namespace {

// Byte by byte, as a reader without any vector would find it.
RowScan plainScan(std::string_view text, std::vector<std::size_t>& places, std::size_t wanted) {
    std::size_t at = 0, commas = 0;
    for (; at < text.size() && text[at] != '\n'; ++at) {
        if (text[at] != ',') continue;
        if (commas++ < wanted) places.push_back(at);
    }
    return {at, commas};
}

// Lines of every length around the scanner's blocks, their commas and ends at every place
// within a block (the first byte, the last, none), with more text after or none; by each
// scanner this processor can run.
TEST(RowScanner, FindsWhatAByteByByteScanFinds) {
    using Scan = RowScan (*)(std::string_view, std::size_t*, std::size_t);
    std::vector<std::pair<const char*, Scan>> scanners = {{"widest", scanRow}};
#ifdef __SSE2__
    scanners.push_back({"SSE2", scanRowWith<Sse2Blocks>});
    if (kHasAvx2Scan) scanners.push_back({"AVX2", scanRowAvx2});
#endif
    for (const auto& [name, scan] : scanners) {
        std::mt19937 random(20270104);
        const char bytes[] = {',', ',', ',', 'a', '1', '.', '\r', '\n'};
        for (int trial = 0; trial < 20000; ++trial) {
            std::string text(random() % 140, 'x');
            for (auto& byte : text) byte = bytes[random() % (trial % 3 == 0 ? 7 : 8)];  // a third without an end
            const std::size_t wanted = random() % 24;
            std::vector<std::size_t> expected, found(wanted + 1, 999);
            const RowScan plain = plainScan(text, expected, wanted);
            const RowScan scanned = scan(text, found.data(), wanted);
            ASSERT_EQ(scanned.length, plain.length) << name << ": " << text;
            ASSERT_EQ(scanned.commas, plain.commas) << name << ": " << text;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(found[i], expected[i]) << name << ": " << text << " comma " << i;
            }
            ASSERT_EQ(found[wanted], 999u) << name << ": wrote past the places wanted";
        }
    }
}

}  // namespace
}  // namespace kestrion
