#pragma once
// The lines of a chunk read in equal stretches on two threads at once and joined in the
// stretches' order, so that the rows come out as if read one after another.
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "monitor/helper_thread.h"
#include "monitor/recording_lines.h"

namespace kestrion {

class StretchReader {
public:
    // A text from `sharedFrom` bytes is read in stretches; a shorter one on this thread alone.
    StretchReader(QuantitySet keep, std::size_t sharedFrom, std::size_t longestRow);

    // Reads the lines of `text` into `rows` with `columns`, left as the lines leave them;
    // `meanwhile` runs once on this thread, while the helper reads (with one core, before).
    LinesRead read(std::string_view text, ColumnMap& columns, RecordedColumns& rows, const std::function<void()>& meanwhile);

private:
    // A stretch of lines and what was read of it.
    struct Stretch {
        std::string_view text;
        ColumnMap columns;     // as they stood at the text's start, then as its lines leave them
        RecordedColumns rows;  // its readings; the first stretch's go straight to the caller's rows
        LinesRead read;
    };
    void readStretches();  // on both threads: claims stretches until none is left

    static constexpr std::size_t kStretches = 4;  // several a thread, so that one finishing early takes another
    const std::size_t sharedFrom_, longestRow_;
    // While a round runs, a stretch belongs to the thread that claimed it through next_ (the
    // first one with the caller's rows); before and after, to the caller's thread alone.
    std::vector<Stretch> stretches_;
    RecordedColumns* firstRows_ = nullptr;
    std::atomic<std::size_t> next_ = 0;
    std::optional<HelperThread> helper_;  // last, so that it stops before what it works on goes
};

}  // namespace kestrion
