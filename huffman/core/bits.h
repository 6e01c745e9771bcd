#pragma once
// Bit strings and the bit block.
//
// A bit string is text of the characters '0' and '1', one character a bit, first bit first.
// Its stored form, the bit block, is a signed 32-bit little-endian count N followed by
// ceil(N / 8) bytes: eight bits to a byte in order, the first bit of each byte its most
// significant one, the unused low bits of the last byte 0. Nothing else is stored.
// Example: "1011001110" is stored as 0A 00 00 00 B3 80.
//
// The text forms here serve the window's small strings and the tests. File data goes through
// the packed forms of bit_io.h, which write and read byte-identical blocks.

#include "common/core/translate.h"
#include "huffman/core/memory_stream.h"

#include <cstdint>
#include <string>
#include <string_view>

// Message for a character other than '0' and '1' met where a bit is expected.
inline constexpr const char* kNotABitMessage = ZQ_TRANSLATE_NOOP("CoreError", "Символ кроме 0 и 1 в битовой строке!");
// Message for a block (or any field) that announces more bytes than the data still holds.
inline constexpr const char* kDataCutShortMessage =
    ZQ_TRANSLATE_NOOP("CoreError", "Файл повреждён или обрезан: данные кончаются раньше, чем указано в файле.");
// Message for a signed 32-bit result that does not fit.
inline constexpr const char* kIntOverflowMessage = ZQ_TRANSLATE_NOOP("CoreError", "Переполнение при целочисленной операции.");
// Said when the data read for coding differs from the data counted for it (a file changed
// between the two passes over it).
inline constexpr const char* kSourceChangedMessage =
    ZQ_TRANSLATE_NOOP("CoreError", "Файл изменился во время сжатия. Сжатие прервано, сжатый файл не сохранён.");
// Message for a bit string too long for the 32-bit count of a bit block.
inline constexpr const char* kBlockTooLongMessage =
    ZQ_TRANSLATE_NOOP("CoreError", "Слишком много данных: битовая строка длиннее 2147483647 битов.");

// The lowest `width` bits of value in binary, most significant first: exactly width characters
// (empty for width <= 0). Higher bits are dropped. REQUIRES value >= 0 (negative values are
// taken as their 32-bit two's complement pattern).
std::string IntToBin(std::int32_t value, std::int32_t width);

// IntToBin(b, 8): the eight binary digits of a byte, most significant first.
std::string ByteToBin(std::uint8_t b);

// Starting from 0, each character turns the value into value * 2 + (character - '0').
// The characters are not tested; the empty text gives 0.
// Throws CoreError(kIntOverflowMessage) when the value leaves the signed 32-bit range.
std::int32_t BinToInt(std::string_view text);

// 2 to the power n; 1 for n <= 0. Throws CoreError(kIntOverflowMessage) for n >= 31.
std::int32_t Pow2(std::int32_t n);

// The byte of the first eight characters of s, the first one the most significant bit.
// Fewer than eight characters are padded with 0 bits at the low end ("101" gives 0xA0);
// characters after the eighth are not looked at; "" gives 0.
// Throws CoreError(kNotABitMessage) when one of the first eight characters is not '0'/'1'.
std::uint8_t BitsToByte(std::string_view s);

// Writes the bit block of bits at the stream's position and leaves the position after it.
// Throws CoreError(kNotABitMessage) at the first group of eight holding another character;
// the count and the groups before it have then been written.
// Throws CoreError(kBlockTooLongMessage), writing nothing, when bits has 2^31 characters or more.
void WriteBitBlock(MemoryStream& stream, std::string_view bits);

// Reads one bit block at the stream's position and leaves the position just after it.
// A count of 0 or less reads as the empty string and consumes only the four count bytes.
// Throws CoreError(kDataCutShortMessage) when the count or the announced bytes run past the
// end of the stream; then the position is left at the block's start and no memory is
// reserved for the announced size.
std::string ReadBitBlock(MemoryStream& stream);
