#include "monitor/recording.h"

#include "monitor/column_allocator.h"
#include "monitor/csv_format.h"
#include "monitor/helper_thread.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace kestrion {
namespace {

// Far longer than any row of ours: a longer line is skipped unread, so that a file of one
// endless line costs no more memory than this.
constexpr std::size_t kLongestRow = 64 * 1024;
constexpr std::size_t kChunk = 1 << 20;
// Stretches of lines from this long are read in two parts at once, on two cores.
constexpr std::size_t kSharedFrom = 256 * 1024;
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

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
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
    // Most cells are a few digits: up to 15 of them are read exactly as from_chars would
    // (an integer below 2^53 divided by an exact power of ten is correctly rounded).
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* at = cell.data();
    const char* const end = at + cell.size();
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) ++at;
    std::uint64_t whole = 0;
    int digitCount = 0, decimals = 0;
    bool point = false;
    for (; at != end && digitCount <= 15; ++at) {
        if (*at >= '0' && *at <= '9') {
            whole = whole * 10 + static_cast<unsigned>(*at - '0');
            ++digitCount;
            decimals += point;
        } else if (*at == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digitCount == 0) return std::nullopt;
    if (digitCount <= 15) {
        const double value = decimals == 0 ? static_cast<double>(whole) : static_cast<double>(whole) / kTens[decimals];
        return negative ? -value : value;
    }
    double value = 0;
    const char* begin = cell.data() + (cell[0] == '+' ? 1 : 0);
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (stop != end) return std::nullopt;
    // Out of range with no whole part: a digit after hundreds of zeros, nearest to zero.
    if (error == std::errc::result_out_of_range) {
        const auto whole = std::string_view(begin, static_cast<std::size_t>(end - begin)).substr(negative ? 1 : 0);
        return whole.substr(0, whole.find('.')).find_first_not_of('0') == std::string_view::npos ? std::optional(0.0)
                                                                                                : std::nullopt;
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

// Where the commas of a line are, sixteen bytes at a time (a byte at a time on a big-endian
// machine): the places of the first `wanted` are written, and all are counted. Every row is
// counted whole, though few of its cells are read.
std::size_t findCommas(std::string_view text, std::size_t* places, std::size_t wanted) {
    std::size_t count = 0;
    // Eight bytes from `at`, the top bit of each set where it is a comma.
    const auto take = [&](std::uint64_t marks, std::size_t at) {
        for (; marks != 0 && count < wanted; marks &= marks - 1) {
            places[count++] = at + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
        }
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        count += static_cast<std::size_t>(((marks >> 7) * kOnes) >> 56);  // the rest, summed in the top byte
    };
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        using Bytes = std::uint8_t __attribute__((vector_size(16)));
        for (; at + 16 <= text.size(); at += 16) {
            Bytes bytes;
            std::memcpy(&bytes, text.data() + at, 16);
            const Bytes marks = reinterpret_cast<Bytes>(bytes == ',') & 0x80;
            std::uint64_t words[2];
            std::memcpy(words, &marks, 16);
            take(words[0], at);
            take(words[1], at + 8);
        }
        // Eight more where they are there, each byte's top bit kept where the byte is a comma.
        if (at + 8 <= text.size()) {
            constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, 8);
            word ^= 0x2C2C2C2C2C2C2C2C;  // a comma becomes a zero byte
            take(~(((word & kLow7) + kLow7) | word | kLow7), at);
            at += 8;
        }
    }
    for (; at < text.size(); ++at) {
        if (text[at] != ',') continue;
        if (count < wanted) places[count] = at;
        ++count;
    }
    return count;
}

