#include "monitor/recording/row_scanner.h"

namespace kestrion {

#ifdef __SSE2__
namespace {

struct Avx2Blocks {
    [[gnu::target("avx2")]] static std::uint32_t marked(const char* at, char c) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c))));
    }
    [[gnu::target("popcnt")]] static std::size_t ones(std::uint32_t marks) {
        return static_cast<std::size_t>(__builtin_popcount(marks));
    }
};

bool hasAvx2Scan() {
    __builtin_cpu_init();  // may run before the constructor that does it
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
}

}  // namespace

[[gnu::target("avx2,popcnt,bmi")]] RowScan scanRowAvx2(std::string_view text, std::size_t* places, std::size_t wanted) {
    return scanRowWith<Avx2Blocks>(text, places, wanted);
}

const bool kHasAvx2Scan = hasAvx2Scan();
#endif

}  // namespace kestrion
