// The packed file: the worked dumps byte for byte, round trips by every method, the same
// bytes as the text forms of the coders, and a table of damaged files.
#include "common/core/core_error.h"
#include "huffman/core/bits.h"
#include "huffman/core/container.h"
#include "huffman/core/file_names.h"
#include "huffman/core/lzw_encoder.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Hex(std::string_view hex)
{
    Bytes out;
    std::istringstream in{std::string(hex)};
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Pack(const Bytes& data, std::uint8_t method, bool allBytes = false, std::string_view name = "a.txt")
{
    HuffmanState state;
    MemoryStream stream{data, 0};
    if (method != kMethodLZW)
        BuildCodes(state.Prefix, stream.bytes, method);
    WritePackedFile(state, stream, BytesOf(name), method, allBytes);
    EXPECT_EQ(stream.position, 0);
    if (method != kMethodLZW) {
        // Handed on in pieces: the very same file, none of the pieces empty.
        HuffmanState pieceState;
        BuildCodes(pieceState.Prefix, data, method);
        Bytes delivered;
        const std::int64_t size = WritePackedFileTo(pieceState, data, BytesOf(name), [&](std::span<const std::uint8_t> bytes) {
            EXPECT_FALSE(bytes.empty());
            delivered.insert(delivered.end(), bytes.begin(), bytes.end());
        });
        EXPECT_EQ(delivered, stream.bytes);
        EXPECT_EQ(size, static_cast<std::int64_t>(delivered.size()));
    } else {
        // Handed on in pieces, the codes' count filled in once, at the end, over bytes
        // already delivered: the very same file.
        HuffmanState pieceState;
        Bytes delivered;
        int rewrites = 0;
        const std::int64_t size = WriteLZWFileTo(
            pieceState, data, BytesOf(name), allBytes,
            [&](std::span<const std::uint8_t> bytes) {
                EXPECT_FALSE(bytes.empty());
                EXPECT_EQ(rewrites, 0);
                delivered.insert(delivered.end(), bytes.begin(), bytes.end());
            },
            [&](std::int64_t offset, std::span<const std::uint8_t> bytes) {
                ++rewrites;
                ASSERT_LE(offset + static_cast<std::int64_t>(bytes.size()), static_cast<std::int64_t>(delivered.size()));
                std::copy(bytes.begin(), bytes.end(), delivered.begin() + offset);
            });
        EXPECT_EQ(rewrites, 1);
        EXPECT_EQ(delivered, stream.bytes);
        EXPECT_EQ(size, static_cast<std::int64_t>(delivered.size()));
    }

    // Read from a source in pieces of any size, twice (counting or finding the alphabet, then
    // coding; LZW with all bytes once), the codes built by the writer: the same file.
    for (const std::size_t pieceSize : {std::size_t{13}, std::size_t{1} << 16}) {
        if (pieceSize < 1000 && data.size() > 100000)
            continue;
        HuffmanState sourceState;
        SpanPieces source(data, pieceSize);
        Bytes fromSource;
        const ByteConsumer gather = [&](std::span<const std::uint8_t> bytes) {
            EXPECT_FALSE(bytes.empty());
            fromSource.insert(fromSource.end(), bytes.begin(), bytes.end());
        };
        if (method == kMethodLZW)
            WriteLZWFileTo(sourceState, source, BytesOf(name), allBytes, gather,
                           [&](std::int64_t offset, std::span<const std::uint8_t> bytes) {
                               std::copy(bytes.begin(), bytes.end(), fromSource.begin() + offset);
                           });
        else
            WritePackedFileTo(sourceState, source, BytesOf(name), method, gather);
        EXPECT_EQ(fromSource, stream.bytes) << "pieces of " << pieceSize;
    }
    return stream.bytes;
}

struct Unpacked {
    Bytes bytes;
    ReadPackedResult result;
};

Unpacked Unpack(const Bytes& file)
{
    HuffmanState state;
    MemoryStream stream{file, 0};
    Unpacked u;
    u.result = ReadPackedFile(state, stream);
    u.bytes = stream.bytes;

    // Delivered in pieces, the same bytes and outcome, the caller's bytes untouched.
    HuffmanState pieceState;
    MemoryStream pieceStream{file, 0};
    Bytes delivered;
    const ReadPackedResult pieces = ReadPackedFileTo(pieceState, pieceStream, [&](std::span<const std::uint8_t> bytes) {
        EXPECT_FALSE(bytes.empty());
        delivered.insert(delivered.end(), bytes.begin(), bytes.end());
    });
    EXPECT_EQ(delivered, u.bytes);
    EXPECT_EQ(pieces.StoppedInsideCode, u.result.StoppedInsideCode);
    EXPECT_EQ(pieces.StoredName, u.result.StoredName);
    EXPECT_EQ(pieceStream.bytes, file);

    // Read from a source in pieces of any size: the same again.
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{13}, std::size_t{1} << 16}) {
        if (pieceSize == 1 && file.size() > 200000)
            continue;
        HuffmanState sourceState;
        SpanPieces source(file, pieceSize);
        Bytes fromSource;
        const ReadPackedResult read = ReadPackedFileTo(sourceState, source, [&](std::span<const std::uint8_t> bytes) {
            EXPECT_FALSE(bytes.empty());
            fromSource.insert(fromSource.end(), bytes.begin(), bytes.end());
        });
        EXPECT_EQ(fromSource, u.bytes) << "pieces of " << pieceSize;
        EXPECT_EQ(read.StoppedInsideCode, u.result.StoppedInsideCode);
        EXPECT_EQ(read.StoredName, u.result.StoredName);
        EXPECT_EQ(read.Kind, u.result.Kind);
    }
    return u;
}

