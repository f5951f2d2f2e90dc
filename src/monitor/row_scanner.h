#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kestrion {

// Where the commas of a line are, sixteen bytes at a time (a byte at a time on a big-endian
// machine): the places of the first `wanted` are written, and all are counted. Every row is
// counted whole, though few of its cells are read. Inline: it runs for every row.
inline std::size_t findCommas(std::string_view text, std::size_t* places, std::size_t wanted) {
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


}  // namespace kestrion