// The names of a header's columns, each without quotes around it.
std::vector<std::string_view> namesOf(std::string_view line) {
    std::vector<std::string_view> names;
    for (std::size_t start = 0;;) {
        const auto comma = line.find(',', start);
        auto name = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        names.push_back(name);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return names;
}

// The time cells of a recording: the rows of a day share the date and the offset, so those
// are read once, and of each row only its time of day.
class TimeCells {
public:
    std::optional<std::pair<std::int64_t, int>> read(std::string_view cell) {
        if (cell.size() == 19 + zone_.size() && std::memcmp(cell.data(), date_.data(), date_.size()) == 0 &&
            cell[10] == 'T' && cell[13] == ':' && cell[16] == ':' && cell.substr(19) == zone_) {
            const int h = digits(cell, 11, 2), m = digits(cell, 14, 2), s = digits(cell, 17, 2);
            if (h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 60) {
                return std::pair{dayStart_ + h * 3600 + m * 60 + s, offset_};
            }
            return std::nullopt;
        }
        const auto time = parseIsoTime(cell);
        if (!time) return std::nullopt;
        const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(time->first.time_since_epoch()).count();
        // A time without an offset is local, and only a full reading knows that day's offset.
        if (cell.size() > 19 && cell[19] != '.') {
            std::memcpy(date_.data(), cell.data(), date_.size());
            zone_.assign(cell.substr(19));
            dayStart_ = seconds - (digits(cell, 11, 2) * 3600 + digits(cell, 14, 2) * 60 + digits(cell, 17, 2));
            offset_ = time->second;
        }
        return std::pair{seconds, time->second};
    }

private:
    std::array<char, 10> date_{};  // "2026-12-16", once a time with an offset was read
    std::string zone_;
    std::int64_t dayStart_ = 0;
    int offset_ = 0;
};

// Which quantity each column holds, from a header line; our own order before any header.
// Cells of quantities not kept are passed over unread, but a row must still have every cell.
class Columns {
public:
    explicit Columns(QuantitySet keep) : keep_(keep) {
        for (std::size_t q = 0; q < kQuantityCount; ++q) {
            if (keep_[q]) keptList_.push_back(q);
        }
        map_.push_back(kTimeColumn);
        for (std::size_t q = 0; q < kQuantityCount; ++q) map_.push_back(static_cast<int>(q));
        findCellsRead();
    }
    // A header names the time column (quoted or not); no row of readings holds letters like these.
    static bool isHeader(std::string_view line) {
        if (line.find("time") == std::string_view::npos) return false;
        const auto names = namesOf(line);
        return std::find(names.begin(), names.end(), "time") != names.end();
    }
    // Reads the columns' names; a name that stands twice is returned, and the header is not taken.
    std::string_view readHeader(std::string_view line) {
        const auto names = namesOf(line);
        for (auto name = names.begin(); name != names.end(); ++name) {
            if (std::find(names.begin(), name, *name) != name) return *name;
        }
        map_.clear();
        for (const auto name : names) {
            const auto& all = quantities();
            const auto known = std::find_if(all.begin(), all.end(), [&](const QuantityInfo& q) { return q.key == name; });
            map_.push_back(name == "time" ? kTimeColumn
                                          : known == all.end() ? kNotOurs : static_cast<int>(known - all.begin()));
        }
        findCellsRead();
        return {};
    }
    // Whether rows read the same with both.
    bool readsAlike(const Columns& other) const { return map_ == other.map_; }
    // The row as a reading; false when it is none. Cells that are no value are counted.
    bool read(std::string_view line, Reading& reading, std::size_t& badCells) {
        const std::size_t cells = map_.size();
        std::size_t* const commas = commas_.data() + kGuard;
        if (findCommas(line, commas, commas_.size() - 2 * kGuard) + 1 != cells) return false;
        for (const auto q : keptList_) reading.values[q].reset();
        bool timed = false;
        for (const auto& [column, role] : cellsRead_) {
            const std::size_t start = column == 0 ? 0 : commas[column - 1] + 1;
            const std::size_t end = column + 1 < cells ? commas[column] : line.size();
            const std::string_view cell(line.data() + start, end - start);
            if (role == kTimeColumn) {
                const auto time = times_.read(cell);
                if (!time) return false;
                reading.time = std::chrono::system_clock::time_point(std::chrono::seconds(time->first));
                reading.utcOffsetMinutes = time->second;
                timed = true;
            } else if (!cell.empty()) {
                // A cell that is no value of its column is a missing value, as an empty one is:
                // so a row reads alike whichever of its cells a reader reads (stats reads few).
                const auto value = number(cell);
                if (!value || !RecordedColumns::fits(static_cast<Quantity>(role), *value)) {
                    ++badCells;
                    continue;
                }
                // The double alone: the optional copied whole is read back over two stores, which stalls.
                reading.values[static_cast<std::size_t>(role)] = *value;
            }
        }
        return timed;
    }

private:
    // The cells read: the time and the quantities kept, with the commas up to the last of them.
    void findCellsRead() {
        cellsRead_.clear();
        for (std::size_t column = 0; column < map_.size(); ++column) {
            const int role = map_[column];
            if (role == kTimeColumn || (role != kNotOurs && keep_[role])) cellsRead_.push_back({column, role});
        }
        commas_.resize((cellsRead_.empty() ? 0 : cellsRead_.back().first + 1) + 2 * kGuard);
    }

    QuantitySet keep_;
    std::vector<std::size_t> keptList_;
    std::vector<int> map_;
    std::vector<std::pair<std::size_t, int>> cellsRead_;  // column and role
    // The places of the commas up to the end of the last cell read, written for every row. The
    // parts of a long stretch are read at once, each with its own columns: a cache line shared
    // by their places would pass between the cores on every row, so a line's room lies around.
    static constexpr std::size_t kGuard = 64 / sizeof(std::size_t);
    std::vector<std::size_t> commas_;
    TimeCells times_;
};

// What a stretch of lines held besides its readings.
struct LinesRead {
    std::size_t skipped = 0;      // lines that are no reading
    std::size_t badCells = 0;     // in the readings
    bool header = false;          // one that changed the columns of the lines after it
    std::string duplicateColumn;  // a header naming a column twice: the reading stopped there
};

// Reads lines, each ended by '\n' but perhaps the last, appending their readings to `rows`.
LinesRead readLines(std::string_view text, Columns& columns, RecordedColumns& rows) {
    LinesRead read;
    Reading reading;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        auto line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a byte order mark, from a spreadsheet
        if (line.empty()) continue;
        // A header is never a reading (its time cell is a name), so rows are asked first.
        std::size_t badCells = 0;
        if (columns.read(line, reading, badCells)) {
            read.badCells += badCells;
            rows.append(reading);
        } else if (Columns::isHeader(line)) {
            const Columns before = columns;
            read.duplicateColumn = columns.readHeader(line);
            read.header |= !columns.readsAlike(before);
            if (!read.duplicateColumn.empty()) break;
        } else {
            ++read.skipped;
        }
    }
    return read;
}

}  // namespace