// A source that does not know its size beforehand (as a file reporting none).
class UnsizedPieces final : public PieceSource {
public:
    UnsizedPieces(const Bytes& bytes, std::size_t pieceSize) : pieces_(bytes, pieceSize) {}
    void Rewind() override { pieces_.Rewind(); }
    std::span<const std::uint8_t> Next() override { return pieces_.Next(); }
    std::int64_t ExpectedSize() const override { return 0; }

private:
    SpanPieces pieces_;
};

// The message of the CoreError that reading file throws, or "" when it reads; a refused file
// must leave the caller's bytes as they were. Every way of reading gives the same message and
// kind; the kind goes to *kind when asked for.
std::string ReadError(const Bytes& file, CoreErrorKind* kind = nullptr)
{
    HuffmanState state;
    MemoryStream stream{file, 0};
    std::string piecesMessage;
    CoreErrorKind piecesKind = CoreErrorKind::Other;
    try {
        HuffmanState pieceState;
        MemoryStream pieceStream{file, 0};
        ReadPackedFileTo(pieceState, pieceStream, [](std::span<const std::uint8_t>) {});
    } catch (const CoreError& e) {
        piecesMessage = e.what();
        piecesKind = e.kind();
    }
    // Read from sources, knowing the size or not: the same message (or none).
    std::string sourceMessages[3];
    CoreErrorKind sourceKinds[3] = {CoreErrorKind::Other, CoreErrorKind::Other, CoreErrorKind::Other};
    for (int k = 0; k < 3; ++k) {
        try {
            HuffmanState sourceState;
            SpanPieces sized(file, k == 0 ? 7 : 1 << 16);
            UnsizedPieces unsized(file, 5);
            ReadPackedFileTo(sourceState, k == 2 ? static_cast<PieceSource&>(unsized) : sized,
                             [](std::span<const std::uint8_t>) {});
        } catch (const CoreError& e) {
            sourceMessages[k] = e.what();
            sourceKinds[k] = e.kind();
        }
    }
    try {
        ReadPackedFile(state, stream);
    } catch (const CoreError& e) {
        EXPECT_EQ(stream.bytes, file) << "a refused file changed the caller's bytes";
        EXPECT_EQ(piecesMessage, e.what());
        EXPECT_EQ(piecesKind, e.kind());
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(sourceMessages[k], e.what());
            EXPECT_EQ(sourceKinds[k], e.kind());
        }
        if (kind)
            *kind = e.kind();
        return e.what();
    }
    EXPECT_EQ(piecesMessage, "");
    for (const std::string& m : sourceMessages)
        EXPECT_EQ(m, "");
    return {};
}

// The packed file built from the text forms of the coders (one character per bit), an
// independent model of what the container must write.
Bytes PackByTextForms(const Bytes& data, std::uint8_t method, bool allBytes, std::string_view name)
{
    MemoryStream out;
    const Bytes header = Concat({BytesOf(method == kMethodLZW ? "LZW1.0" : "SFH1.0"), BytesOf(name), Bytes{0}});
    WriteBytes(out, header);
    if (method != kMethodLZW) {
        PrefixCoderState s;
        BuildCodes(s, data, method);
        WriteBitBlock(out, PackTree(s.NodeList[0]));
        WriteBitBlock(out, EncodeByCodes(s, data, false));
    } else {
        LZWTables t;
        std::int32_t symbolCount = allBytes ? 256 : -1, dictSize = -1, firstWidth = 0, codeWidth = 0;
        std::string bits;
        LZWEncode(t, data, false, symbolCount, dictSize, firstWidth, codeWidth, kLZWLimit, bits);
        WriteBitBlock(out, SymbolTableBits(t, symbolCount, firstWidth));
        WriteInt32LE(out, kLZWLimit);
        WriteBitBlock(out, bits);
    }
    return out.bytes;
}

Bytes AllByteValues()
{
    Bytes data(256);
    for (int v = 0; v < 256; ++v)
        data[v] = static_cast<std::uint8_t>(v);
    return data;
}

Bytes RandomData(std::size_t size, int alphabet, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes data(size);
    for (auto& b : data)
        b = static_cast<std::uint8_t>(rng() % static_cast<std::uint32_t>(alphabet));
    return data;
}

