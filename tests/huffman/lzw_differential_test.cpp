// The LZW coder against a straightforward model: string lists searched one by one, codes as
// text digits, every step as the algorithm states it. Seeded random inputs of many shapes
// must give the same codes, tables, dictionaries and bytes.
#include "common/core/core_error.h"
#include "huffman/core/bit_io.h"
#include "huffman/core/lzw_decoder.h"
#include "huffman/core/lzw_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using List = std::vector<std::string>;

constexpr std::int32_t kMaxInt = 2147483647;

std::string Digits(std::int64_t value, std::int32_t width)
{
    std::string s;
    for (std::int32_t i = 0; i < width; ++i, value /= 2)
        s.insert(s.begin(), static_cast<char>('0' + value % 2));
    return s;
}

std::int64_t Number(const std::string& digits)
{
    std::int64_t v = 0;
    for (const char c : digits)
        v = v * 2 + (c - '0');
    return v;
}

std::int32_t Find(const List& list, const std::string& s)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == s)
            return static_cast<std::int32_t>(i);
    return -1;
}

const std::string& Get(const List& list, std::int64_t i)
{
    if (i < 0 || i >= static_cast<std::int64_t>(list.size()))
        throw CoreError("Неверный индекс элемента списка (" + std::to_string(i) + ")");
    return list[static_cast<std::size_t>(i)];
}

struct Model {
    List alphabet, dictionary;

    void Encode(const Bytes& in, bool dotted, std::int32_t& symbolCount, std::int32_t& dictSize,
                std::int32_t& firstWidth, std::int32_t& codeWidth, std::int32_t encoderLimit, std::string& bits)
    {
        alphabet.clear();
        for (const std::uint8_t b : in)
            if (Find(alphabet, std::string(1, static_cast<char>(b))) < 0)
                alphabet.emplace_back(1, static_cast<char>(b));
        if (symbolCount < 0)
            symbolCount = static_cast<std::int32_t>(alphabet.size());
        dictionary.clear();
        if (symbolCount >= 256) {
            alphabet.clear();
            for (int b = 0; b < 256; ++b)
                alphabet.emplace_back(1, static_cast<char>(b));
        }
        dictionary = alphabet;
        if (dictSize < 0)
            dictSize = static_cast<std::int32_t>(alphabet.size());
        std::int64_t encoderBound = 2;
        codeWidth = 1;
        while (dictSize >= encoderBound) {
            encoderBound *= 2;
            ++codeWidth;
        }
        firstWidth = codeWidth;
        std::string out;
        auto put = [&](std::int64_t value) {
            const std::string d = Digits(value, codeWidth);
            if (dotted && !out.empty())
                out += '.';
            if (codeWidth == 9 && value != kMaxInt && d == "111111111")
                throw CoreError("Неожиданный символ сброса словаря!");
            out += d;
        };
        if (!in.empty()) {
            std::string prefix(1, static_cast<char>(in[0]));
            for (std::size_t i = 1; i <= in.size(); ++i) {
                const bool end = i == in.size();
                const char c = end ? 0 : static_cast<char>(in[i]);
                if (!end && Find(dictionary, prefix + c) >= 0) {
                    prefix += c;
                    continue;
                }
                const std::int32_t code = Find(dictionary, prefix);
                if (code < 0)
                    throw CoreError("Не найден элементв  словаре!");
                put(code);
                if (end)
                    break;
                if (static_cast<std::int64_t>(dictionary.size()) >= encoderLimit - 1) {
                    while (dictionary.size() > alphabet.size())
                        dictionary.pop_back();
                    put(kMaxInt);
                }
                dictionary.push_back(prefix + c);
                if (static_cast<std::int64_t>(dictionary.size()) > encoderBound) {
                    encoderBound *= 2;
                    ++codeWidth;
                }
                prefix = std::string(1, c);
            }
        }
        dictSize = static_cast<std::int32_t>(dictionary.size());
        bits = out;
    }

