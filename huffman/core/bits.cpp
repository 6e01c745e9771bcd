/*
 * Converts between numbers and text of '0' and '1', and stores such text as a counted block;
 * writing packs the characters here, while reading takes the packed reader's result and expands it
 * to text.
 */
#include "huffman/core/bits.h"

#include "common/core/core_error.h"
#include "huffman/core/bit_io.h"

#include <limits>

std::string IntToBin(std::int32_t value, std::int32_t width)
{
    if (width <= 0)
        return {};
    std::string text(static_cast<std::size_t>(width), '0');
    // Unsigned, so a negative value shifts in zeros and the loop can end early; the places not
    // reached keep their '0'. With value 5 and width 4 the loop writes places 3, 2 and 1, giving
    // "0101".
    auto v = static_cast<std::uint32_t>(value);
    for (std::int32_t i = width - 1; i >= 0 && v != 0; --i, v >>= 1)
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + (v & 1u));
    return text;
}

std::string ByteToBin(std::uint8_t b)
{
    return IntToBin(b, 8);
}

std::int32_t BinToInt(std::string_view text)
{
    std::int64_t value = 0;
    for (const char c : text) {
        value = value * 2 + (static_cast<unsigned char>(c) - '0');
        // Tested after every character: the value before it fitted 32 bits, so the 64-bit step
        // cannot overflow however long the text is.
        if (value > std::numeric_limits<std::int32_t>::max() ||
            value < std::numeric_limits<std::int32_t>::min())
            throw CoreError(kIntOverflowMessage);
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t Pow2(std::int32_t n)
{
    if (n <= 0)
        return 1;
    if (n >= 31)
        throw CoreError(kIntOverflowMessage);
    return std::int32_t{1} << n;
}

std::uint8_t BitsToByte(std::string_view s)
{
    unsigned b = 0;
    if (s.empty())
        return 0;
    for (std::size_t i = 0; i < 8; ++i) {
        b <<= 1;
        if (i < s.size()) {
            const char c = s[i];
            if (c != '0' && c != '1')
                throw CoreError(CoreErrorKind::Damaged, kNotABitMessage);
            b |= static_cast<unsigned>(c - '0');
        }
    }
    return static_cast<std::uint8_t>(b);
}

void WriteBitBlock(MemoryStream& stream, std::string_view bits)
{
    if (bits.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw CoreError(CoreErrorKind::TooLarge, kBlockTooLongMessage);
    WriteInt32LE(stream, static_cast<std::int32_t>(bits.size()));
    // The last group may be short: 10 bits make groups of 8 and 2, hence two bytes.
    for (std::size_t start = 0; start < bits.size(); start += 8) {
        const std::uint8_t byte = BitsToByte(bits.substr(start, 8));
        WriteBytes(stream, {&byte, 1});
    }
}

std::string ReadBitBlock(MemoryStream& stream)
{
    return BitString(ReadPackedBitBlock(stream));
}