// Byte k with probability about 2^-(k+1): codes from one bit to over twenty, the longer ones
// found through further lookup tables.
Bytes GeometricData(std::size_t size, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes out(size);
    for (std::uint8_t& b : out)
        b = static_cast<std::uint8_t>(std::min(std::countr_zero(rng() | 0x80000000u), 40));
    return out;
}

// Text-like data with repeats: enough new pairs to fill the LZW dictionary many times.
Bytes WordData(std::size_t size, std::uint32_t seed)
{
    static const char* const words[] = {"сжатие ", "data ", "the ", "коды ", "Хаффман ", "LZW ", "\r\n", "a", "bb "};
    std::mt19937 rng(seed);
    std::string text;
    while (text.size() < size)
        text += words[rng() % 9];
    text.resize(size);
    return BytesOf(text);
}

constexpr std::uint8_t kMethods[] = {kMethodHuffman, kMethodShannonFano, kMethodLZW};

TEST(PackedFile, WorkedDumpsByteForByte)
{
    struct Case {
        const char* what;
        Bytes data;
        std::uint8_t method;
        const char* name;
        Bytes dump;
    };
    const Bytes aabDump = Hex("53 46 48 31 2E 30 61 2E 74 78 74 00 13 00 00 00 B0 D8 80 03 00 00 00 20");
    const Case cases[] = {
        {"aab by Huffman", BytesOf("aab"), kMethodHuffman, "a.txt", aabDump},
        {"aab by Shannon-Fano", BytesOf("aab"), kMethodShannonFano, "a.txt", aabDump},
        {"abababab by LZW", BytesOf("abababab"), kMethodLZW, "a.txt",
         Hex("4C 5A 57 31 2E 30 61 2E 74 78 74 00 20 00 00 00 02 02 61 62 00 02 00 00 0C 00 00 00 1A 10")},
        {"empty e by Huffman", {}, kMethodHuffman, "e",
         Hex("53 46 48 31 2E 30 65 00 00 00 00 00 00 00 00 00")},
    };
    for (const Case& c : cases) {
        const Bytes file = Pack(c.data, c.method, false, c.name);
        EXPECT_EQ(file, c.dump) << c.what;
        const Unpacked u = Unpack(c.dump);
        EXPECT_EQ(u.bytes, c.data) << c.what;
        EXPECT_EQ(u.result.StoredName, BytesOf(c.name)) << c.what;
        EXPECT_FALSE(u.result.StoppedInsideCode) << c.what;
        EXPECT_EQ(u.result.Kind, c.method == kMethodLZW ? PackedKind::LZW : PackedKind::Prefix) << c.what;
    }
}

TEST(PackedFile, RoundTripsByEveryMethodAndMatchesTheTextForms)
{
    struct Case {
        const char* what;
        Bytes data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"the byte 0", {0}},
        {"one repeated byte", Bytes(5000, 'z')},
        {"two values", BytesOf("ab")},
        {"all 256 values", AllByteValues()},
        {"all 256 values twice", Concat({AllByteValues(), AllByteValues()})},
        {"random, 3 values", RandomData(4000, 3, 1)},
        {"random, 256 values", RandomData(20000, 256, 2)},
        {"random, 200 values", RandomData(3001, 200, 3)},
        {"words: many LZW resets", WordData(60000, 4)},
        {"CR LF and Cyrillic", BytesOf("строка\r\nвторая строка\r\n")},
        {"skewed", Concat({Bytes(10000, 'a'), RandomData(300, 256, 5), Bytes(77, 'q')})},
        // Restored bytes are delivered in pieces of about a MiB.
        {"over two MiB, one value", Bytes((5u << 19) + 3, 'r')},
        {"over two MiB, 20 values", RandomData((5u << 19) + 5, 20, 6)},
        // The packed file is handed on in steps of 8 MiB of source.
        {"over 16 MiB, 3 values", RandomData((33u << 19) + 7, 3, 7)},
        // Coded data over a MiB, read from a source through a buffer of a MiB that moves on:
        // long codes cross its ends.
        {"over 6 MiB, codes up to 20 bits and more", GeometricData((12u << 19) + 1, 8)},
    };
    for (const Case& c : cases) {
        for (const std::uint8_t method : kMethods) {
            for (const bool allBytes : {false, true}) {
                if (method != kMethodLZW && allBytes)
                    continue;
                const std::string what = std::string(c.what) + ", method " + std::to_string(method) +
                                         (allBytes ? ", all bytes" : "");
                const Bytes file = Pack(c.data, method, allBytes, "имя.bin");
                EXPECT_EQ(file, PackByTextForms(c.data, method, allBytes, "имя.bin")) << what;
                const Unpacked u = Unpack(file);
                EXPECT_EQ(u.bytes, c.data) << what;
                EXPECT_EQ(u.result.StoredName, BytesOf("имя.bin")) << what;
                EXPECT_FALSE(u.result.StoppedInsideCode) << what;
            }
        }
    }
}