    std::int32_t ReadSymbolTable(const std::string& text)
    {
        std::size_t at = 0;
        auto group = [&] {
            const std::string g = at < text.size() ? text.substr(at, 8) : "";
            at += 8;
            return Number(g);
        };
        alphabet.clear();
        const std::int64_t n = group();
        if (n == 0) {
            for (int b = 0; b < 256; ++b)
                alphabet.emplace_back(1, static_cast<char>(b));
            return 8;
        }
        const auto firstWidth = static_cast<std::int32_t>(group());
        for (std::int64_t i = 0; i < n; ++i)
            alphabet.emplace_back(1, static_cast<char>(group()));
        return firstWidth;
    }

    // The decoder, one code at a time, so that a test can choose each code knowing the state.
    List saved;
    std::string output;
    std::int32_t width = 0;
    std::int64_t bound = 0, prev = 0;
    char lastFirst = 0;
    std::int32_t limit = 0;

    void StartDecoding(std::int32_t firstWidth, std::int32_t decoderLimit)
    {
        dictionary = alphabet;
        saved.clear();
        output.clear();
        limit = decoderLimit;
        width = firstWidth;
        bound = std::int64_t{1} << firstWidth;
        while (static_cast<std::int64_t>(alphabet.size()) >= bound) {
            bound *= 2;
            ++width;
        }
    }

    void FirstCode(std::int64_t code)
    {
        output += Get(alphabet, code);
        prev = code;
        lastFirst = Get(alphabet, code)[0];
    }

    const std::string& PreviousText() const
    {
        return prev < static_cast<std::int64_t>(dictionary.size()) ? dictionary[static_cast<std::size_t>(prev)]
                                                                   : Get(saved, prev);
    }

    void NextCode(std::int64_t code)
    {
        if (code == static_cast<std::int64_t>(limit) - 1) {
            saved = dictionary;
            while (dictionary.size() > alphabet.size())
                dictionary.pop_back();
            return;
        }
        const std::string previous = PreviousText();
        const std::string entry = code <= static_cast<std::int64_t>(dictionary.size()) - 1
                                      ? Get(dictionary, code)
                                      : previous + lastFirst;
        output += entry;
        lastFirst = entry[0];
        // The dictionary never grows past what the encoder can build: 511 entries of 512 bytes;
        // codes that ask for a longer entry are damaged.
        if (dictionary.size() < 511 && previous.size() + 1 > 512)
            throw CoreError(kEntryTooLongMessage);
        if (dictionary.size() < 511)
            dictionary.push_back(PreviousText() + lastFirst);
        if (static_cast<std::int64_t>(dictionary.size()) >= bound) {
            bound *= 2;
            ++width;
        }
        prev = code;
    }

    // Returns the error message, or "".
    std::string Decode(const std::string& bits, std::int32_t firstWidth, std::int32_t decoderLimit)
    {
        try {
            StartDecoding(firstWidth, decoderLimit);
            if (bits.empty())
                return "";
            std::size_t at = 0;
            auto next = [&] {
                const std::string g = bits.substr(at, static_cast<std::size_t>(width));
                at += static_cast<std::size_t>(width);
                return Number(g);
            };
            FirstCode(next());
            while (at < bits.size())
                NextCode(next());
        } catch (const CoreError& e) {
            return e.what();
        }
        return "";
    }
};

struct Fast {
    std::string error;
    std::string output;
    LZWTables tables;
};

