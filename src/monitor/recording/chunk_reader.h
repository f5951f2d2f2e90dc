#pragma once
// A stream read a chunk at a time into two buffers, so that the next chunk is read while the
// lines of this one are parsed. The first chunk is a sixteenth of the others, and each after it
// twice the one before, up to theirs: the lines of a whole one would have waited for its
// reading on one thread alone. Each chunk handed out ends at a line's end; a line longer than
// a row can be is passed over unread and counted, so that a file of one endless line costs
// no more memory than that.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string_view>

#include "monitor/recording/column_allocator.h"

namespace kestrion {

class ChunkReader {
public:
    static constexpr std::size_t kFirstShare = 16;  // of a chunk, read first
    ChunkReader(std::istream& in, std::size_t chunk, std::size_t longestRow);

    // The whole lines of the chunk read last, or at the stream's end its last line without
    // its end; none once all is handed out. Valid until the next call.
    std::optional<std::string_view> lines();
    // Reads the chunk after the lines handed out, into the other buffer: once after each
    // lines(), while they are parsed.
    void readNext();

    std::uint64_t bytesRead() const { return bytesRead_; }
    std::size_t longLines() const { return longLines_; }  // passed over, up to the lines handed out

private:
    char* buffer(int which) { return buffers_.data() + static_cast<std::size_t>(which) * (chunk_ + longestRow_); }

    std::istream& in_;
    const std::size_t chunk_, longestRow_;
    std::size_t next_;  // the bytes readNext() reads
    // Both buffers in one column, so that they lie on 2 MiB pages: 4 KiB ones cost more to
    // touch first than a short recording takes to read.
    Column<char> buffers_;
    int filling_ = 0;       // the buffer readNext() fills, after what was carried to its start
    std::size_t kept_ = 0;  // the start of a line carried there
    std::size_t got_ = 0;   // bytes the last readNext() read
    bool skipping_ = false;  // through a line too long to be a row
    bool ended_ = false;
    std::uint64_t bytesRead_ = 0;
    std::size_t longLines_ = 0;
    std::size_t longLinePassed_ = 0;  // after the lines handed out last
};

}  // namespace kestrion