TEST(PackedFile, AllByteValuesStoreTheFullAlphabetByLZW)
{
    // The symbol table is 8 zero digits whether or not the whole alphabet is asked for.
    for (const bool allBytes : {false, true}) {
        const Bytes file = Pack(AllByteValues(), kMethodLZW, allBytes, "x");
        const Bytes head = Hex("4C 5A 57 31 2E 30 78 00 08 00 00 00 00 00 02 00 00");
        ASSERT_GE(file.size(), head.size());
        EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(head.size())), head) << allBytes;
    }
}

TEST(PackedFile, ReadsByTheMagicWhateverTheMethod)
{
    // The reader takes no method: a Shannon-Fano file (same magic as Huffman) and an LZW file
    // read through the same call.
    const Bytes data = WordData(3000, 9);
    for (const std::uint8_t method : kMethods) {
        const Unpacked u = Unpack(Pack(data, method));
        EXPECT_EQ(u.bytes, data) << int(method);
    }
}

TEST(PackedFile, OneRepeatedByteIsAOneLeafTreeWithCodeZero)
{
    const Bytes file = Pack(BytesOf("zzz"), kMethodHuffman, false, "z");
    // tree "1" + "01111010" (9 bits: BD 00), data "000" (3 bits: 00)
    EXPECT_EQ(file, Hex("53 46 48 31 2E 30 7A 00 09 00 00 00 BD 00 03 00 00 00 00"));
    EXPECT_EQ(Unpack(file).bytes, BytesOf("zzz"));
}

TEST(PackedFile, DataStoppingInsideACodeIsFlaggedAndKeepsTheBytes)
{
    // abracadabra's Huffman tree (a 1, b 01, r 000, c 0010, d 0011) with the data "1 01 00":
    // a, b, then a code cut short -> a, b, 0 and the decoder's "Ошибка!" as a flag.
    MemoryStream file;
    WriteBytes(file, Concat({BytesOf("SFH1.0n"), Bytes{0}}));
    WriteBitBlock(file, "1011100101011000111011001000010110001001011000010");
    WriteBitBlock(file, "10100");
    const Unpacked u = Unpack(file.bytes);
    EXPECT_TRUE(u.result.StoppedInsideCode);
    EXPECT_EQ(u.bytes, Bytes({'a', 'b', 0}));
}

TEST(PackedFile, NamesOfAnyBytesButZeroReadBack)
{
    const Bytes names[] = {
        Bytes(255, 'n'),
        {0xEE, 0xF2, 0xF7, 0xB8, 0xF2}, // "отчёт" in Windows-1251
        BytesOf("../../etc/passwd"),     // the caller reduces it to its last component
        BytesOf("."),
    };
    for (const Bytes& name : names) {
        HuffmanState state;
        MemoryStream stream{BytesOf("xy"), 0};
        BuildCodes(state.Prefix, stream.bytes, kMethodHuffman);
        WritePackedFile(state, stream, name, kMethodHuffman);
        EXPECT_EQ(Unpack(stream.bytes).result.StoredName, name);
    }
    // A header with an empty name (never written) still reads; the caller refuses the name.
    MemoryStream file;
    WriteBytes(file, Concat({BytesOf("SFH1.0"), Bytes{0}, Hex("00 00 00 00 00 00 00 00")}));
    EXPECT_TRUE(Unpack(file.bytes).result.StoredName.empty());
}

TEST(PackedFile, WriterRefusesWhatAHeaderCannotHoldAndChangesNothing)
{
    const Bytes refused[] = {{}, Bytes(256, 'n'), {'a', 0, 'b'}};
    for (const std::uint8_t method : kMethods) {
        for (const Bytes& name : refused) {
            HuffmanState state;
            MemoryStream stream{BytesOf("abc"), 0};
            if (method != kMethodLZW)
                BuildCodes(state.Prefix, stream.bytes, method);
            try {
                WritePackedFile(state, stream, name, method);
                ADD_FAILURE() << "name of " << name.size() << " bytes accepted";
            } catch (const CoreError& e) {
                EXPECT_STREQ(e.what(), kNameNotStorableMessage);
                EXPECT_EQ(e.kind(), CoreErrorKind::UnsafeName);
            }
            EXPECT_EQ(stream.bytes, BytesOf("abc"));
        }
    }
}

TEST(PackedFile, WriterRefusesCodeTablesOfOtherData)
{
    HuffmanState state;
    BuildCodes(state.Prefix, BytesOf("abc"), kMethodHuffman);
    MemoryStream stream{BytesOf("abcd"), 0};
    EXPECT_THROW(WritePackedFile(state, stream, BytesOf("n"), kMethodHuffman), std::logic_error);
    EXPECT_EQ(stream.bytes, BytesOf("abcd"));
}

