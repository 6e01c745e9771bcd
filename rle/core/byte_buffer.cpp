#include "rle/core/byte_buffer.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

std::vector<std::uint8_t> NewByteBuffer(std::size_t size)
{
    std::vector<std::uint8_t> buffer;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kWorthIt = std::size_t{4} << 20;
    if (size >= kWorthIt) {
        buffer.reserve(size);
        // Only whole pages inside the allocation may be advised; the kernel uses huge
        // pages for the 2 MiB-aligned stretches among them.
        const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
        const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
        const std::uintptr_t last = (begin + size) & ~(page - 1);
        if (last > first)
            madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);  // advice only
    }
#endif
    buffer.resize(size);
    return buffer;
}
