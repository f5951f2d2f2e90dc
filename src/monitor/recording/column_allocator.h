#pragma once
// Memory for the columns of a long recording. On Linux a large column is mapped with 2 MiB
// pages: on a virtual machine that shadows page tables, the first touch of each 4 KiB page
// costs microseconds, so a year of readings spent more time in those faults than in reading.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace kestrion {

void* allocateColumn(std::size_t bytes);
void freeColumn(void* memory, std::size_t bytes);

template <typename T>
struct ColumnAllocator {
    using value_type = T;
    ColumnAllocator() = default;
    template <typename U>
    ColumnAllocator(const ColumnAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateColumn(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) { freeColumn(memory, n * sizeof(T)); }
    // A column sized up front is left unset, as new T[n] is: a reader's buffers are written
    // before they are read, and zeroing them took as long as reading a short recording.
    template <typename U>
    void construct(U* at) {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const ColumnAllocator<U>&) const { return true; }
};

template <typename T>
using Column = std::vector<T, ColumnAllocator<T>>;

}  // namespace kestrion
