/*
 * Checks three layers of bit handling: conversions between numbers, strings of '0' and '1' and
 * bytes, then length-prefixed bit blocks, then a writer and reader of fields of varying width. The
 * text form is the yardstick throughout: packed results are turned back into digits, or compared
 * byte for byte with what the text routines store. Streams carry a position that writes and reads
 * move forward, so a test rewinds it before reading back what it wrote. Random inputs come from
 * generators with fixed seeds, so a run can be repeated.
 */
#include "common/core/core_error.h"
#include "huffman/core/bit_io.h"
#include "huffman/core/bits.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the low bit of one draw per digit, so a call moves the caller's generator on by the
// length. Adding or removing a call changes the inputs that follow it.
std::string RandomBits(std::mt19937& rng, std::size_t length)
{
    std::string s(length, '0');
    for (char& c : s)
        c = static_cast<char>('0' + (rng() & 1));
    return s;
}

} // namespace

TEST(NumberRoutines, WorkedValues)
{
    // The width decides which digits are kept, counted from the low end: 256 is 1 followed by
    // eight zeros, so width 8 leaves only zeros, and 6 (110) at width 2 leaves 10. A width of zero
    // or less gives an empty string.
    EXPECT_EQ(IntToBin(5, 8), "00000101");
    EXPECT_EQ(IntToBin(256, 8), "00000000");
    EXPECT_EQ(IntToBin(INT32_MAX, 31), std::string(31, '1'));
    EXPECT_EQ(IntToBin(INT32_MAX, 33), "00" + std::string(31, '1'));
    EXPECT_EQ(IntToBin(6, 2), "10");
    EXPECT_EQ(IntToBin(7, 0), "");
    EXPECT_EQ(IntToBin(7, -3), "");
    EXPECT_EQ(ByteToBin(97), "01100001");
    EXPECT_EQ(ByteToBin(255), "11111111");

    EXPECT_EQ(BinToInt("0101"), 5);
    EXPECT_EQ(BinToInt(""), 0);
    EXPECT_EQ(BinToInt("2"), 2); // characters are not tested
    // 31 ones is the largest value that fits; one more digit has to raise the overflow error
    // rather than wrap to a negative number.
    EXPECT_EQ(BinToInt(std::string(31, '1')), INT32_MAX);
    EXPECT_EQ(ErrorOf([] { BinToInt(std::string(32, '1')); }), kIntOverflowMessage);

    EXPECT_EQ(Pow2(0), 1);
    // A negative exponent gives 1, the same as exponent 0, and is no error. The upper limit is 30,
    // as 2^31 does not fit a signed 32-bit result.
    EXPECT_EQ(Pow2(-4), 1);
    EXPECT_EQ(Pow2(9), 512);
    EXPECT_EQ(Pow2(30), 1 << 30);
    EXPECT_EQ(ErrorOf([] { Pow2(31); }), kIntOverflowMessage);

    for (std::int32_t v : {0, 1, 2, 97, 255, 256, 65535, 1 << 20, INT32_MAX})
        EXPECT_EQ(BinToInt(IntToBin(v, 31)), v) << v;
}

TEST(BitsToByte, TakesTheFirstEightDigits)
{
    struct Case {
        const char* bits;
        int byte;
    };
    // The first digit is the highest bit and a short string is filled with zeros on the right: 101
    // becomes 10100000, 0xA0, where BinToInt would read 5.
    const Case cases[] = {{"", 0},           {"101", 0xA0},          {"11111111", 255},
                          {"0000000011", 0}, {"1", 0x80},            {"00000001", 1},
                          {"01100001", 97},  {"00000000xyz", 0}, // past the eighth: not looked at
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitsToByte(c.bits), c.byte) << c.bits;
    // A bad character counts as an error only among the first eight, even in a string shorter than
    // that.
    for (const char* bad : {"2", "0102", "1111111.", " "})
        EXPECT_EQ(ErrorOf([&] { BitsToByte(bad); }), kNotABitMessage) << bad;
}

