#include "huffman/core/memory_stream.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

void ReserveMore(std::vector<std::uint8_t>& buffer, std::size_t count)
{
    if (buffer.capacity() - buffer.size() >= count)
        return;
    buffer.reserve(buffer.size() + count);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Advise only whole 2 MiB pages inside the fresh block; the advice is a hint and its
    // failure changes nothing.
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    if (buffer.capacity() < 4 * kHuge)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + buffer.capacity()) & ~(kHuge - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}
