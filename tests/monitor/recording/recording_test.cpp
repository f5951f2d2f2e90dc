// A recording read back: rows by the header's names, what a cell and a time may be, rows
// across chunks, and written out again.
#include "monitor/recording/recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../../protocol/sample_reply.h"
#include "monitor/analysis/dose_statistics.h"
#include "monitor/recording/chunk_reader.h"
#include "monitor/recording/csv_format.h"

namespace kestrion {
namespace {

const auto kAt = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

TEST(Recording, ReadsEveryRowOfOursAndCountsTheRest) {
    const std::string row = csvRow(readingFrom(completeReply(), kAt, 120));
    std::istringstream in(csvHeader() + "\r\n" + row + "\r\n\n" + "not,a,reading\n" + row + "\n" + csvHeader() + "\n" +
                          row.substr(0, 30));
    const Recording recording = readRecording(in);
    EXPECT_EQ(recording.readings.size(), 2u);
    EXPECT_EQ(recording.skipped, 2u);  // the foreign row and the cut-off last one
    EXPECT_EQ(recording.readings.at(1).time, kAt);
    EXPECT_EQ(recording.readings.at(1).values, readingFrom(completeReply(), kAt, 120).values);

    // A line longer than any row is skipped whole, and the rows around it are read.
    std::istringstream endless(row + "\n" + std::string(200'000, ',') + "\n" + row + "\n");
    const Recording around = readRecording(endless);
    EXPECT_EQ(around.readings.size(), 2u);
    EXPECT_EQ(around.skipped, 1u);
}

// The size told sizes the columns; a size far beyond memory (a sparse file) must not.
TEST(Recording, ASizeBeyondMemoryReservesNoMoreThanABound) {
    const std::string row = csvRow(readingFrom(completeReply(), kAt, 120)) + "\n";
    std::string rows;
    while (rows.size() < (std::size_t{1} << 20)) rows += row;
    std::istringstream in(csvHeader() + "\n" + rows);
    const Recording recording = readRecording(in, std::uint64_t{1} << 40);
    EXPECT_EQ(recording.readings.size(), rows.size() / row.size());
}

TEST(Recording, ColumnsByTheirNamesAndOnlyNumbersOfOurs) {
    // Another column order, an unknown column, and a cell count that does not fit.
    std::istringstream in("extra,pressure,time,dose_rate_uR_h\n"
                          "x,745.2,2026-12-16T02:57:06+01:00,27\n"
                          "y,,2026-12-16T02:57:16+01:00,28.5\n"
                          "z,745.2,2026-12-16T02:57:26+01:00\n");
    Recording r = readRecording(in);
    ASSERT_EQ(r.readings.size(), 2u);
    EXPECT_EQ(r.skipped, 1u);
    EXPECT_EQ(r.readings.seconds(0), 1797386226);
    EXPECT_EQ(r.readings.at(0).utcOffsetMinutes, 60);
    EXPECT_EQ(r.readings.at(0)[Quantity::PressureCurrent], 745.2);  // as written, not as a float
    EXPECT_EQ(r.readings.at(0)[Quantity::DoseRate], 27);
    EXPECT_FALSE(r.readings.at(1)[Quantity::PressureCurrent]);
    EXPECT_FALSE(r.readings.at(1)[Quantity::TemperatureCurrent]);

    // What a number cell takes; any other cell is a missing value of a row still read.
    const std::string head = "time,dose_rate_uR_h\n2026-12-16T02:57:06+01:00,";
    const std::string zeros(330, '0');
    // A dose rate is never negative, and one past any meter's range is no reading of one.
    const std::pair<std::string, std::optional<double>> cells[] = {
        {"12.5", 12.5}, {"-3", std::nullopt}, {"+4", 4}, {"0", 0}, {"340000000000000000000000000000000000000", std::nullopt}, {".5", 0.5}, {"1e5", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"-", std::nullopt}, {"10000000000000000000000000000000000000000", std::nullopt}, {"1.2.3", std::nullopt}, {" 7", std::nullopt}, {"0x10", std::nullopt},
        {"5.", 5}, {"007", 7}, {"0.1", 0.1}, {"99999.99", 99999.99}, {"-0", 0},
        // Past fifteen digits a cell is read the slow way, to the same double.
        {"0000000000000027.5", 27.5}, {"0.0000000000000001", 1e-16}, {"+-5", std::nullopt},
        // Too small for a double, as Python reads it: zero.
        {std::string("0.") + zeros + "1", 0}, {std::string("-0.") + zeros + "1", 0},
        {std::string("1") + zeros + ".5", std::nullopt},
    };
    for (const auto& [cell, value] : cells) {
        std::istringstream one(head + cell + "\n");
        const Recording read = readRecording(one);
        ASSERT_EQ(read.readings.size(), 1u) << cell;
        EXPECT_EQ(read.skipped, 0u) << cell;
        EXPECT_EQ(read.badCells, value ? 0u : 1u) << cell;
        EXPECT_EQ(read.readings.at(0)[Quantity::DoseRate], value) << cell;
    }
    const char* badTimes[] = {"2026-12-16 02:57:06+01:00", "2026-13-16T02:57:06+01:00", "2026-02-30T00:00:00+00:00",
                              "2026-02-29T00:00:00Z",      "2026-12-16T02:57:06+01:00x", "2026-12-16T24:00:00+00:00",
                              "2826-12-16T00:00:00+00:00", "2026-12-16T02:57:06.+01:00", "2026-12-16T02:57:06+1:00"};
    for (const char* time : badTimes) EXPECT_FALSE(parseIsoTime(time)) << time;
}

// kestrion-cli stats reads only the cells its figures need, the window every cell: a bad cell
// in a column the figures do not use must not make them differ.
TEST(Recording, StatisticsAreAlikeWhicheverCellsAreRead) {
    std::istringstream hostile("time,dose_rate_uR_h,temperature_c,pressure\n"
                               "2026-12-16T02:57:06+01:00,10,21.5,745\n"
                               "2026-12-16T02:57:16+01:00,500,err,745\n"
                               "2026-12-16T02:57:26+01:00,10,21.5,<b>\n"
                               "2026-12-16T02:57:36+01:00,-3,21.5,745\n"
                               "2026-12-16T02:57:46+01:00,12,21.5\n");
    const std::string text = hostile.str();
    std::istringstream forStats(text), forWindow(text);
    const Recording few = readRecording(forStats, 0, {}, kStatisticsQuantities);
    const Recording all = readRecording(forWindow);
    EXPECT_EQ(few.skipped, 1u);  // the row short of a cell
    EXPECT_EQ(all.skipped, 1u);
    EXPECT_EQ(few.badCells, 1u);  // the dose rate of -3; stats reads no temperature or pressure
    EXPECT_EQ(all.badCells, 3u);
    const DoseStatistics a = doseStatistics(few.readings, {0, few.readings.size()});
    const DoseStatistics b = doseStatistics(all.readings, {0, all.readings.size()});
    EXPECT_EQ(a.readings, 3u);
    EXPECT_EQ(b.readings, a.readings);
    EXPECT_EQ(b.mean, a.mean);
    EXPECT_EQ(b.max, 500);
    EXPECT_FALSE(all.readings.at(1)[Quantity::TemperatureCurrent]);
    EXPECT_EQ(all.readings.at(1)[Quantity::PressureCurrent], 745);
}

TEST(Recording, WrittenBackAsReadLeavingOutMissedReadings) {
    std::vector<std::string> rows;
    for (int i = 0; i < 5; ++i) {
        Reading r = readingFrom(completeReply(), kAt + std::chrono::seconds(10 * i), 120);
        r.values[static_cast<std::size_t>(Quantity::PressureCurrent)] = 745.2 + i;  // no float's exact number
        r.values[static_cast<std::size_t>(Quantity::TotalPulses)] = 30'000'001.0 + i;
        if (i == 2) r.values = {};  // a missed reading, as the window keeps one
        rows.push_back(csvRow(r));
    }
    std::string file = csvHeader() + "\n";
    for (const auto& row : rows) file += row + "\n";
    std::istringstream in(file);
    const Recording read = readRecording(in);
    ASSERT_EQ(read.readings.size(), 5u);

    std::string written;
    EXPECT_EQ(writeRecording(read.readings, 1, 4, [&](std::string_view line) { written += line; }), 2u);
    EXPECT_EQ(written, csvHeader() + "\n" + rows[1] + "\n" + rows[3] + "\n");
    written.clear();
    EXPECT_EQ(writeRecording(read.readings, 2, 2, [&](std::string_view line) { written += line; }), 0u);
    EXPECT_EQ(written, csvHeader() + "\n");
}

// Chunks of a megabyte, as these tests' texts are laid out for.
ReadSizes megabyteChunks() {
    ReadSizes sizes;
    sizes.chunk = 1 << 20;
    return sizes;
}

TEST(Recording, RowsAcrossChunksProgressAndCancel) {
    // Some three megabytes: rows fall across the reader's chunks.
    std::string text = csvHeader() + "\n";
    Reading r = readingFrom(completeReply(), kAt, 120);
    const std::size_t rows = 25'000;
    for (std::size_t i = 0; i < rows; ++i) {
        r.time = kAt + std::chrono::seconds(i);
        r.values[static_cast<std::size_t>(Quantity::TotalPulses)] = 30'000'000.0 + i;  // past a float's integers
        text += csvRow(r) + "\n";
    }
    text.pop_back();  // the last line without its end, read after all the others
    std::istringstream in(text);
    std::vector<double> shares;
    const Recording all =
        readRecording(in, text.size(), [&](double share) { shares.push_back(share); return true; }, kAllQuantities, megabyteChunks());
    ASSERT_EQ(all.readings.size(), rows);
    EXPECT_EQ(all.skipped, 0u);
    EXPECT_EQ(all.readings.seconds(rows - 1) - all.readings.seconds(0), static_cast<std::int64_t>(rows - 1));
    EXPECT_EQ(all.readings.value(Quantity::TotalPulses, rows - 1), 30'000'000.0 + rows - 1);
    ASSERT_GE(shares.size(), 2u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(shares.back(), 1.0);

    std::istringstream again(text);
    const Recording stopped = readRecording(again, text.size(), [](double) { return false; }, kAllQuantities, megabyteChunks());
    EXPECT_TRUE(stopped.cancelled);
    // Stopped after the first chunk, with every row whose line ends in it.
    const auto firstChunk = std::string_view(text).substr(0, (1 << 20) / ChunkReader::kFirstShare);
    EXPECT_EQ(stopped.readings.size(), static_cast<std::size_t>(std::count(firstChunk.begin(), firstChunk.end(), '\n')) - 1);
}

// A long stretch of lines is read in two parts at once: a header anywhere in it must still
// give the columns of every row after it, and one naming a column twice stop the reading there.
TEST(Recording, AHeaderInEitherPartOfALongStretchTakesEffectWhereItStands) {
    constexpr std::size_t kRows = 30'000;  // some megabytes, read a megabyte at a time
    Reading r = readingFrom(completeReply(), kAt, 120);
    const std::size_t rowBytes = csvRow(r).size() + 1;
    // In the first and the last part of the second megabyte, whose first part holds no header
    // of its own.
    const std::size_t firstPart = (1300 << 10) / rowBytes, secondPart = (1900 << 10) / rowBytes;
    struct Case { const char* what; std::size_t at; const char* header; std::size_t readings; const char* duplicate; };
    const Case cases[] = {
        {"none", kRows, "", kRows, ""},
        {"in the first part", firstPart, "total_pulses,time,dose_rate_uR_h", kRows, ""},
        {"in the second part", secondPart, "total_pulses,time,dose_rate_uR_h", kRows, ""},
        {"a name twice, first part", firstPart, "time,time,dose_rate_uR_h", firstPart, "time"},
        {"a name twice, second part", secondPart, "time,time,dose_rate_uR_h", secondPart, "time"},
    };
    for (const auto& c : cases) {
        std::string text = csvHeader() + "\n";
        for (std::size_t i = 0; i < kRows; ++i) {
            r.time = kAt + std::chrono::seconds(i);
            r.values[0] = static_cast<double>(i % 1000);
            if (i == c.at) text += std::string(c.header) + "\n";
            if (i >= c.at) text += std::to_string(i) + "," + isoTime(r.time, 120) + "," + std::to_string(i % 1000) + "\n";
            else text += csvRow(r) + "\n";
            if (i % 7 == 0) text += "not,a,reading\n";
        }
        std::istringstream in(text);
        const Recording read = readRecording(in, text.size(), {}, kStatisticsQuantities, megabyteChunks());
        ASSERT_EQ(read.readings.size(), c.readings) << c.what;
        EXPECT_EQ(read.duplicateColumn, c.duplicate) << c.what;
        EXPECT_EQ(read.skipped, (c.readings + 6) / 7) << c.what;
        for (std::size_t i = 0; i < read.readings.size(); ++i) {
            ASSERT_EQ(read.readings.value(Quantity::DoseRate, i), static_cast<double>(i % 1000)) << c.what << ", row " << i;
            ASSERT_EQ(read.readings.seconds(i), read.readings.seconds(0) + static_cast<std::int64_t>(i)) << c.what;
        }
        if (c.at < kRows && c.duplicate[0] == 0) {
            EXPECT_EQ(read.readings.value(Quantity::TotalPulses, kRows - 1), static_cast<double>(kRows - 1)) << c.what;
        }
    }
}

// However small the chunks and the stretches, and on however many threads, the rows and the
// counts are those of one pass over the lines: rows across chunks, a header changing the
// columns within a stretch, and a line too long to be a row, wherever it lies, skipped.
TEST(Recording, ReadsAlikeAtEveryChunkAndStretchSize) {
    std::string text = "\xEF\xBB\xBFtime,dose_rate_uR_h,total_pulses\r\n";
    for (int i = 0; i < 9; ++i) text += "2026-12-16T00:00:0" + std::to_string(i) + "+01:00," + std::to_string(10 + i) + ",5\r\n";
    text += "2026-12-16T00:00:09+01:00," + std::string(60, '0') + "19,5\n";  // a row, but longer than one of 80
    text += "total_pulses,time,dose_rate_uR_h\n";
    for (int i = 0; i < 9; ++i) text += "7,2026-12-16T00:01:0" + std::to_string(i) + "+01:00," + std::to_string(30 + i) + "\n";
    text += "not,a,reading\n2026-12-16T00:02:00+01:00";  // the last line, without its end; no row of this header
    const auto read = [&](ReadSizes sizes) {
        std::istringstream in(text);
        return readRecording(in, text.size(), {}, kAllQuantities, sizes);
    };
    const Recording whole = read({1 << 20, std::size_t{1} << 40, 80, 0});
    ASSERT_EQ(whole.readings.size(), 18u);
    EXPECT_EQ(whole.skipped, 3u);  // the long row, "not,a,reading" and the last
    EXPECT_EQ(whole.readings.value(Quantity::DoseRate, 17), 38);
    EXPECT_EQ(whole.readings.value(Quantity::TotalPulses, 17), 7);
    for (const std::size_t chunk : {1, 7, 64, 100}) {
        for (const std::size_t sharedFrom : {1, 50}) {
            for (const std::size_t helpers : {0, 1, 3}) {
                const Recording r = read({chunk, sharedFrom, 80, helpers});
                const auto where = ::testing::Message() << chunk << ", " << sharedFrom << ", " << helpers << " helpers";
                ASSERT_EQ(r.readings.size(), whole.readings.size()) << where;
                EXPECT_EQ(r.skipped, whole.skipped) << where;
                for (std::size_t row = 0; row < r.readings.size(); ++row) {
                    EXPECT_EQ(r.readings.seconds(row), whole.readings.seconds(row)) << where;
                    EXPECT_EQ(r.readings.value(Quantity::DoseRate, row), whole.readings.value(Quantity::DoseRate, row)) << where;
                }
            }
        }
    }
}

// Times as other programs write them: "Z", fractions of a second, or no offset (local time).
TEST(Recording, TimesWithZFractionsOrNoOffset) {
    const std::int64_t at = 1797386226;  // 2026-12-16T01:57:06Z
    struct Case { const char* text; std::int64_t seconds; int offset; };
    const Case cases[] = {
        {"2026-12-16T02:57:06+01:00", at, 60},
        {"2026-12-16T01:57:06Z", at, 0},
        {"2026-12-16T01:57:06.250Z", at, 0},
        {"2026-12-16T02:57:06.5+01:00", at, 60},
        {"2028-02-29T00:00:00Z", 1835395200, 0},
    };
    for (const auto& c : cases) {
        const auto time = parseIsoTime(c.text);
        ASSERT_TRUE(time) << c.text;
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(time->first.time_since_epoch()).count(), c.seconds) << c.text;
        EXPECT_EQ(time->second, c.offset) << c.text;
    }
    // Without an offset the fields are the PC's local time, whatever its zone.
    const auto local = parseIsoTime("2026-12-16T01:57:06");
    ASSERT_TRUE(local);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(local->first.time_since_epoch()).count() + local->second * 60, at);
}

// Statistics read only the time, the dose rate and the pulses; a row must still have every
// cell, and what is read is checked as before: a bad cell is a missing value.
TEST(Recording, OnlyTheQuantitiesKeptAreRead) {
    std::istringstream in("time,dose_rate_uR_h,pressure,total_pulses\n"
                          "2026-12-16T02:57:06+01:00,27,745.2,100\n"
                          "2026-12-16T02:57:16+01:00,28,not read,110\n"
                          "2026-12-16T02:57:26+01:00,-3,745.2,120\n"  // no dose rate is negative
                          "2026-12-16T02:57:36+01:00,29,745.2\n"      // a cell short
                          "2026-12-16T02:57:46+01:00,30,745.2,130,\n");  // a cell too many
    const Recording r = readRecording(in, 0, {}, kStatisticsQuantities);
    ASSERT_EQ(r.readings.size(), 3u);
    EXPECT_EQ(r.skipped, 2u);
    EXPECT_FALSE(r.readings.at(2)[Quantity::DoseRate]);
    EXPECT_EQ(r.readings.value(Quantity::TotalPulses, 2), 120);
    EXPECT_EQ(r.readings.at(1)[Quantity::DoseRate], 28);
    EXPECT_EQ(r.readings.value(Quantity::TotalPulses, 1), 110);
    EXPECT_FALSE(r.readings.value(Quantity::PressureCurrent, 0));
    EXPECT_FALSE(r.readings.at(0)[Quantity::PressureCurrent]);
}

// Cells past the last one read are only counted, but a row with one too many or too few
// there is still none, wherever in the row that cell is.
TEST(Recording, EveryCellIsCountedThoughFewAreRead) {
    const std::string row = csvRow(readingFrom(completeReply(), kAt, 120));
    std::string rows;
    std::size_t changed = 0;
    for (std::size_t at = row.find(','); at != std::string::npos; at = row.find(',', at + 1)) {
        rows += row.substr(0, at) + ",," + row.substr(at + 1) + "\n";  // a cell too many
        rows += row.substr(0, at) + row.substr(at + 1) + "\n";         // two cells made one
        changed += 2;
    }
    std::istringstream in(csvHeader() + "\n" + row + "\n" + rows + row + "\n");
    const Recording r = readRecording(in, 0, {}, kStatisticsQuantities);
    EXPECT_EQ(r.readings.size(), 2u);
    EXPECT_EQ(r.skipped, changed);
}

// The rows of a day share their date and offset, and those of a minute its hour and minute,
// which are read once: every row's time must still come out as the whole time read alone
// would, the first row's too, before any day is known (a date of NUL bytes matched the empty
// one known then, and was read as 1970), and a bad second within a minute known is no time.
TEST(Recording, TimesOfADayReadAsEachAlone) {
    const std::string times[] = {
        std::string(10, '\0') + "T03:05:00", "2026-12-16T02:57:06+01:00", "2026-12-16T02:57:07+01:00", "2026-12-16T02:57:08+02:00", "2026-12-16T24:00:00+02:00",
        "2026-12-16T02:5x:08+02:00", "2026-12-16T02:57:09+02:00", "2026-12-17T00:00:00+02:00", "2026-12-17T00:00:01Z",
        "2026-12-17T00:00:02.5Z",    "2026-12-17T00:00:03",       "2026-12-17T00:00:60+02:00", "2026-12-17T00:00:04+02:0",
        "2026-12-17T00:00:61+02:00", "2026-12-17T00:00:5x+02:00", "2026-12-17T00:00;05+02:00", "2026-12-17T00:01:00+02:00",
        "2026-12-17T00:01:59+02:00", "2026-12-17T01:01:00+02:00", "2026-12-17T01:01:01+02:00", "2026-12-17T01:1x:01+02:00",
    };
    std::string text = "time,dose_rate_uR_h\n";
    std::vector<std::pair<std::int64_t, int>> expected;
    for (const std::string& time : times) {
        text += time + ",27\n";
        if (const auto alone = parseIsoTime(time)) {
            expected.emplace_back(std::chrono::duration_cast<std::chrono::seconds>(alone->first.time_since_epoch()).count(),
                                  alone->second);
        }
    }
    std::istringstream in(text);
    const Recording r = readRecording(in);
    ASSERT_EQ(r.readings.size(), expected.size());
    EXPECT_EQ(r.skipped, std::size(times) - expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(r.readings.seconds(row), expected[row].first) << row;
        EXPECT_EQ(r.readings.utcOffsetMinutes(row), expected[row].second) << row;
    }
}

// A header from a spreadsheet: a byte order mark and quoted names are read by name; a name
// given twice stops the reading, naming it.
TEST(Recording, HeadersWithAByteOrderMarkQuotesOrANameTwice) {
    const std::string row = "27,2026-12-16T02:57:06+01:00,745.2";
    struct Case { const char* what; std::string header; std::string cellsAfter; std::size_t readings; const char* duplicate; };
    const Case cases[] = {
        {"plain", "dose_rate_uR_h,time,pressure\n", "", 1, ""},
        {"byte order mark", "\xEF\xBB\xBF" "dose_rate_uR_h,time,pressure\n", "", 1, ""},
        {"quoted", "\"dose_rate_uR_h\",\"time\",\"pressure\"\n", "", 1, ""},
        {"a name twice", "dose_rate_uR_h,time,dose_rate_uR_h\n", "", 0, "dose_rate_uR_h"},
        // A spreadsheet's empty columns name none, so two of them are no name twice: the header
        // was neither taken nor told of, and the rows were read in our own order.
        {"empty names", "dose_rate_uR_h,time,pressure,,\n", ",,", 1, ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.header + row + c.cellsAfter + "\n");
        const Recording r = readRecording(in);
        EXPECT_EQ(r.readings.size(), c.readings) << c.what;
        EXPECT_EQ(r.duplicateColumn, c.duplicate) << c.what;
        if (r.readings.size() == 1) {
            EXPECT_EQ(r.readings.at(0)[Quantity::DoseRate], 27) << c.what;  // not the pulses of our own order
            EXPECT_EQ(r.readings.at(0)[Quantity::PressureCurrent], 745.2) << c.what;
        }
    }
}

}  // namespace
}  // namespace kestrion
