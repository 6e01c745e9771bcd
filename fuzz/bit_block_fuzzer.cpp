// The bit block reader on any bytes: the text form (ReadBitBlock) and the packed form
// (ReadPackedBitBlock) must agree block after block, consume exactly the block, refuse a block
// that runs past the data without reserving its announced size, and write the same bytes
// back. The bit writer and reader are also checked against the text forms on the input taken
// as a bit string.
//
// Input: the stream of bit blocks.
#include "fuzz/fuzz_support.h"
#include "huffman/core/bit_io.h"
#include "huffman/core/bits.h"

namespace bit_block_fuzz {

void CheckPackedInvariants(const PackedBits& bits)
{
    FUZZ_CHECK(bits.bitCount >= 0);
    FUZZ_CHECK(static_cast<std::int64_t>(bits.bytes.size()) == (bits.bitCount + 7) / 8);
    if (bits.bitCount % 8 != 0)
        FUZZ_CHECK((bits.bytes.back() & (0xFFu >> (bits.bitCount % 8))) == 0);
}

// Reads the stream's blocks one after another with both readers until one refuses or the
// data ends.
void CheckBlockReaders(const std::uint8_t* data, std::size_t size)
{
    MemoryStream textStream{std::vector<std::uint8_t>(data, data + size), 0};
    MemoryStream packedStream = textStream;
    while (textStream.Remaining() > 0) {
        const std::int64_t start = textStream.position;
        std::string text;
        PackedBits packed;
        const std::string textError = CoreErrorOf([&] { text = ReadBitBlock(textStream); });
        const std::string packedError = CoreErrorOf([&] { packed = ReadPackedBitBlock(packedStream); });
        FUZZ_CHECK(textError == packedError);
        FUZZ_CHECK(textStream.position == packedStream.position);
        if (!textError.empty()) {
            FUZZ_CHECK(textError == kDataCutShortMessage);
            FUZZ_CHECK(textStream.position == start);
            return;
        }
        CheckPackedInvariants(packed);
        FUZZ_CHECK(BitString(packed) == text);
        FUZZ_CHECK(text.find_first_not_of("01") == std::string::npos);

        // Exactly the count and ceil(N / 8) bytes were consumed, and the count was honoured.
        std::int32_t count = 0;
        MemoryStream at{textStream.bytes, start};
        FUZZ_CHECK(ReadInt32LE(at, count));
        const std::int64_t bitCount = count > 0 ? count : 0;
        FUZZ_CHECK(static_cast<std::int64_t>(text.size()) == bitCount);
        FUZZ_CHECK(textStream.position == start + 4 + (bitCount + 7) / 8);

        // Written back, the block is the bytes read, padding bits cleared; a count of 0 or
        // less comes back as 0.
        MemoryStream written;
        WriteBitBlock(written, text);
        MemoryStream writtenPacked;
        WritePackedBitBlock(writtenPacked, packed);
        FUZZ_CHECK(written.bytes == writtenPacked.bytes);
        std::vector<std::uint8_t> expected(textStream.bytes.begin() + start,
                                           textStream.bytes.begin() + textStream.position);
        if (count <= 0)
            expected.assign(4, 0);
        else if (count % 8 != 0)
            expected.back() &= static_cast<std::uint8_t>(0xFF00u >> (count % 8));
        FUZZ_CHECK(written.bytes == expected);
    }
}

// The input's bytes as text: packing succeeds exactly for a bit string and gives it back;
// the reader's Peek agrees with the text at any position.
void CheckBitText(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool isBits = text.find_first_not_of("01") == std::string::npos;
    PackedBits packed;
    const std::string error = CoreErrorOf([&] { packed = PackBitString(text); });
    FUZZ_CHECK(error == (isBits ? "" : kNotABitMessage));
    MemoryStream written;
    const std::string writeError = CoreErrorOf([&] { WriteBitBlock(written, text); });
    FUZZ_CHECK(writeError == error);
    if (!isBits)
        return;
    CheckPackedInvariants(packed);
    FUZZ_CHECK(BitString(packed) == text);
    MemoryStream writtenPacked;
    WritePackedBitBlock(writtenPacked, packed);
    FUZZ_CHECK(writtenPacked.bytes == written.bytes);
    written.position = 0;
    FUZZ_CHECK(ReadBitBlock(written) == text);
    FUZZ_CHECK(written.position == written.Size());

    BitReader reader(packed);
    for (std::size_t at = 0; at < text.size(); at += 1 + at / 3) {
        const int width = 1 + static_cast<int>(at % BitReader::kMaxPeek);
        std::string expected = text.substr(at, static_cast<std::size_t>(width));
        expected.resize(static_cast<std::size_t>(width), '0');  // past the end reads as 0
        std::uint64_t value = 0;
        for (const char c : expected)
            value = value << 1 | static_cast<std::uint64_t>(c - '0');
        reader.Skip(static_cast<std::int64_t>(at) - reader.Position());
        FUZZ_CHECK(reader.Peek(width) == value);
        FUZZ_CHECK(reader.ReadBit() == static_cast<unsigned>(text[at] - '0'));
    }
}

int TestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckBlockReaders(data, size);
    CheckBitText(data, size);
    return 0;
}

}  // namespace bit_block_fuzz

#ifndef ZQ_FUZZ_REGRESSION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bit_block_fuzz::TestOneInput(data, size);
}
#endif
