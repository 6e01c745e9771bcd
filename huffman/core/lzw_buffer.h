#pragma once
// Large output buffers of the LZW coder.
//
// The coder's outputs are tens of megabytes for large files. Reserving their room once, and
// asking the system to back it with large pages, saves most of the cost of first touching
// fresh memory page by page, which otherwise rivals the coding itself.

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Reserves room for capacity bytes in buffer (its content and size stay) and, on Linux, advises
// large pages for the whole 2 MiB blocks of that room. The advice is a hint: nothing fails
// without it.
inline void ReserveLargeBuffer(std::vector<std::uint8_t>& buffer, std::size_t capacity)
{
    if (capacity <= buffer.capacity())
        return;
    buffer.reserve(capacity);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    if (buffer.capacity() >= 2 * kLargePage) {
        const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
        const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
        const std::uintptr_t last = (begin + buffer.capacity()) & ~(kLargePage - 1);
        if (first < last)
            madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
}
