#include "monitor/recording/column_allocator.h"

#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace kestrion {
namespace {

#ifdef __linux__
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t mappedLength(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
#endif

}  // namespace

void* allocateColumn(std::size_t bytes) {
#ifdef __linux__
    if (bytes > kHugePage) {
        const std::size_t length = mappedLength(bytes);
        void* memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        // The last 2 MiB keep small pages: a column's end is its room to grow, and a huge page
        // there would make all of that room resident while little of it is used.
        ::madvise(memory, length - kHugePage, MADV_HUGEPAGE);  // a hint: where refused, small pages
        return memory;
    }
#endif
    return ::operator new(bytes);
}

void freeColumn(void* memory, [[maybe_unused]] std::size_t bytes) {
#ifdef __linux__
    if (bytes > kHugePage) {
        ::munmap(memory, mappedLength(bytes));
        return;
    }
#endif
    ::operator delete(memory);
}

}  // namespace kestrion