// Decodes with the coder in both forms; both must agree, and the result is returned.
Fast DecodeBoth(const List& alphabet, const std::string& bits, std::int32_t width, std::int32_t limit)
{
    Fast results[2];
    for (int packed = 0; packed < 2; ++packed) {
        Fast& r = results[packed];
        r.tables.Alphabet.Items() = alphabet;
        MemoryStream out;
        try {
            if (packed)
                LZWDecodePacked(r.tables, PackBitString(bits), width, limit, out);
            else
                LZWDecode(r.tables, bits, width, limit, out);
        } catch (const CoreError& e) {
            r.error = e.what();
        }
        r.output.assign(out.bytes.begin(), out.bytes.end());
    }
    EXPECT_EQ(results[0].error, results[1].error);
    EXPECT_EQ(results[0].output, results[1].output);
    EXPECT_EQ(results[0].tables.Dictionary, results[1].tables.Dictionary);

    // Handed on in pieces, the bytes kept for the entries moved to the front again and
    // again: the same bytes (those before a failure at least), dictionary and error.
    for (const std::int64_t pieceSize : {std::int64_t{1}, std::int64_t{700}}) {
        LZWTables tables;
        tables.Alphabet.Items() = alphabet;
        std::string delivered;
        std::string error;
        try {
            LZWDecodePackedTo(
                tables, PackBitString(bits), width, limit,
                [&](std::span<const std::uint8_t> piece) { delivered.append(piece.begin(), piece.end()); }, {},
                pieceSize);
        } catch (const CoreError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, results[0].error) << "pieces of " << pieceSize;
        if (error.empty())
            EXPECT_EQ(delivered, results[0].output) << "pieces of " << pieceSize;
        else
            EXPECT_EQ(delivered, results[0].output.substr(0, delivered.size())) << "pieces of " << pieceSize;
        EXPECT_EQ(tables.Dictionary, results[0].tables.Dictionary) << "pieces of " << pieceSize;
    }
    return results[0];
}

// Hands out each piece in a buffer of its own, just as long, so that a read past a piece's
// end is caught by AddressSanitizer.
class OwnBufferPieces final : public PieceSource {
public:
    OwnBufferPieces(const Bytes& bytes, std::size_t pieceSize) : pieces_(bytes, pieceSize) {}

    void Rewind() override { pieces_.Rewind(); }
    std::span<const std::uint8_t> Next() override
    {
        const std::span<const std::uint8_t> piece = pieces_.Next();
        buffer_ = std::make_unique<std::uint8_t[]>(piece.size());
        std::copy(piece.begin(), piece.end(), buffer_.get());
        return {buffer_.get(), piece.size()};
    }
    std::int64_t ExpectedSize() const override { return pieces_.ExpectedSize(); }

private:
    SpanPieces pieces_;
    std::unique_ptr<std::uint8_t[]> buffer_;
};

Bytes RandomInput(std::mt19937& rng, int shape)
{
    const std::size_t length = rng() % 4 == 0 ? rng() % 40 : rng() % 30000;
    Bytes in;
    in.reserve(length);
    const int symbols = std::vector<int>{1, 2, 3, 4, 5, 16, 60, 200, 256}[rng() % 9];
    const int base = static_cast<int>(rng() % 256);
    auto symbol = [&] { return static_cast<std::uint8_t>(base + rng() % symbols); };
    switch (shape) {
    case 0: // independent bytes
        while (in.size() < length)
            in.push_back(symbol());
        break;
    case 1: // runs
        while (in.size() < length)
            in.insert(in.end(), 1 + rng() % (rng() % 8 == 0 ? 3000 : 20), symbol());
        break;
    default: { // a pattern repeated with mutations
        Bytes pattern(1 + rng() % 50);
        for (auto& b : pattern)
            b = symbol();
        while (in.size() < length) {
            in.insert(in.end(), pattern.begin(), pattern.end());
            if (rng() % 3 == 0)
                pattern[rng() % pattern.size()] = symbol();
        }
        break;
    }
    }
    in.resize(length);
    if (rng() % 10 == 0) // all 256 byte values
        for (int b = 0; b < 256; ++b)
            in.insert(in.begin() + static_cast<std::ptrdiff_t>(rng() % (in.size() + 1)), static_cast<std::uint8_t>(b));
    return in;
}

} // namespace

