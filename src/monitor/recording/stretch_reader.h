#pragma once
// The lines of a chunk read in equal stretches on several threads at once and joined in the
// stretches' order, so that the rows come out as if read one after another.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "monitor/recording/helper_thread.h"
#include "monitor/recording/recording_lines.h"

namespace kestrion {

class StretchReader {
public:
    // A text from `sharedFrom` bytes is read in stretches, on this thread and `helpers` more; a
    // shorter one on this thread alone.
    StretchReader(QuantitySet keep, std::size_t sharedFrom, std::size_t longestRow, std::size_t helpers);

    // Reads the lines of `text` into `rows` with `columns`, left as the lines leave them;
    // `meanwhile` runs once on this thread, while the helpers read (without helpers, before).
    LinesRead read(std::string_view text, ColumnMap& columns, RecordedColumns& rows, const std::function<void()>& meanwhile);

private:
    // A stretch of lines and what was read of it.
    struct Stretch {
        std::string_view text;
        ColumnMap columns;     // as they stood at the text's start, then as its lines leave them
        RecordedColumns rows;  // its readings; the first stretch's go straight to the caller's rows
        LinesRead read;
    };
    void readStretches();  // on every thread: claims stretches until none is left

    static constexpr std::size_t kStretchesEach = 4;  // so that a thread finishing early takes another
    const std::size_t sharedFrom_, longestRow_, helperCount_;
    // While a round runs, a stretch belongs to the thread that claimed it through next_ (the
    // first one with the caller's rows); before and after, to the caller's thread alone.
    std::vector<Stretch> stretches_;
    RecordedColumns* firstRows_ = nullptr;
    std::atomic<std::size_t> next_ = 0;
    std::vector<std::unique_ptr<HelperThread>> helpers_;  // last, so that they stop before what they work on goes
};

}  // namespace kestrion