TEST(BitBlock, StoredBytesOfWorkedExamples)
{
    struct Case {
        std::string bits;
        Bytes stored;
    };
    // A block is the number of bits in four bytes, low byte first, then the digits in groups of
    // eight with the last group filled with zeros. 1011001110 has 10 digits: 10110011 is 0xB3, and
    // the remaining 10 becomes 0x80. The 256 ones show the byte order of the count: 0, 1, 0, 0.
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"1", {1, 0, 0, 0, 0x80}},
        {"00000001", {8, 0, 0, 0, 0x01}},
        {"111111111", {9, 0, 0, 0, 0xFF, 0x80}},
        {"1011001110", {10, 0, 0, 0, 0xB3, 0x80}},
        {"1011000011011000100", {19, 0, 0, 0, 0xB0, 0xD8, 0x80}},
        {"001", {3, 0, 0, 0, 0x20}},
        {std::string(256, '1'), [] {
             Bytes b = {0, 1, 0, 0};
             b.insert(b.end(), 32, 0xFF);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        MemoryStream text;
        WriteBitBlock(text, c.bits);
        EXPECT_EQ(text.bytes, c.stored) << c.bits;
        EXPECT_EQ(text.position, text.Size());

        MemoryStream packed;
        WritePackedBitBlock(packed, PackBitString(c.bits));
        EXPECT_EQ(packed.bytes, c.stored) << c.bits;

        // Followed by a stray byte: each reader consumes exactly the block.
        text.bytes.push_back(0x5A);
        text.position = 0;
        EXPECT_EQ(ReadBitBlock(text), c.bits);
        EXPECT_EQ(text.position, static_cast<std::int64_t>(c.stored.size()));
        text.position = 0;
        const PackedBits read = ReadPackedBitBlock(text);
        EXPECT_EQ(BitString(read), c.bits);
        // The four bytes of the count are not part of the packed data.
        EXPECT_EQ(read.bytes.size(), c.stored.size() - 4);
        EXPECT_EQ(text.position, static_cast<std::int64_t>(c.stored.size()));
    }
}

TEST(BitBlock, ReadingDamagedOrOddBlocks)
{
    struct Case {
        const char* what;
        Bytes stored;
        std::string bits;      // when no error
        std::int64_t consumed; // when no error
        std::string error;
    };
    const std::string cut = kDataCutShortMessage;
    // A count of zero or below reads as an empty block and uses up just its four bytes. A positive
    // count must have all its bytes present: 9 bits need two, so one is an error.
    const Case cases[] = {
        {"zero count", {0, 0, 0, 0, 0xAB}, "", 4, ""},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0xAB}, "", 4, ""},
        {"most negative count", {0, 0, 0, 0x80}, "", 4, ""},
        {"stray padding bits are dropped", {3, 0, 0, 0, 0xFF}, "111", 5, ""},
        {"count field cut", {9, 0, 0}, "", 0, cut},
        {"no count at all", {}, "", 0, cut},
        {"one data byte missing", {9, 0, 0, 0, 0xFF}, "", 0, cut},
        {"huge count, tiny data", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, "", 0, cut},
    };
    for (const Case& c : cases) {
        MemoryStream s{c.stored, 0};
        if (c.error.empty()) {
            EXPECT_EQ(ReadBitBlock(s), c.bits) << c.what;
            EXPECT_EQ(s.position, c.consumed) << c.what;
            s.position = 0;
            const PackedBits p = ReadPackedBitBlock(s);
            EXPECT_EQ(BitString(p), c.bits) << c.what;
            EXPECT_EQ(p.bytes.size(), (c.bits.size() + 7) / 8) << c.what;
        } else {
            EXPECT_EQ(ErrorOf([&] { ReadBitBlock(s); }), c.error) << c.what;
            // A failed read leaves the position where it was, which is also why the second reader
            // can run here without a rewind.
            EXPECT_EQ(s.position, 0) << c.what;
            EXPECT_EQ(ErrorOf([&] { ReadPackedBitBlock(s); }), c.error) << c.what;
            EXPECT_EQ(s.position, 0) << c.what;
        }
    }
}