TEST(LZWDifferential, EncoderAndDecoderAgreeWithTheModel)
{
    std::mt19937 rng(20240611);
    int resets = 0;
    for (int round = 0; round < 240; ++round) {
        const Bytes in = RandomInput(rng, round % 3);
        const bool full = rng() % 4 == 0;
        const bool oneWidth = rng() % 3 == 0;
        const bool dotted = rng() % 2 == 0;
        // Mostly the program's limit; small ones make resets, and the entry after a reset
        // whose prefix is gone, far more frequent.
        const std::int32_t limit = std::vector<std::int32_t>{512, 512, 512, 2, 3, 7, 40, 300}[rng() % 8];
        // Now and then a first dictionary size from the caller, too small (codes lose their
        // high digits) or too large (wider codes).
        const std::int32_t firstSize = rng() % 8 == 0 ? static_cast<std::int32_t>(rng() % 600) : -1;
        SCOPED_TRACE("round " + std::to_string(round) + ", length " + std::to_string(in.size()) +
                     ", limit " + std::to_string(limit));

        Model model;
        std::int32_t mCount = full ? 256 : -1, mSize = firstSize, mFirst = 0, mWidth = 0;
        std::string mBits;
        model.Encode(in, dotted, mCount, mSize, mFirst, mWidth, limit, mBits);
        if (oneWidth)
            model.Encode(in, dotted, mCount, mSize, mFirst, mWidth, limit, mBits);

        LZWTables text;
        std::int32_t count = full ? 256 : -1, size = firstSize, first = 0, width = 0;
        std::string bits;
        LZWEncode(text, in, dotted, count, size, first, width, limit, bits);
        if (oneWidth)
            LZWEncode(text, in, dotted, count, size, first, width, limit, bits);
        ASSERT_EQ(bits, mBits);
        EXPECT_EQ(std::tie(count, size, first, width), std::tie(mCount, mSize, mFirst, mWidth));
        EXPECT_EQ(text.Alphabet.Items(), model.alphabet);
        EXPECT_EQ(text.Dictionary.Items(), model.dictionary);
        std::string plain = bits;
        plain.erase(std::remove(plain.begin(), plain.end(), '.'), plain.end());
        resets += plain.find("111111111") != std::string::npos;

        LZWTables packed;
        std::int32_t pCount = full ? 256 : -1, pSize = firstSize, pFirst = 0, pWidth = 0;
        PackedBits packedBits;
        LZWEncodePacked(packed, in, pCount, pSize, pFirst, pWidth, limit, packedBits);
        if (oneWidth)
            LZWEncodePacked(packed, in, pCount, pSize, pFirst, pWidth, limit, packedBits);
        EXPECT_EQ(packedBits, PackBitString(plain));
        EXPECT_EQ(std::tie(pCount, pSize, pFirst, pWidth), std::tie(count, size, first, width));
        EXPECT_EQ(packed.Dictionary, text.Dictionary);

        // Read in pieces (a prefix runs on from one into the next): the same codes.
        const std::size_t pieceSize = std::vector<std::size_t>{1, 2, 7, 4096}[round % 4];
        LZWTables pieced;
        std::int32_t sCount = full ? 256 : -1, sSize = firstSize, sFirst = 0, sWidth = 0;
        OwnBufferPieces source(in, pieceSize);
        std::vector<std::uint8_t> codes;
        const auto gather = [&](std::span<const std::uint8_t> b) { codes.insert(codes.end(), b.begin(), b.end()); };
        std::int64_t codeBits = LZWEncodePackedTo(pieced, source, sCount, sSize, sFirst, sWidth, limit, gather);
        if (oneWidth) {
            codes.clear();
            codeBits = LZWEncodePackedTo(pieced, source, sCount, sSize, sFirst, sWidth, limit, gather);
        }
        EXPECT_EQ((PackedBits{codes, codeBits}), packedBits) << "pieces of " << pieceSize;
        EXPECT_EQ(std::tie(sCount, sSize, sFirst, sWidth), std::tie(count, size, first, width));
        EXPECT_EQ(pieced.Dictionary, text.Dictionary);

        // Decoding through the stored symbol table.
        const std::string table = SymbolTableBits(text, count, first);
        const std::int32_t tableWidth = model.ReadSymbolTable(table);
        LZWTables reader;
        ASSERT_EQ(ReadSymbolTable(reader, table), tableWidth);
        ASSERT_EQ(reader.Alphabet.Items(), model.alphabet);
        const std::string mError = model.Decode(plain, tableWidth, limit);
        const Fast fast = DecodeBoth(model.alphabet, plain, tableWidth, limit);
        EXPECT_EQ(fast.error, mError);
        EXPECT_EQ(fast.output, model.output);
        EXPECT_EQ(fast.tables.Dictionary.Items(), model.dictionary);
        // With the program's limit every input comes back (an empty one as no byte).
        if (limit == kLZWLimit && firstSize < 0) {
            EXPECT_EQ(mError, "");
            EXPECT_EQ(fast.output, std::string(in.begin(), in.end()));
        }
    }
    EXPECT_GT(resets, 40);
}