// Gives one set of bytes when counted and another when read again for coding, as a file
// that changes between the two passes does.
class ChangingSource final : public PieceSource {
public:
    ChangingSource(Bytes first, Bytes second) : passes_{std::move(first), std::move(second)} {}

    void Rewind() override
    {
        pass_ = std::min(pass_ + 1, 1);
        at_ = 0;
    }
    std::span<const std::uint8_t> Next() override
    {
        const Bytes& bytes = passes_[pass_];
        const std::span<const std::uint8_t> piece = std::span(bytes).subspan(at_, std::min<std::size_t>(1000, bytes.size() - at_));
        at_ += piece.size();
        return piece;
    }
    std::int64_t ExpectedSize() const override { return static_cast<std::int64_t>(passes_[0].size()); }

private:
    Bytes passes_[2];
    int pass_ = -1;
    std::size_t at_ = 0;
};

TEST(PackedFile, SourceChangedBetweenCountingAndCodingIsRefused)
{
    const Bytes counted = Concat({Bytes(3000, 'a'), RandomData(5000, 6, 11)});
    Bytes otherByte = counted;
    otherByte[4321] = 'Z'; // a byte the counts have not met: it has no code
    Bytes otherByteFirst = counted;
    otherByteFirst[3000] = 'Z'; // the same, first in a piece of the source
    Bytes longerCodes = counted;
    longerCodes[10] = longerCodes[4000]; // a frequent byte made a rarer one: more bits
    Bytes sameCountsMoved = counted;
    std::swap(sameCountsMoved[10], sameCountsMoved[4000]);
    // An uncounted byte (no code, no bits) and one more bit elsewhere: as many bits as
    // counted, but other bytes. By both methods a, b, c, d and e get codes of 1, 2, 3, 4 and
    // 4 bits here; an 'a' becomes 'Z' and a 'c' a 'd'. Over 64 KiB, as the coder takes
    // such data by pairs of bytes (the others here are small enough to go byte by byte).
    Bytes skewed;
    for (int i = 0; i < 5000; ++i)
        for (const char c : std::string_view("aaaaaaaabbbbccde"))
            skewed.push_back(static_cast<std::uint8_t>(c));
    Bytes sameBits = skewed;
    sameBits[0] = 'Z';
    sameBits[12] = 'd';
    // The prefix codes depend on the counts, so any change of them is refused; LZW's depend
    // only on the alphabet, so only a byte outside it is (any others are coded as read).
    struct Case {
        const char* what;
        Bytes coded;
        bool refusedByPrefix;
        bool refusedByLZW;
    };
    const Case cases[] = {
        {"a byte outside the counted ones", otherByte, true, true},
        {"a byte outside the counted ones, first in a piece", otherByteFirst, true, true},
        {"a byte outside the counted ones, as many bits", sameBits, true, true},
        {"other bits", longerCodes, true, false},
        {"shorter", Bytes(counted.begin(), counted.end() - 1), true, false},
        {"longer", Concat({counted, BytesOf("a")}), true, false},
        {"empty", {}, true, true},
        {"the same bytes elsewhere", sameCountsMoved, false, false},
        {"the same", counted, false, false},
    };
    for (const std::uint8_t method : kMethods) {
        for (const Case& c : cases) {
            HuffmanState state;
            ChangingSource source(c.coded == sameBits ? skewed : counted, c.coded);
            Bytes file;
            std::string error;
            const ByteConsumer gather = [&](std::span<const std::uint8_t> bytes) {
                file.insert(file.end(), bytes.begin(), bytes.end());
            };
            try {
                if (method == kMethodLZW)
                    WriteLZWFileTo(state, source, BytesOf("a.txt"), false, gather,
                                   [&](std::int64_t offset, std::span<const std::uint8_t> bytes) {
                                       std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
                                   });
                else
                    WritePackedFileTo(state, source, BytesOf("a.txt"), method, gather);
            } catch (const CoreError& e) {
                error = e.what();
                EXPECT_EQ(e.kind(), CoreErrorKind::SourceChanged) << c.what << ", method " << int{method};
            }
            if (method == kMethodLZW ? c.refusedByLZW : c.refusedByPrefix) {
                EXPECT_EQ(error, kSourceChangedMessage) << c.what << ", method " << int{method};
            } else {
                EXPECT_EQ(error, "") << c.what << ", method " << int{method};
                // A file of the bytes coded, whatever was counted.
                EXPECT_EQ(Unpack(file).bytes, c.coded) << c.what << ", method " << int{method};
            }
        }
    }
}

