#pragma once
// The lines of a chunk read in equal stretches on several threads at once and joined in the
// stretches' order, so that the rows come out as if read one after another. The caller reads
// from the first stretch on, straight into its rows; the helpers from the last one back, each
// stretch into rows of its own that are then appended: so the fewer the helpers get done (no
// core for them, or none at all), the less is copied.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
        ColumnMap columns;     // of a helper's: as they stood at the text's start, then as its lines leave them
        RecordedColumns rows;  // a helper's readings
        LinesRead read;
    };
    // The next stretch from the front (the caller's) or from the back (a helper's); none once
    // the two meet.
    std::optional<std::size_t> claim(bool front);
    void readFromTheBack();  // on a helper

    static constexpr std::size_t kStretchesEach = 4;  // so that a thread finishing early takes another
    const std::size_t sharedFrom_, longestRow_, helperCount_;
    // While a round runs, a stretch belongs to the thread that claimed it; before and after, to
    // the caller's thread alone.
    std::vector<Stretch> stretches_;
    // The first stretch unclaimed in the upper half, one past the last in the lower.
    std::atomic<std::uint64_t> unclaimed_ = 0;
    std::vector<std::unique_ptr<HelperThread>> helpers_;  // last, so that they stop before what they work on goes
};

}  // namespace kestrion
