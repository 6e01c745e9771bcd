/*
 * Grows byte vectors and advises the kernel about the new block before its bytes are written.
 */
#include "common/core/byte_buffer.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

void ReserveMore(std::vector<std::uint8_t>& buffer, std::size_t count)
{
    if (buffer.capacity() - buffer.size() >= count)
        return;
    buffer.reserve(buffer.size() + count);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Advise only whole 2 MiB pages inside the block; smaller blocks are not worth it.
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    // A 4 MiB block holds a whole aligned 2 MiB page wherever it starts.
    if (buffer.capacity() < 2 * kHuge)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    // Rounds the start up and the end down: 3 to 9 MiB becomes 4 to 8.
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + buffer.capacity()) & ~(kHuge - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

std::vector<std::uint8_t> NewByteBuffer(std::size_t size)
{
    std::vector<std::uint8_t> buffer;
    ReserveMore(buffer, size);
    // Stays within the reserved capacity, so the advised block is kept.
    buffer.resize(size);
    return buffer;
}