TEST(PackedFile, CodesTooLongForABlockAreRefusedBeforeCoding)
{
    // 1000 bytes whose code table gives each 2.2 million bits: 2.2e9 bits cannot be counted
    // by a block's signed 32-bit count. The writer refuses before coding anything.
    HuffmanState state;
    MemoryStream stream{Bytes(1000, 'a'), 0};
    BuildCodes(state.Prefix, stream.bytes, kMethodHuffman);
    state.Prefix.CodeTable['a'] = std::string(2200000, '0');
    bool reported = false;
    try {
        WritePackedFile(state, stream, BytesOf("big"), kMethodHuffman, false,
                        [&](std::int64_t, std::int64_t) { return reported = true; });
        ADD_FAILURE() << "accepted";
    } catch (const CoreError& e) {
        EXPECT_STREQ(e.what(), kBlockTooLongMessage);
        EXPECT_EQ(e.kind(), CoreErrorKind::TooLarge);
    }
    EXPECT_FALSE(reported);
    EXPECT_EQ(stream.bytes, Bytes(1000, 'a'));
}

TEST(PackedFile, ProgressComesInCoarseStepsUpToTheWhole)
{
    const Bytes data = WordData(200000, 11);
    for (const std::uint8_t method : kMethods) {
        std::vector<std::pair<std::int64_t, std::int64_t>> writes, reads;
        HuffmanState state;
        MemoryStream stream{data, 0};
        if (method != kMethodLZW)
            BuildCodes(state.Prefix, stream.bytes, method);
        WritePackedFile(state, stream, BytesOf("p"), method, false,
                        [&](std::int64_t done, std::int64_t total) {
                            writes.emplace_back(done, total);
                            return true;
                        });
        ReadPackedFile(state, stream, [&](std::int64_t done, std::int64_t total) {
            reads.emplace_back(done, total);
            return true;
        });
        EXPECT_EQ(stream.bytes, data);
        for (const auto* calls : {&writes, &reads}) {
            ASSERT_FALSE(calls->empty()) << int(method);
            EXPECT_LE(calls->size(), 300u) << int(method);
            EXPECT_EQ(calls->back().first, calls->back().second) << int(method);
            for (std::size_t i = 1; i < calls->size(); ++i)
                EXPECT_LE((*calls)[i - 1].first, (*calls)[i].first) << int(method);
        }
        EXPECT_EQ(writes.back().second, static_cast<std::int64_t>(data.size()));
    }
}

// ---- damaged files ----------------------------------------------------------------------

TEST(DamagedPackedFile, EveryCutIsRefusedAsDamaged)
{
    // Every field is needed: a file cut at any byte is refused, as having a wrong format when
    // not even the magic is whole, else as damaged or cut short.
    const Bytes sources[] = {BytesOf("aab"), BytesOf("abracadabra"), BytesOf("abababab"), {}, AllByteValues()};
    for (const Bytes& source : sources) {
        for (const std::uint8_t method : kMethods) {
            for (const bool allBytes : {false, true}) {
                const Bytes file = Pack(source, method, allBytes, "a.txt");
                for (std::size_t cut = 0; cut < file.size(); ++cut) {
                    const Bytes damaged(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
                    CoreErrorKind kind = CoreErrorKind::Other;
                    EXPECT_EQ(ReadError(damaged, &kind), cut < 6 ? kWrongFormatMessage : kDataCutShortMessage)
                        << "method " << int(method) << ", " << source.size() << " bytes, cut at " << cut;
                    EXPECT_EQ(kind, cut < 6 ? CoreErrorKind::Damaged : CoreErrorKind::CutShort) << "cut at " << cut;
                }
                EXPECT_EQ(ReadError(file), "");
            }
        }
    }
}

// A packed tree of count leaves (each the byte of its number), joined as they come.
std::string TreeOfLeaves(int count)
{
    std::string tree;
    for (int i = 0; i < count; ++i) {
        tree += '1';
        for (int bit = 7; bit >= 0; --bit)
            tree += (i & 0xFF) >> bit & 1 ? '1' : '0';
        if (i > 0)
            tree += '0';
    }
    return tree;
}

// Pieces of a head followed by as many zero bytes as a huge file would hold, made as they are
// asked for; counts what was handed out.
class HugeAfterHead final : public PieceSource {
public:
    HugeAfterHead(Bytes head, std::int64_t size) : head_(std::move(head)), size_(size), zeros_(64 << 10) {}
    void Rewind() override { given_ = 0; }
    std::span<const std::uint8_t> Next() override
    {
        if (given_ == 0) {
            given_ = static_cast<std::int64_t>(head_.size());
            return head_;
        }
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(size_ - given_, zeros_.size()));
        given_ += static_cast<std::int64_t>(n);
        return std::span<const std::uint8_t>(zeros_).first(n);
    }
    std::int64_t ExpectedSize() const override { return size_; }
    std::int64_t Given() const { return given_; }

private:
    Bytes head_;
    std::int64_t size_;
    std::int64_t given_ = 0;
    Bytes zeros_;
};

