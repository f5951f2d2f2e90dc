#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kestrion {

// A row as one pass over its bytes finds it: where its line ends and how many commas it holds.
struct RowScan {
    std::size_t length;  // up to its '\n', or the whole text
    std::size_t commas;
};

// The line at the start of `text`, and its commas, many bytes at a time (thirty-two with SSE2,
// sixteen elsewhere, one at a time on a big-endian machine): the places of the first `wanted`
// commas are written, and all are counted, since every row is counted whole though few of its
// cells are read. Inline: it runs for every row.
inline RowScan scanRow(std::string_view text, std::size_t* places, std::size_t wanted) {
    std::size_t count = 0;
    std::size_t at = 0;
#ifdef __SSE2__
    // A bit for each of the 32 bytes from `at` that is `c`.
    const auto marked = [&](char c) {
        const __m128i wantedByte = _mm_set1_epi8(c);
        const auto half = [&](std::size_t from) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
            return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wantedByte)));
        };
        return half(at) | half(at + 16) << 16;
    };
    const auto take = [&](std::uint32_t marks) {
        for (; marks != 0 && count < wanted; marks &= marks - 1) {
            places[count++] = at + static_cast<std::size_t>(std::countr_zero(marks));
        }
        // The rest by halves: std::popcount is a call into libgcc where POPCNT is not assumed.
        marks -= (marks >> 1) & 0x55555555;
        marks = (marks & 0x33333333) + ((marks >> 2) & 0x33333333);
        count += static_cast<std::size_t>((((marks + (marks >> 4)) & 0x0F0F0F0F) * 0x01010101) >> 24);
    };
    for (; at + 32 <= text.size(); at += 32) {
        const std::uint32_t commas = marked(','), ends = marked('\n');
        if (ends != 0) {  // the commas before the line's end
            const auto end = static_cast<std::size_t>(std::countr_zero(ends));
            take(commas & ((std::uint32_t{1} << end) - 1));
            return {at + end, count};
        }
        take(commas);
    }
#else
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes from `from`, the top bit of each set where it is a comma.
        const auto take = [&](std::uint64_t marks, std::size_t from) {
            for (; marks != 0 && count < wanted; marks &= marks - 1) {
                places[count++] = from + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
            }
            constexpr std::uint64_t kOnes = 0x0101010101010101;
            count += static_cast<std::size_t>(((marks >> 7) * kOnes) >> 56);  // the rest, summed in the top byte
        };
        using Bytes = std::uint8_t __attribute__((vector_size(16)));
        for (; at + 16 <= text.size(); at += 16) {
            Bytes bytes;
            std::memcpy(&bytes, text.data() + at, 16);
            const Bytes commas = reinterpret_cast<Bytes>(bytes == ',') & 0x80;
            const Bytes ends = reinterpret_cast<Bytes>(bytes == '\n') & 0x80;
            std::uint64_t commaWords[2], endWords[2];
            std::memcpy(commaWords, &commas, 16);
            std::memcpy(endWords, &ends, 16);
            for (std::size_t half = 0; half < 2; ++half) {
                if (endWords[half] != 0) {  // the commas before the line's end
                    const auto end = static_cast<std::size_t>(std::countr_zero(endWords[half])) / 8;
                    take(end == 0 ? 0 : commaWords[half] & (~std::uint64_t{0} >> (64 - 8 * end)), at + 8 * half);
                    return {at + 8 * half + end, count};
                }
                take(commaWords[half], at + 8 * half);
            }
        }
    }
#endif
    for (; at < text.size() && text[at] != '\n'; ++at) {
        if (text[at] != ',') continue;
        if (count < wanted) places[count] = at;
        ++count;
    }
    return {at, count};
}

}  // namespace kestrion
