#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace kestrion {

// A row as one pass over its bytes finds it: where its line ends and how many commas it holds.
struct RowScan {
    std::size_t length;  // up to its '\n', or the whole text
    std::size_t commas;
};

// The rest of a line from `at`, one byte at a time, `count` commas found before it.
inline RowScan scanBytes(std::string_view text, std::size_t at, std::size_t count, std::size_t* places, std::size_t wanted) {
    for (; at < text.size() && text[at] != '\n'; ++at) {
        if (text[at] != ',') continue;
        if (count < wanted) places[count] = at;
        ++count;
    }
    return {at, count};
}

// The line at the start of `text` and its commas, thirty-two bytes at a time as `Blocks` marks
// them: the places of the first `wanted` commas are written, and all are counted, since every
// row is counted whole though few of its cells are read. Always inline, and so its lambda: a
// function built for any processor takes no call of one built for AVX2 into itself.
template <typename Blocks>
[[gnu::always_inline]] inline RowScan scanRowWith(std::string_view text, std::size_t* places, std::size_t wanted) {
    std::size_t count = 0;
    std::size_t at = 0;
    const auto take = [&](std::uint32_t marks) __attribute__((always_inline)) {
        for (; marks != 0 && count < wanted; marks &= marks - 1) {
            places[count++] = at + static_cast<std::size_t>(std::countr_zero(marks));
        }
        count += Blocks::ones(marks);
    };
    for (; at + 32 <= text.size(); at += 32) {
        const std::uint32_t commas = Blocks::marked(text.data() + at, ','), ends = Blocks::marked(text.data() + at, '\n');
        if (ends != 0) {  // the commas before the line's end
            const auto end = static_cast<std::size_t>(std::countr_zero(ends));
            take(commas & ((std::uint32_t{1} << end) - 1));
            return {at + end, count};
        }
        take(commas);
    }
    return scanBytes(text, at, count, places, wanted);
}

#ifdef __SSE2__
// Two compares of sixteen bytes; the marks counted by halves, as std::popcount is a call into
// libgcc where POPCNT is not assumed.
struct Sse2Blocks {
    static std::uint32_t marked(const char* at, char c) {
        const __m128i wanted = _mm_set1_epi8(c);
        const auto half = [&](const char* from) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        };
        return half(at) | half(at + 16) << 16;
    }
    static std::size_t ones(std::uint32_t marks) {
        marks -= (marks >> 1) & 0x55555555;
        marks = (marks & 0x33333333) + ((marks >> 2) & 0x33333333);
        return static_cast<std::size_t>((((marks + (marks >> 4)) & 0x0F0F0F0F) * 0x01010101) >> 24);
    }
};

// With AVX2's one compare of 32 bytes and the POPCNT instruction, built for them alone, and
// whether this processor has them: rows are read a tenth faster.
RowScan scanRowAvx2(std::string_view text, std::size_t* places, std::size_t wanted);
extern const bool kHasAvx2Scan;
#endif

// The line at the start of `text` and its commas, as scanRowWith() finds them, by the widest
// compares at hand (sixteen bytes without SSE2, one at a time on a big-endian machine).
// Inline: it runs for every row.
inline RowScan scanRow(std::string_view text, std::size_t* places, std::size_t wanted) {
#ifdef __SSE2__
    if (kHasAvx2Scan) return scanRowAvx2(text, places, wanted);
    return scanRowWith<Sse2Blocks>(text, places, wanted);
#else
    std::size_t count = 0;
    std::size_t at = 0;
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
    return scanBytes(text, at, count, places, wanted);
#endif
}

}  // namespace kestrion