// The count goes out first and then one byte per group of eight digits, so an error leaves a
// partial block in the stream. In the second case 00000001 is already stored when the group 0102
// fails, while the count still says 12.
TEST(BitBlock, WritingABadCharacterKeepsTheGroupsBeforeIt)
{
    MemoryStream s;
    EXPECT_EQ(ErrorOf([&] { WriteBitBlock(s, "0102"); }), kNotABitMessage);
    EXPECT_EQ(s.bytes, (Bytes{4, 0, 0, 0}));

    MemoryStream t;
    EXPECT_EQ(ErrorOf([&] { WriteBitBlock(t, "000000010102"); }), kNotABitMessage);
    EXPECT_EQ(t.bytes, (Bytes{12, 0, 0, 0, 0x01}));

    EXPECT_EQ(ErrorOf([] { PackBitString("0110.1"); }), kNotABitMessage);
}

TEST(BitBlock, BlocksFollowEachOtherAndOverwriteAtThePosition)
{
    MemoryStream s;
    WriteBitBlock(s, "101");
    WritePackedBitBlock(s, PackBitString("111111111"));
    WriteBitBlock(s, "");
    s.position = 0;
    EXPECT_EQ(ReadBitBlock(s), "101");
    EXPECT_EQ(BitString(ReadPackedBitBlock(s)), "111111111");
    EXPECT_EQ(ReadBitBlock(s), "");
    EXPECT_EQ(s.position, s.Size());

    // Writing in the middle replaces the bytes there.
    s.position = 0;
    // The new block has three digits like the one it replaces, so it covers the same five bytes
    // and the blocks of 6 and 4 bytes after it stay whole. 011 is stored as 01100000, 0x60.
    WriteBitBlock(s, "011");
    EXPECT_EQ(s.position, 5);
    EXPECT_EQ(s.bytes[4], 0x60);
    EXPECT_EQ(s.Size(), 5 + 6 + 4);
}

TEST(PackedBits, AgreeWithTheTextFormOverRandomStrings)
{
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        // The first half of the rounds stays below 80 digits, the rest goes up to 2999.
        const std::string bits = RandomBits(rng, rng() % (round < 200 ? 80 : 3000));
        const PackedBits packed = PackBitString(bits);
        ASSERT_EQ(packed.bitCount, static_cast<std::int64_t>(bits.size()));
        ASSERT_EQ(packed.bytes.size(), (bits.size() + 7) / 8);
        ASSERT_EQ(BitString(packed), bits);

        MemoryStream text, bin;
        WriteBitBlock(text, bits);
        WritePackedBitBlock(bin, packed);
        ASSERT_EQ(text.bytes, bin.bytes) << bits;
    }
}

TEST(BitWriterAndReader, AWriterToAConsumerHandsOnTheSameBytesInPiecesOfAboutAMiB)
{
    // The same fields written to packed bits and handed to a consumer, for sizes on both
    // sides of the hand-on step: the same bytes, in pieces of a MiB up to the last.
    std::mt19937 rng(11);
    for (const std::size_t fieldCount : {std::size_t{0}, std::size_t{1}, std::size_t{3000}, std::size_t{1200000}}) {
        PackedBits packed;
        std::vector<std::uint8_t> delivered;
        std::vector<std::size_t> pieces;
        // The span is only a view, so the bytes are copied out during the call.
        const ByteConsumer gather = [&](std::span<const std::uint8_t> bytes) {
            pieces.push_back(bytes.size());
            delivered.insert(delivered.end(), bytes.begin(), bytes.end());
        };
        std::int64_t handedOnBits = 0;
        {
            BitWriter toBits(packed);
            BitWriter toConsumer(gather, fieldCount);
            for (std::size_t f = 0; f < fieldCount; ++f) {
                const int width = static_cast<int>(rng() % (BitWriter::kMaxWrite + 1));
                // Keeps the top bits of a 64-bit number, so the value fits its width exactly.
                // Width 0 is set apart because shifting a 64-bit value by 64 is undefined.
                const std::uint64_t value = width == 0 ? 0 : (std::uint64_t{rng()} << 32 | rng()) >> (64 - width);
                toBits.Write(value, width);
                toConsumer.Write(value, width);
            }
            // Read before Finish: the count must already include both the bits handed on and those
            // still held.
            handedOnBits = toConsumer.BitCount();
            toBits.Finish();
            toConsumer.Finish();
        }
        EXPECT_EQ(handedOnBits, packed.bitCount) << fieldCount << " fields";
        EXPECT_EQ(delivered, packed.bytes) << fieldCount << " fields";
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            // No piece may be empty, so with zero fields the consumer must not be called at all.
            EXPECT_GT(pieces[k], 0u);
            EXPECT_LE(pieces[k], (std::size_t{1} << 20) + 4096);
            if (k + 1 < pieces.size()) {
                EXPECT_GE(pieces[k], std::size_t{1} << 20);
            }
        }
    }
}