std::optional<std::pair<std::chrono::system_clock::time_point, int>> parseIsoTime(std::string_view text) {
    // 2026-12-16T02:57:06, then fractions of a second, and +01:00, Z or nothing (local time)
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2), h = digits(text, 11, 2),
              mi = digits(text, 14, 2), s = digits(text, 17, 2);
    // The clock's nanoseconds reach to 2262; no recording of ours is dated outside these years.
    if (y < 1970 || y > 2200 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 60) {
        return std::nullopt;
    }
    std::string_view zone = text.substr(19);
    if (!zone.empty() && zone[0] == '.') {  // fractions of a second: the columns keep whole ones
        std::size_t end = 1;
        while (end < zone.size() && std::isdigit(static_cast<unsigned char>(zone[end]))) ++end;
        if (end == 1) return std::nullopt;
        zone.remove_prefix(end);
    }
    const long long fields = daysFromCivil(y, mo, d) * 86400LL + h * 3600 + mi * 60 + s;
    int offset = 0;
    if (zone.empty()) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        tm.tm_isdst = -1;
        const std::time_t local = std::mktime(&tm);
        if (local == static_cast<std::time_t>(-1)) return std::nullopt;
        offset = static_cast<int>((fields - static_cast<long long>(local)) / 60);
    } else if (zone != "Z") {
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
        const int oh = digits(zone, 1, 2), om = digits(zone, 4, 2);
        if (oh < 0 || oh > 23 || om < 0 || om > 59) return std::nullopt;
        offset = (zone[0] == '-' ? -1 : 1) * (oh * 60 + om);
    }
    const long long seconds = fields - offset * 60LL;
    return std::pair{std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), offset};
}

std::optional<Reading> readingFromCsvRow(std::string_view row) {
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    Reading reading;
    std::size_t badCells = 0;
    if (Columns::isHeader(row) || !Columns(kAllQuantities).read(row, reading, badCells)) return std::nullopt;
    return reading;
}

