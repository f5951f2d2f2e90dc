#include "monitor/recording/recording_tail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "monitor/recording/csv_format.h"

namespace kestrion {
namespace {

constexpr std::int64_t kStart = 1'797'000'000;

// A recording of rows a second apart, longer than a step back; one damaged row and a row
// without a time near the end, as a crash and a restart leave them.
class RecordingTail : public ::testing::Test {
protected:
    RecordingTail() {
        std::ofstream out(path, std::ios::binary);
        out << csvHeader() << '\n';
        for (int i = 0; i < 20000; ++i) {
            if (i == 19990) out << "2027-01-0";  // cut short, then the next row
            if (i == 19995) out << "not a row\n";
            Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(kStart + i)), 60, {}};
            r.values[0] = i % 100;
            out << csvRow(r) << '\n';
        }
    }
    ~RecordingTail() override { std::filesystem::remove(path); }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kestrion-tail-" + std::to_string(::getpid()) + ".csv");
};

TEST_F(RecordingTail, ReadsTheRowsAfterATimeFromTheEnd) {
    const struct {
        std::int64_t after;
        std::size_t rows;
    } cases[] = {
        {kStart + 19999, 0}, {kStart + 19980, 18}, {kStart + 15000, 4998}, {kStart - 1, 19999}, {0, 19999},
    };
    for (const auto& c : cases) {
        const RecordedColumns after = readingsAfter(path.string(), c.after);
        EXPECT_EQ(after.size(), c.rows) << c.after - kStart;
        if (after.empty()) continue;
        EXPECT_GT(after.seconds(0), c.after);
        EXPECT_EQ(after.seconds(after.size() - 1), kStart + 19999);
    }
    EXPECT_TRUE(readingsAfter("/nonexistent/r.csv", 0).empty());
}

}  // namespace
}  // namespace kestrion
