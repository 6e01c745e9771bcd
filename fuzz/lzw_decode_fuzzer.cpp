// The LZW decoder on any symbol table, limit and codes: ReadSymbolTable and LZWDecode in
// their text and packed forms against each other and, on small inputs, against a plain model
// that keeps the dictionary as a list of strings; re-encoding of what decoded; and the input
// taken as source bytes through the encoder with both alphabets and back.
//
// Input: a mode byte (bit 0: a 32-bit limit follows the table, else the limit is 512; bits
// 1-3 and 4-6: bits to drop from the end of the codes and of the table; bit 7: run the encoder
// round trips too), two bytes of table
// length, the table's bytes, the limit when present, and the rest as the code bits.
#include "fuzz/fuzz_support.h"
#include "huffman/core/bit_io.h"
#include "huffman/core/bits.h"
#include "huffman/core/lzw_decoder.h"
#include "huffman/core/lzw_encoder.h"

#include <limits>

namespace lzw_decode_fuzz {

constexpr std::size_t kModelBits = 1 << 14;

struct ModelResult {
    std::string error;
    std::vector<std::uint8_t> output;
    std::vector<std::string> dictionary;
};

// The decoder as lists of strings, one step at a time. Like the decoder, it never lets the
// dictionary pass the 511 entries of 512 bytes at most that the encoder can build, and an
// empty code string gives no byte.
ModelResult ModelDecode(const std::vector<std::string>& alphabet, const std::string& bits, std::int32_t width,
                        std::int32_t limit)
{
    ModelResult r;
    std::vector<std::string> dict = alphabet;
    std::vector<std::string> saved;
    auto finish = [&](std::string error) {
        r.error = std::move(error);
        r.dictionary = dict;
        return r;
    };
    std::int64_t bound = 1;
    for (std::int32_t i = 0; i < width; ++i) {
        if (i >= 30)
            return finish(kIntOverflowMessage);
        bound *= 2;
    }
    while (static_cast<std::int64_t>(alphabet.size()) >= bound) {
        bound *= 2;
        ++width;
    }
    std::size_t pos = 0;
    auto getCode = [&]() -> std::int64_t {
        std::int64_t value = 0;
        for (std::size_t k = pos; k < bits.size() && k < pos + static_cast<std::size_t>(width); ++k)
            value = value * 2 + (bits[k] - '0');
        pos += static_cast<std::size_t>(width);
        return value;
    };
    auto write = [&](const std::string& s) { r.output.insert(r.output.end(), s.begin(), s.end()); };
    if (bits.empty())
        return finish({});
    const std::int64_t first = getCode();
    if (first >= static_cast<std::int64_t>(alphabet.size()))
        return finish(ListIndexErrorMessage(first));
    // The limit's reset code, limit - 1, overflows for the smallest limit: refused as soon as a
    // second code is there to compare with it, before any byte is written.
    if (pos < bits.size() && limit == std::numeric_limits<std::int32_t>::min())
        return finish(kIntOverflowMessage);
    write(alphabet[static_cast<std::size_t>(first)]);
    std::int64_t prev = first;
    char lastFirst = alphabet[static_cast<std::size_t>(first)][0];
    while (pos < bits.size()) {
        const std::int64_t code = getCode();
        if (code == std::int64_t{limit} - 1) {
            saved = dict;
            dict.resize(alphabet.size());
            continue;
        }
        std::string prevText;
        if (prev < static_cast<std::int64_t>(dict.size()))
            prevText = dict[static_cast<std::size_t>(prev)];
        else if (prev < static_cast<std::int64_t>(saved.size()))
            prevText = saved[static_cast<std::size_t>(prev)];
        else
            return finish(ListIndexErrorMessage(prev));
        const std::string entry =
            code < static_cast<std::int64_t>(dict.size()) ? dict[static_cast<std::size_t>(code)] : prevText + lastFirst;
        write(entry);
        lastFirst = entry[0];
        if (dict.size() < 511 && prevText.size() < 512)
            dict.push_back(prevText + lastFirst);
        if (static_cast<std::int64_t>(dict.size()) >= bound) {
            bound *= 2;
            ++width;
        }
        prev = code;
    }
    return finish({});
}

struct Decoded {
    std::string error;
    MemoryStream output;
    LZWTables tables;
};

Decoded DecodePacked(const std::vector<std::string>& alphabet, const PackedBits& codes, std::int32_t width,
                     std::int32_t limit)
{
    Decoded d;
    d.tables.Alphabet.Items() = alphabet;
    d.output.bytes = {'p', 'r', 'e'};  // decoded bytes go at the position, after these
    d.output.position = 3;
    d.error = CoreErrorOf([&] { LZWDecodePacked(d.tables, codes, width, limit, d.output); });
    FUZZ_CHECK(d.output.bytes.size() >= 3 && d.output.bytes[0] == 'p' && d.output.bytes[2] == 'e');
    FUZZ_CHECK(d.output.position == d.output.Size());
    d.output.bytes.erase(d.output.bytes.begin(), d.output.bytes.begin() + 3);
    return d;
}

// Encodes source with one alphabet choice and decodes it back by the symbol table it wrote.
// The encoder's dictionary table is a fresh quarter MiB per run, costly under the sanitizers:
// each input runs it only a few times, the text form only when asked.
void CheckEncoderRoundTrip(std::span<const std::uint8_t> source, bool allBytes, bool withTextForm)
{
    LZWTables tables;
    std::int32_t symbolCount = allBytes ? 256 : -1;
    std::int32_t dictSize = -1, firstWidth = 0, codeWidth = 0;
    PackedBits codes;
    LZWEncodePacked(tables, source, symbolCount, dictSize, firstWidth, codeWidth, kLZWLimit, codes);
    FUZZ_CHECK(codeWidth >= firstWidth && codeWidth <= 9);
    FUZZ_CHECK(dictSize == tables.Dictionary.Count() && dictSize <= 511);
    const std::string table = SymbolTableBits(tables, symbolCount, firstWidth);

    if (withTextForm && source.size() * 9 <= kModelBits) {
        // The text form, with and without dots, gives the same codes and tables.
        LZWTables textTables;
        std::int32_t textSymbols = allBytes ? 256 : -1;
        std::int32_t textDict = -1, textFirst = 0, textWidth = 0;
        std::string dotted;
        LZWEncode(textTables, source, true, textSymbols, textDict, textFirst, textWidth, kLZWLimit, dotted);
        FUZZ_CHECK(textSymbols == symbolCount && textDict == dictSize && textFirst == firstWidth &&
                   textWidth == codeWidth);
        FUZZ_CHECK(textTables.Alphabet == tables.Alphabet && textTables.Dictionary == tables.Dictionary);
        std::erase(dotted, '.');
        FUZZ_CHECK(dotted == BitString(codes));
    }

    LZWTables reader;
    const std::int32_t width = ReadSymbolTable(reader, PackBitString(table));
    // An empty source writes no code; its table reads as the full alphabet.
    FUZZ_CHECK(source.empty() ? codes.bitCount == 0 : reader.Alphabet == tables.Alphabet);
    const Decoded back = DecodePacked(reader.Alphabet.Items(), codes, width, kLZWLimit);
    FUZZ_CHECK(back.error.empty());
    FUZZ_CHECK(std::equal(back.output.bytes.begin(), back.output.bytes.end(), source.begin(), source.end()));
    if (!source.empty())
        FUZZ_CHECK(back.tables.Dictionary == tables.Dictionary);
}

int TestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzCursor cursor(data, size);
    const std::uint8_t mode = cursor.Byte();
    const auto tablePart = cursor.Bytes(cursor.Uint16());
    std::int32_t limit = kLZWLimit;
    if (mode & 1) {
        const std::uint32_t low = cursor.Uint16();
        limit = static_cast<std::int32_t>(low | std::uint32_t{cursor.Uint16()} << 16);
    }
    const auto codePart = cursor.Rest();
    const PackedBits tableBits = PackBitString(BitsOfBytes(tablePart, (mode >> 4) & 7));
    const PackedBits codes = PackBitString(BitsOfBytes(codePart, (mode >> 1) & 7));

