#include "monitor/recording/chunk_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kestrion {

ChunkReader::ChunkReader(std::istream& in, std::size_t chunk, std::size_t longestRow)
    : in_(in),
      chunk_(chunk),
      longestRow_(longestRow),
      next_(std::max<std::size_t>(chunk / kFirstShare, 1)),
      buffers_(2 * (chunk + longestRow)) {}

void ChunkReader::readNext() {
    in_.read(buffer(filling_) + kept_, static_cast<std::streamsize>(next_));
    next_ = std::min(chunk_, 2 * next_);
    got_ = static_cast<std::size_t>(in_.gcount());
}

std::optional<std::string_view> ChunkReader::lines() {
    // A long line is passed over once the lines before it were handed out: after a stop it
    // is not counted.
    longLines_ += std::exchange(longLinePassed_, 0);
    const int current = filling_;
    if (got_ == 0) {  // the stream's end: what was carried is its last line
        if (ended_ || kept_ == 0 || skipping_) return std::nullopt;
        ended_ = true;
        return std::string_view(buffer(current), kept_);
    }
    bytesRead_ += got_;
    std::string_view text(buffer(current), kept_ + got_);
    got_ = 0;
    if (skipping_) {  // the rest of a line too long to be a row
        const auto end = text.find('\n');
        skipping_ = end == std::string_view::npos;
        text.remove_prefix(skipping_ ? text.size() : end + 1);
    }
    const auto lastEnd = text.rfind('\n');
    const std::size_t whole = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
    const std::string_view rest = text.substr(whole);
    filling_ = 1 - current;
    if (rest.size() > longestRow_) {  // no end of line within the longest row
        longLinePassed_ = 1;
        skipping_ = true;
        kept_ = 0;
    } else {
        std::memcpy(buffer(filling_), rest.data(), rest.size());
        kept_ = rest.size();
    }
    return text.substr(0, whole);
}

}  // namespace kestrion
