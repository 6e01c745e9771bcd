#pragma once
// Large byte buffers that are cheap to fill for the first time.
//
// With 4 KiB pages every page of fresh memory costs a fault on its first write, and on
// virtual machines those faults can cost more than coding the data (about 10x here for
// 64 MiB). Large buffers therefore ask the kernel for 2 MiB pages before their first touch;
// the advice is only a hint, and where it is declined the buffer is an ordinary one.

#include <cstddef>
#include <cstdint>
#include <vector>

// Makes room for `count` more bytes at the end of buffer without touching the memory.
// COST: one reallocation at most; nothing when the room is already there.
void ReserveMore(std::vector<std::uint8_t>& buffer, std::size_t count);

// A zero-filled buffer of `size` bytes, reserved through ReserveMore.
// COST: O(size); the zero fill is what commits the pages.
std::vector<std::uint8_t> NewByteBuffer(std::size_t size);