Recording readRecording(std::istream& in, std::uint64_t totalBytes, const std::function<bool(double)>& progress,
                        QuantitySet keep) {
    Recording recording;
    recording.readings = RecordedColumns(keep);
    Columns columns(keep);
    const auto tell = [&](const LinesRead& read) {
        recording.skipped += read.skipped;
        recording.badCells += read.badCells;
        if (!read.duplicateColumn.empty()) recording.duplicateColumn = read.duplicateColumn;
    };
    // The next chunk is read into one buffer while the lines of the other are parsed. Both
    // are one column, so that they lie on 2 MiB pages: 4 KiB ones cost more to touch first
    // than a short recording takes to read.
    constexpr std::size_t kBuffer = kChunk + kLongestRow;
    Column<char> buffers(2 * kBuffer);
    // A long stretch of lines is read in two parts at once: the first three fifths on a
    // helper thread, straight into the recording, and the rest here, with the columns as they
    // stand at the stretch's start, into rows of its own. Where the first part holds a header,
    // the last is read again after it. The last part's rows wait in `pending` until the
    // helper adds them, as the first thing of its next part: so no core waits for that copy.
    // This thread takes the smaller part, as it also reads the next chunk.
    Columns lastColumns(keep);
    RecordedColumns lastRows(keep), pending(keep);
    LinesRead first;
    std::optional<HelperThread> helper;  // last, so that it stops before what it works on goes
    const auto addPending = [&] {
        recording.readings.append(pending);
        pending.clear();
    };
    // Reads the lines of `text`, calling `meanwhile` while the helper thread works.
    const auto readWhole = [&](std::string_view text, const std::function<void()>& meanwhile) {
        const std::size_t split = text.size() >= kSharedFrom ? text.find('\n', text.size() / 5 * 3) + 1 : 0;
        if (split == 0 || split >= text.size()) {
            meanwhile();
            addPending();
            return tell(readLines(text, columns, recording.readings));
        }
        if (!helper) helper.emplace();
        lastColumns = columns;
        lastRows.clear();
        helper->start([&] {
            addPending();
            first = readLines(text.substr(0, split), columns, recording.readings);
        });
        meanwhile();
        const LinesRead last = readLines(text.substr(split), lastColumns, lastRows);
        helper->wait();
        tell(first);
        if (!first.duplicateColumn.empty()) return;
        if (first.header) return tell(readLines(text.substr(split), columns, recording.readings));
        std::swap(pending, lastRows);
        std::swap(columns, lastColumns);
        tell(last);
    };

    std::size_t kept = 0;  // the start of a line carried over from the chunk before
    // Reads the next chunk after what was carried over to the buffer's start.
    const auto fill = [&](char* buffer) {
        in.read(buffer + kept, static_cast<std::streamsize>(kChunk));
        return static_cast<std::size_t>(in.gcount());
    };
    std::size_t current = 0;
    std::uint64_t done = 0;  // bytes whose lines were read
    bool skippingLongLine = false;
    bool sized = totalBytes == 0;
    for (std::size_t got = fill(buffers.data()); got > 0;) {
        done += got;
        char* const next = buffers.data() + (1 - current) * kBuffer;
        std::string_view text(buffers.data() + current * kBuffer, kept + got);
        if (skippingLongLine) {  // the rest of a line too long to be a row
            const auto end = text.find('\n');
            skippingLongLine = end == std::string_view::npos;
            text.remove_prefix(skippingLongLine ? text.size() : end + 1);
        }
        const auto lastEnd = text.rfind('\n');
        const std::size_t whole = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
        const std::string_view rest = text.substr(whole);
        if (rest.size() > kLongestRow) {  // no end of line within the longest row
            ++recording.skipped;
            skippingLongLine = true;
            kept = 0;
        } else {
            std::memcpy(next, rest.data(), rest.size());
            kept = rest.size();
        }
        readWhole(text.substr(0, whole), [&] { got = fill(next); });
        current = 1 - current;
        if (!sized && done >= kChunk) {
            // Sized once from the first megabyte, so the columns never grow by copying.
            const double rows = static_cast<double>(totalBytes) * 1.02 *
                                static_cast<double>(recording.readings.size() + pending.size()) / done;
            recording.readings.reserve(static_cast<std::size_t>(std::min(rows, static_cast<double>(kMostRowsReserved))) + 1024);
            sized = true;
        }
        if (!recording.duplicateColumn.empty()) {  // nothing after it is read
            addPending();
            return recording;
        }
        if (progress && !progress(totalBytes ? std::min(1.0, static_cast<double>(done) / totalBytes) : 0.0)) {
            recording.cancelled = true;
            addPending();
            return recording;
        }
    }
    if (kept > 0 && !skippingLongLine) readWhole({buffers.data() + current * kBuffer, kept}, [] {});  // the last line, without its end
    addPending();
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
