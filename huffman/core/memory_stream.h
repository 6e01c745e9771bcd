#pragma once
// The unit of data that the coders and the packed-file container hand each other.

#include "common/core/byte_buffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

// A growable byte buffer with one read/write position.
// Invariant kept by every routine of the core: 0 <= position <= bytes.size().
// Writing at the position overwrites what lies there and grows the buffer past its end;
// reading never moves the position beyond the end.
struct MemoryStream {
    std::vector<std::uint8_t> bytes;
    std::int64_t position = 0;

    std::int64_t Size() const { return static_cast<std::int64_t>(bytes.size()); }
    std::int64_t Remaining() const { return Size() - position; }
};

// Writes data at the stream's position (overwriting, then growing) and moves past it.
inline void WriteBytes(MemoryStream& stream, std::span<const std::uint8_t> data)
{
    const auto at = static_cast<std::size_t>(stream.position);
    if (at + data.size() > stream.bytes.size())
        stream.bytes.resize(at + data.size());
    if (!data.empty())
        std::memcpy(stream.bytes.data() + at, data.data(), data.size());
    stream.position += static_cast<std::int64_t>(data.size());
}

// Writes a signed 32-bit number, little-endian, at the stream's position.
inline void WriteInt32LE(MemoryStream& stream, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    const std::uint8_t le[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    WriteBytes(stream, le);
}

// Reads a signed 32-bit little-endian number at the stream's position. Returns false, and
// moves nothing, when fewer than four bytes remain.
inline bool ReadInt32LE(MemoryStream& stream, std::int32_t& value)
{
    if (stream.Remaining() < 4)
        return false;
    const std::uint8_t* p = stream.bytes.data() + stream.position;
    value = static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                      std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
    stream.position += 4;
    return true;
}
