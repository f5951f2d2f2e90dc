#include "monitor/recording.h"

#include "monitor/csv_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace kestrion {
namespace {

// Far longer than any row of ours: a longer line is skipped unread, so that a file of one
// endless line costs no more memory than this.
constexpr std::size_t kLongestRow = 64 * 1024;
constexpr std::size_t kChunk = 1 << 20;
// Rows reserved at most from the size told (over a year of ten-second readings): a size that
// lies, or a sparse file, must not reserve memory that is not there; beyond it the columns grow.
constexpr std::size_t kMostRowsReserved = std::size_t{4} << 20;
constexpr int kNotOurs = -1;
constexpr int kTimeColumn = -2;

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Digits at text[at, at + count) as a number; -1 when one is not a digit.
int digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A number cell as the monitor writes it: an optional sign, digits and one point; no
// exponent, no "inf" or "nan".
std::optional<double> number(std::string_view cell) {
    std::size_t at = !cell.empty() && (cell[0] == '-' || cell[0] == '+') ? 1 : 0;
    if (at == cell.size() || !(std::isdigit(static_cast<unsigned char>(cell[at])) || cell[at] == '.')) return std::nullopt;
    double value = 0;
    const char* begin = cell.data() + (cell[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, cell.data() + cell.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
    return value;
}

// Which quantity each column holds, from a header line; our own order before any header.
class Columns {
public:
    Columns() {
        map_.push_back(kTimeColumn);
        for (std::size_t q = 0; q < kQuantityCount; ++q) map_.push_back(static_cast<int>(q));
    }
    // A header names the time column; no row of readings holds letters like these.
    static bool isHeader(std::string_view line) {
        for (auto at = line.find("time"); at != std::string_view::npos; at = line.find("time", at + 1)) {
            const bool starts = at == 0 || line[at - 1] == ',';
            const bool ends = at + 4 == line.size() || line[at + 4] == ',';
            if (starts && ends) return true;
        }
        return false;
    }
    void readHeader(std::string_view line) {
        map_.clear();
        for (std::size_t start = 0;;) {
            const auto comma = line.find(',', start);
            const auto name = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
            const auto& all = quantities();
            const auto known = std::find_if(all.begin(), all.end(), [&](const QuantityInfo& q) { return q.key == name; });
            map_.push_back(name == "time" ? kTimeColumn
                                          : known == all.end() ? kNotOurs : static_cast<int>(known - all.begin()));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
    // The row as a reading; false when it is none.
    bool read(std::string_view line, Reading& reading) const {
        reading.values = {};
        bool timed = false;
        std::size_t column = 0;
        for (std::size_t start = 0;; ++column) {
            const auto comma = line.find(',', start);
            const auto cell = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
            if (column >= map_.size()) return false;
            const int role = map_[column];
            if (role == kTimeColumn) {
                const auto time = parseIsoTime(cell);
                if (!time) return false;
                reading.time = time->first;
                reading.utcOffsetMinutes = time->second;
                timed = true;
            } else if (role != kNotOurs && !cell.empty()) {
                const auto value = number(cell);
                if (!value || !RecordedColumns::fits(static_cast<Quantity>(role), *value)) return false;
                reading.values[static_cast<std::size_t>(role)] = value;
            }
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return timed && column + 1 == map_.size();
    }

private:
    std::vector<int> map_;
};

}  // namespace

std::optional<std::pair<std::chrono::system_clock::time_point, int>> parseIsoTime(std::string_view text) {
    // 2026-12-16T02:57:06+01:00
    if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || (text[19] != '+' && text[19] != '-') || text[22] != ':') {
        return std::nullopt;
    }
    const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2), h = digits(text, 11, 2),
              mi = digits(text, 14, 2), s = digits(text, 17, 2), oh = digits(text, 20, 2), om = digits(text, 23, 2);
    // The clock's nanoseconds reach to 2262; no recording of ours is dated outside these years.
    if (y < 1970 || y > 2200 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60 ||
        oh < 0 || oh > 23 || om < 0 || om > 59) {
        return std::nullopt;
    }
    const int offset = (text[19] == '-' ? -1 : 1) * (oh * 60 + om);
    const long long seconds = daysFromCivil(y, mo, d) * 86400LL + h * 3600 + mi * 60 + s - offset * 60LL;
    return std::pair{std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), offset};
}

std::optional<Reading> readingFromCsvRow(std::string_view row) {
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    Reading reading;
    if (Columns::isHeader(row) || !Columns().read(row, reading)) return std::nullopt;
    return reading;
}

Recording readRecording(std::istream& in, std::uint64_t totalBytes, const std::function<bool(double)>& progress) {
    Recording recording;
    Columns columns;
    Reading reading;
    const auto line = [&](std::string_view text) {
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (text.empty()) return;
        if (Columns::isHeader(text)) {
            columns.readHeader(text);
        } else if (columns.read(text, reading)) {
            recording.readings.append(reading);
        } else {
            ++recording.skipped;
        }
    };

    std::vector<char> buffer(kChunk + kLongestRow);
    std::size_t kept = 0;  // the start of a line carried over from the chunk before
    std::uint64_t done = 0;
    bool skippingLongLine = false;
    bool sized = totalBytes == 0;
    while (in) {
        in.read(buffer.data() + kept, static_cast<std::streamsize>(kChunk));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        done += got;
        const char* begin = buffer.data();
        const char* const end = buffer.data() + kept + got;
        for (const char* newline; (newline = static_cast<const char*>(std::memchr(begin, '\n', end - begin)));
             begin = newline + 1) {
            if (skippingLongLine) skippingLongLine = false;
            else line({begin, static_cast<std::size_t>(newline - begin)});
        }
        kept = static_cast<std::size_t>(end - begin);
        if (skippingLongLine || kept > kLongestRow) {  // no end of line within the longest row
            if (!skippingLongLine) ++recording.skipped;
            skippingLongLine = true;
            kept = 0;
        } else {
            std::memmove(buffer.data(), begin, kept);
        }
        if (!sized && done >= kChunk) {
            // Sized once from the first megabyte, so the columns never grow by copying.
            const double rows = static_cast<double>(totalBytes) * 1.02 * static_cast<double>(recording.readings.size()) / done;
            recording.readings.reserve(static_cast<std::size_t>(std::min(rows, static_cast<double>(kMostRowsReserved))) + 1024);
            sized = true;
        }
        if (progress && !progress(totalBytes ? std::min(1.0, static_cast<double>(done) / totalBytes) : 0.0)) {
            recording.cancelled = true;
            return recording;
        }
    }
    if (kept > 0 && !skippingLongLine) line({buffer.data(), kept});  // the last line, without its end
    return recording;
}

std::size_t writeRecording(const RecordedColumns& readings, std::size_t from, std::size_t to,
                           const std::function<void(std::string_view line)>& write) {
    write(csvHeader() + '\n');
    std::size_t written = 0;
    for (std::size_t row = from; row < to; ++row) {
        const Reading reading = readings.at(row);
        if (std::none_of(reading.values.begin(), reading.values.end(), [](const auto& v) { return v.has_value(); })) continue;
        write(csvRow(reading) + '\n');
        ++written;
    }
    return written;
}

}  // namespace kestrion
