#pragma once
// Large byte buffers that are cheap to fill for the first time.

#include <cstdint>
#include <vector>

// A zero-filled buffer of `size` bytes. Buffers of a few MiB and more ask the kernel for
// 2 MiB pages before their first touch: with 4 KiB pages, every page costs a fault on
// first write, and on virtual machines those faults can cost more than the coding itself
// (about 10x here for 64 MiB). Elsewhere, or when the kernel declines, an ordinary buffer.
// COST: O(size); the zero fill is what commits the pages.
std::vector<std::uint8_t> NewByteBuffer(std::size_t size);