    LZWTables tables;
    const std::int32_t width = ReadSymbolTable(tables, tableBits);
    LZWTables textTables;
    FUZZ_CHECK(ReadSymbolTable(textTables, BitString(tableBits)) == width);
    FUZZ_CHECK(textTables.Alphabet == tables.Alphabet);
    const std::vector<std::string>& alphabet = tables.Alphabet.Items();
    FUZZ_CHECK(!alphabet.empty() && alphabet.size() <= 256);
    FUZZ_CHECK(width >= 0 && width <= 255);

    const Decoded decoded = DecodePacked(alphabet, codes, width, limit);
    // Every code gives at most 513 bytes, whatever the data.
    FUZZ_CHECK(decoded.output.bytes.size() <= static_cast<std::size_t>(codes.bitCount) * 513);

    if (codes.bitCount <= static_cast<std::int64_t>(kModelBits)) {
        LZWTables text;
        text.Alphabet.Items() = alphabet;
        MemoryStream textOutput;
        const std::string textError =
            CoreErrorOf([&] { LZWDecode(text, BitString(codes), width, limit, textOutput); });
        FUZZ_CHECK(textError == decoded.error);
        FUZZ_CHECK(textOutput.bytes == decoded.output.bytes);
        FUZZ_CHECK(text.Dictionary == decoded.tables.Dictionary);

        const ModelResult model = ModelDecode(alphabet, BitString(codes), width, limit);
        FUZZ_CHECK(model.error == decoded.error);
        FUZZ_CHECK(model.output == decoded.output.bytes);
        if (model.error.empty())
            FUZZ_CHECK(model.dictionary == decoded.tables.Dictionary.Items());
    }

    // With bit 7 of the mode: what decoded packs again and comes back, and the input's bytes
    // as a source do too; the parity of the input's size picks the alphabets.
    if (mode & 0x80) {
        const bool allBytes = size & 1;
        if (decoded.error.empty())
            CheckEncoderRoundTrip(decoded.output.bytes, allBytes, false);
        CheckEncoderRoundTrip(std::span(data, size), !allBytes, true);
    }
    return 0;
}

}  // namespace lzw_decode_fuzz

#ifndef ZQ_FUZZ_REGRESSION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return lzw_decode_fuzz::TestOneInput(data, size);
}
#endif