// Code strings that no encoder writes, chosen code by code from the decoder's state: the next
// free index (an entry one step ahead), resets, indexes past the next free one, old entries.
// Such strings can chain ever longer entries through resets; both must stop at the same bounds.
TEST(LZWDifferential, DamagedCodeStringsAgreeWithTheModel)
{
    std::mt19937 rng(99);
    std::int64_t longest = 0;
    for (int round = 0; round < 300; ++round) {
        Model model;
        List alphabet;
        const int symbols = 1 + static_cast<int>(rng() % (rng() % 2 ? 3 : 256));
        for (int i = 0; i < symbols; ++i)
            alphabet.emplace_back(1, static_cast<char>(rng() % 256));
        model.alphabet = alphabet;
        const std::int32_t limit = rng() % 4 == 0 ? static_cast<std::int32_t>(rng() % 600) : kLZWLimit;
        const std::int32_t firstWidth = static_cast<std::int32_t>(rng() % 10);
        const int codes = round % 10 == 0 ? 40000 : static_cast<int>(rng() % 3000);
        const int nextFreeShare = static_cast<int>(rng() % 100);
        SCOPED_TRACE("round " + std::to_string(round));

        model.StartDecoding(firstWidth, limit);
        std::string bits;
        std::string error;
        try {
            const std::int64_t firstCode = rng() % 50 == 0 ? symbols : rng() % symbols;
            bits += Digits(firstCode, model.width);
            model.FirstCode(firstCode);
            for (int i = 1; i < codes; ++i) {
                const auto size = static_cast<std::int64_t>(model.dictionary.size());
                const auto savedSize = static_cast<std::int64_t>(model.saved.size());
                const std::int64_t top = (std::int64_t{1} << model.width) - 1;
                const bool grows = size < 511 && model.PreviousText().size() < 512;
                // Mostly codes after which the previous code can still be looked up, so that
                // runs get long; now and then one that ends the run with the list-index error.
                std::int64_t code = 0;
                for (int tries = 0; tries < 20; ++tries) {
                    const auto pick = static_cast<int>(rng() % 100);
                    if (size >= 511 || pick < 3)
                        code = limit - 1;
                    else if (pick < 3 + nextFreeShare)
                        code = size;
                    else if (pick < 98)
                        code = static_cast<std::int64_t>(rng() % static_cast<std::uint32_t>(size));
                    else
                        code = size + 1 + rng() % 5;
                    code = std::clamp<std::int64_t>(code, 0, top);
                    const bool reset = code == static_cast<std::int64_t>(limit) - 1;
                    const bool lookupWorks = reset ? model.prev < size
                                                   : code < size + (grows ? 1 : 0) || code < savedSize;
                    if (lookupWorks || rng() % 2000 == 0)
                        break;
                }
                bits += Digits(code, model.width);
                model.NextCode(code);
            }
        } catch (const CoreError& e) {
            error = e.what();
        }
        // A random tail: codes cut short, or a few more digits.
        for (std::uint32_t i = rng() % 12; i > 0; --i)
            bits += static_cast<char>('0' + rng() % 2);

        const std::string mError = model.Decode(bits, firstWidth, limit);
        const Fast fast = DecodeBoth(alphabet, bits, firstWidth, limit);
        EXPECT_EQ(fast.error, mError);
        EXPECT_EQ(fast.output, model.output);
        EXPECT_EQ(fast.tables.Dictionary.Items(), model.dictionary);
        EXPECT_LE(fast.tables.Dictionary.Count(), std::max(511, symbols));
        for (const std::string& entry : fast.tables.Dictionary.Items()) {
            EXPECT_LE(entry.size(), 512u);
            longest = std::max<std::int64_t>(longest, static_cast<std::int64_t>(entry.size()));
        }
        EXPECT_LE(static_cast<std::int64_t>(fast.output.size()), 513 * static_cast<std::int64_t>(bits.size() + 1));
    }
    // The chains through resets did reach the length bound.
    EXPECT_EQ(longest, 512);
}

