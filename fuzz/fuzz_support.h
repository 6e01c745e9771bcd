#pragma once
// What the fuzz targets share: a check that stops the run loudly, and a cursor that cuts a
// fuzz input into the fields a target needs.
//
// A target must never let an exception other than CoreError escape a decoder, and every
// property it checks must hold for every input: a failed FUZZ_CHECK aborts, and libFuzzer
// keeps the input as a finding.

#include "common/core/core_error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#ifdef ZQ_FUZZ_REGRESSION
// In the unit tests (fuzz_regression.h) a failed check throws instead, so that the test names
// the input and goes on with the next one.
#include <stdexcept>
struct FuzzCheckFailure : std::logic_error {
    using std::logic_error::logic_error;
};
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition))                                                                      \
            throw FuzzCheckFailure(std::string(__FILE__) + ":" + std::to_string(__LINE__) +    \
                                   ": check failed: " #condition);                             \
    } while (0)
#else
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)
#endif

// Reads a fuzz input front to back; past the end every field reads as empty or 0.
class FuzzCursor {
public:
    FuzzCursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Remaining() const { return size_ - pos_; }

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    std::uint16_t Uint16()
    {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | Byte() << 8);
    }

    // The next `count` bytes, fewer at the end.
    std::span<const std::uint8_t> Bytes(std::size_t count)
    {
        count = std::min(count, Remaining());
        std::span<const std::uint8_t> part(data_ + pos_, count);
        pos_ += count;
        return part;
    }

    std::span<const std::uint8_t> Rest() { return Bytes(Remaining()); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Each byte as eight characters '0'/'1', most significant bit first, the last `dropBits`
// (0..7) characters cut off: dense bit strings from few bytes.
inline std::string BitsOfBytes(std::span<const std::uint8_t> bytes, unsigned dropBits = 0)
{
    std::string bits;
    bits.reserve(bytes.size() * 8);
    for (const std::uint8_t b : bytes)
        for (int i = 7; i >= 0; --i)
            bits += static_cast<char>('0' + ((b >> i) & 1));
    bits.resize(bits.size() - std::min<std::size_t>(bits.size(), dropBits & 7));
    return bits;
}

inline std::string TextOfBytes(std::span<const std::uint8_t> bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Runs f and gives the CoreError message it threw, or "" when it threw none. Any other
// exception escapes and ends the run as a finding.
template <class F>
std::string CoreErrorOf(F&& f)
{
    try {
        f();
    } catch (const CoreError& e) {
        const std::string message = e.what();
        FUZZ_CHECK(!message.empty());
        return message;
    }
    return {};
}