TEST(DamagedPackedFile, AHugeBlockCountIsRefusedAfterAFewBytes)
{
    // A head announcing a block of 2^31 - 1 bits, then 400 MB: refused before that block is
    // waited for, whatever follows.
    const Bytes nameEnd = Concat({BytesOf("a.txt"), Bytes{0}});
    struct Case {
        const char* what;
        Bytes head;
        std::string message;
    };
    const Case cases[] = {
        {"code tree", Concat({BytesOf("SFH1.0"), nameEnd, Hex("FF FF FF 7F")}), kTreeTooLargeMessage},
        {"symbol table", Concat({BytesOf("LZW1.0"), nameEnd, Hex("FF FF FF 7F")}), kSymbolTableTooLargeMessage},
    };
    for (const Case& c : cases) {
        HugeAfterHead source(c.head, std::int64_t{400} << 20);
        HuffmanState state;
        std::string message;
        try {
            ReadPackedFileTo(state, source, [](std::span<const std::uint8_t>) {});
        } catch (const CoreError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_LT(source.Given(), 1 << 20) << c.what;
    }
}

TEST(DamagedPackedFile, TableOfDamages)
{
    const Bytes sfh = BytesOf("SFH1.0");
    const Bytes lzw = BytesOf("LZW1.0");
    const Bytes nameEnd = Concat({BytesOf("a.txt"), Bytes{0}});
    auto block = [](std::string_view bits) {
        MemoryStream s;
        WriteBitBlock(s, bits);
        return s.bytes;
    };
    const Bytes aabTree = block("1011000011011000100");
    const Bytes aabData = block("001");
    const Bytes limit512 = Hex("00 02 00 00");
    struct Case {
        const char* what;
        Bytes file;
        std::string message;
        CoreErrorKind kind;
    };
    const Case cases[] = {
        {"empty file", {}, kWrongFormatMessage, CoreErrorKind::Damaged},
        {"wrong magic", Concat({BytesOf("SFH1.1"), nameEnd, aabTree, aabData}), kWrongFormatMessage, CoreErrorKind::Damaged},
        {"magic in lower case", Concat({BytesOf("sfh1.0"), nameEnd, aabTree, aabData}), kWrongFormatMessage, CoreErrorKind::Damaged},
        {"another program's file", Concat({BytesOf("RLE1.0"), nameEnd, Hex("03 61 61 62")}), kWrongFormatMessage, CoreErrorKind::Damaged},
        {"magic with a 0 inside", Concat({BytesOf("SFH1"), Bytes{0, 0}, nameEnd, aabTree, aabData}),
         kWrongFormatMessage, CoreErrorKind::Damaged},
        {"name never ends", Concat({sfh, BytesOf("a.txt")}), kDataCutShortMessage, CoreErrorKind::CutShort},
        {"name of 255 bytes, then the end", Concat({sfh, Bytes(255, 'n')}), kDataCutShortMessage, CoreErrorKind::CutShort},
        {"name of 256 bytes", Concat({sfh, Bytes(256, 'n'), Bytes{0}, aabTree, aabData}), kRangeErrorMessage, CoreErrorKind::Damaged},
        {"name of 256 bytes, then the end", Concat({sfh, Bytes(256, 'n')}), kRangeErrorMessage, CoreErrorKind::Damaged},
        {"name of 1000 bytes", Concat({lzw, Bytes(1000, 'n'), Bytes{0}}), kRangeErrorMessage, CoreErrorKind::Damaged},
        {"tree count larger than the file", Concat({sfh, nameEnd, Hex("D0 07 00 00 B0 D8 80"), aabData}),
         kDataCutShortMessage, CoreErrorKind::CutShort},
        {"tree count of 2^31 - 1 bits", Concat({sfh, nameEnd, Hex("FF FF FF 7F B0 D8 80"), aabData}),
         kTreeTooLargeMessage, CoreErrorKind::Damaged},
        {"LZW symbol table of 2057 bits", Concat({lzw, nameEnd, block(std::string(2057, '0')), limit512, block("0")}),
         kSymbolTableTooLargeMessage, CoreErrorKind::Damaged},
        {"LZW symbol table of 2^31 - 1 bits", Concat({lzw, nameEnd, Hex("FF FF FF 7F 00 00"), limit512, block("0")}),
         kSymbolTableTooLargeMessage, CoreErrorKind::Damaged},
        {"data count larger than the file", Concat({sfh, nameEnd, aabTree, Hex("09 00 00 00 20")}),
         kDataCutShortMessage, CoreErrorKind::CutShort},
        {"data count of 2^31 - 1 bits", Concat({sfh, nameEnd, aabTree, Hex("FF FF FF 7F 20")}),
         kDataCutShortMessage, CoreErrorKind::CutShort},
        {"no data block", Concat({sfh, nameEnd, aabTree}), kDataCutShortMessage, CoreErrorKind::CutShort},
        {"two leaves, no inner node", Concat({sfh, nameEnd, block("101100001101100010"), aabData}),
         kBadPackedTreeMessage, CoreErrorKind::Damaged},
        {"tree starting with an inner node", Concat({sfh, nameEnd, block("0101100001"), aabData}),
         kBadListIndexMessage, CoreErrorKind::Damaged},
        {"data without a tree", Concat({sfh, nameEnd, block(""), aabData}), kBadPackedTreeMessage, CoreErrorKind::Damaged},
        {"tree of 257 leaves", Concat({sfh, nameEnd, block(TreeOfLeaves(257)), aabData}), kTreeTooLargeMessage, CoreErrorKind::Damaged},
        {"tree of 2560 bits", Concat({sfh, nameEnd, block(std::string(2560, '1')), aabData}), kTreeTooLargeMessage, CoreErrorKind::Damaged},
        {"tree of 256 leaves", Concat({sfh, nameEnd, block(TreeOfLeaves(256)), aabData}), "", CoreErrorKind::Other},
        {"LZW without limit", Concat({lzw, nameEnd, block("0000001000000001")}), kDataCutShortMessage, CoreErrorKind::CutShort},
        {"LZW limit cut", Concat({lzw, nameEnd, block("0000001000000001"), Hex("00 02")}), kDataCutShortMessage, CoreErrorKind::CutShort},
        {"LZW codes count larger than the file",
         Concat({lzw, nameEnd, block("000000100000001001100001"), limit512, Hex("10 00 00 00 00")}),
         kDataCutShortMessage, CoreErrorKind::CutShort},
        {"LZW first code outside the alphabet",
         Concat({lzw, nameEnd, block("000000010000000101100001"), limit512, block("1")}),
         "Неверный индекс элемента списка (1)", CoreErrorKind::Damaged},
        {"LZW bad code with set padding bits and trailing bytes",
         Concat({lzw, nameEnd, block("000000010000000101100001"), limit512, Hex("01 00 00 00 FF"), BytesOf("xyz")}),
         "Неверный индекс элемента списка (1)", CoreErrorKind::Damaged},
        {"LZW first width of 31",
         Concat({lzw, nameEnd, block("000000010001111101100001"), limit512, block("0")}), kIntOverflowMessage,
         CoreErrorKind::Damaged},
        {"LZW limit of -2^31 with a second code",
         Concat({lzw, nameEnd, block("000000010000000101100001"), Hex("00 00 00 80"), block("00")}),
         kIntOverflowMessage, CoreErrorKind::Damaged},
        {"data without a tree, trailing bytes",
         Concat({sfh, nameEnd, block(""), Hex("03 00 00 00 3F 01 02")}), kBadPackedTreeMessage, CoreErrorKind::Damaged},
    };
    for (const Case& c : cases) {
        CoreErrorKind kind = CoreErrorKind::Other;
        EXPECT_EQ(ReadError(c.file, &kind), c.message) << c.what;
        EXPECT_EQ(kind, c.kind) << c.what;
    }
}

TEST(DamagedPackedFile, LyingButReadableFieldsStillEnd)
{
    // Fields that lie without running past the file are read as the format says: a negative
    // count is an empty block, bytes after the last block are ignored, any limit is decoded
    // with, and the reader always ends with some bytes or a message.
    const Bytes aab = Pack(BytesOf("aab"), kMethodHuffman);
    Bytes trailing = aab;
    trailing.push_back(0x55);
    EXPECT_EQ(Unpack(trailing).bytes, BytesOf("aab"));

    Bytes negativeData = Bytes(aab.begin(), aab.end() - 5);
    for (const std::uint8_t b : Hex("FF FF FF FF"))
        negativeData.push_back(b);
    EXPECT_EQ(Unpack(negativeData).bytes, Bytes());

    const Bytes ab = Pack(BytesOf("abababab"), kMethodLZW);
    for (const std::int32_t limit : {0, -1, 1, 3, 100000, 0x7FFFFFFF}) {
        Bytes file = ab;
        const std::size_t at = 12 + 8; // after the header and the 4-byte symbol table block
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(limit) >> (8 * i));
        if (ReadError(file).empty()) {
            EXPECT_FALSE(Unpack(file).bytes.empty()) << limit;
        }
    }
}

TEST(DamagedPackedFile, RandomDamageNeverCrashes)
{
    // Seeded random byte changes of real files: each read ends with bytes or a CoreError with
    // its message (any other exception fails the test), every way of reading the file gives
    // the same outcome (ReadError compares them), and some of the damage is caught.
    std::mt19937 rng(2024);
    const Bytes source = WordData(2000, 5);
    for (const std::uint8_t method : kMethods) {
        SCOPED_TRACE(::testing::Message() << "method " << int{method});
        const Bytes file = Pack(source, method);
        int refused = 0;
        for (int round = 0; round < 300; ++round) {
            Bytes damaged = file;
            const int changes = 1 + static_cast<int>(rng() % 4);
            for (int i = 0; i < changes; ++i)
                damaged[6 + rng() % (damaged.size() - 6)] = static_cast<std::uint8_t>(rng());
            if (!ReadError(damaged).empty())
                ++refused;
        }
        EXPECT_GT(refused, 0);
    }
}

} // namespace