// Data of long runs makes the encoder take each run's entries by its length rather than byte
// by byte, once it has seen enough of such data: inputs long enough for that, with resets,
// wider codes, the entry after a reset and progress reports falling inside runs, and runs
// across the pieces the source gives.
TEST(LZWDifferential, LongRunsAgreeWithTheModel)
{
    std::mt19937 rng(20261214);
    for (const std::int32_t limit : {512, 40, 7}) {
        for (const int symbols : {2, 5}) {
            const int base = static_cast<int>(rng() % 250);
            Bytes in;
            while (in.size() < 200 * 1024) {
                if (rng() % 10 == 0) { // a noisy stretch
                    for (std::uint32_t i = 0, n = 1 + rng() % 40; i < n; ++i)
                        in.push_back(static_cast<std::uint8_t>(base + rng() % 6));
                } else {
                    const std::uint32_t length = 1 + (rng() % 4 == 0 ? rng() % 3000 : rng() % 60);
                    in.insert(in.end(), length, static_cast<std::uint8_t>(base + rng() % symbols));
                }
            }
            // The bytes present, or all 256 (the table's columns and the run entries' codes
            // then differ).
            const std::int32_t symbolCount = symbols == 2 ? 256 : -1;
            SCOPED_TRACE("limit " + std::to_string(limit) + ", symbols " + std::to_string(symbols));

            Model model;
            std::int32_t mCount = symbolCount, mSize = -1, mFirst = 0, mWidth = 0;
            std::string mBits;
            model.Encode(in, true, mCount, mSize, mFirst, mWidth, limit, mBits);
            // The code text, dotted, as the window shows it.
            LZWTables text;
            std::int32_t tCount = symbolCount, tSize = -1, tFirst = 0, tWidth = 0;
            std::string bits;
            LZWEncode(text, in, true, tCount, tSize, tFirst, tWidth, limit, bits);
            EXPECT_EQ(bits, mBits);
            mBits.erase(std::remove(mBits.begin(), mBits.end(), '.'), mBits.end());
            const PackedBits expected = PackBitString(mBits);

            for (const std::size_t pieceSize : {std::size_t{7}, std::size_t{4096}, in.size()}) {
                LZWTables tables;
                std::int32_t count = symbolCount, size = -1, first = 0, width = 0;
                OwnBufferPieces source(in, pieceSize);
                std::vector<std::uint8_t> codes;
                std::int64_t reports = 0;
                const std::int64_t codeBits = LZWEncodePackedTo(
                    tables, source, count, size, first, width, limit,
                    [&](std::span<const std::uint8_t> b) { codes.insert(codes.end(), b.begin(), b.end()); },
                    [&](std::int64_t, std::int64_t) { return ++reports > 0; });
                EXPECT_EQ((PackedBits{codes, codeBits}), expected) << "pieces of " << pieceSize;
                EXPECT_EQ(std::tie(count, size, first, width), std::tie(mCount, mSize, mFirst, mWidth));
                EXPECT_EQ(tables.Dictionary.Items(), model.dictionary) << "pieces of " << pieceSize;
                EXPECT_GT(reports, 100);
            }
        }
    }
}