TEST(BitWriterAndReader, AWriterToAConsumerLeftUnfinishedHandsOnNoMore)
{
    // Left by an exception: the bytes not yet handed on stay unsaid.
    std::size_t calls = 0;
    const ByteConsumer count = [&](std::span<const std::uint8_t>) { ++calls; };
    {
        BitWriter writer(count, 16);
        writer.Write(0x5, 3);
    }
    // Three bits are too few to trigger a hand-on, and the destructor does not deliver them. A
    // writer to packed bits differs: its destructor does finish the output.
    EXPECT_EQ(calls, 0u);
}

TEST(BitWriterAndReader, FieldsOfEveryWidthRoundTrip)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        // Start from a few bits already held, to check that the writer continues after them.
        const std::string start = RandomBits(rng, rng() % 20);
        PackedBits packed = PackBitString(start);
        std::string expected = start;
        std::vector<std::pair<std::uint64_t, int>> fields;
        {
            BitWriter writer(packed);
            for (int f = 0, n = static_cast<int>(rng() % 60); f < n; ++f) {
                const int width = static_cast<int>(rng() % (BitWriter::kMaxWrite + 1));
                const std::uint64_t value =
                    width == 0 ? 0 : (std::uint64_t{rng()} << 32 | rng()) >> (64 - width);
                writer.Write(value, width);
                fields.emplace_back(value, width);
                // The digits of a field go out highest first; a field of width 0 adds none.
                for (int b = width - 1; b >= 0; --b)
                    expected += static_cast<char>('0' + ((value >> b) & 1));
                ASSERT_EQ(writer.BitCount(), static_cast<std::int64_t>(expected.size()));
            }
        } // the destructor finishes the writer
        ASSERT_EQ(BitString(packed), expected);
        ASSERT_EQ(packed, PackBitString(expected));

        BitReader reader(packed);
        reader.Skip(static_cast<std::int64_t>(start.size()));
        for (const auto& [value, width] : fields) {
            if (width == 0)
                continue;
            // Peek leaves the reader where it is, so the Skip after it is what moves on to the
            // next field.
            ASSERT_EQ(reader.Peek(width), value);
            reader.Skip(width);
        }
        EXPECT_EQ(reader.Remaining(), 0);

        // Bit by bit, and peeks that reach past the end read zeros.
        BitReader bitwise(packed);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Number of real digits left in the window. Near the end it falls below kMaxPeek and
            // the rest of the expected value is zeros: if the last digit is 1, the peek there is a
            // 1 followed by kMaxPeek - 1 zeros. The test of k against it also keeps the index
            // inside the string.
            const int want = std::min<int>(BitReader::kMaxPeek, static_cast<int>(expected.size() - i));
            std::uint64_t ahead = 0;
            for (int k = 0; k < BitReader::kMaxPeek; ++k)
                ahead = ahead << 1 | (k < want && expected[i + k] == '1' ? 1 : 0);
            // The peek has to come before ReadBit, which moves the reader on by one digit.
            ASSERT_EQ(bitwise.Peek(BitReader::kMaxPeek), ahead) << i;
            ASSERT_EQ(bitwise.ReadBit(), static_cast<unsigned>(expected[i] - '0')) << i;
        }
    }
}
