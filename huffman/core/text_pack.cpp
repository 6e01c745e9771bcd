/*
 * Packs a text by prefix codes or by LZW into a string of '0' and '1' and words the results for
 * display. The prefix path expects the state to hold counts, tree and codes built for the same
 * text, and checks the tree's packed form by restoring it and coding again. The LZW path leaves
 * its dictionary in the tables, from which the listing is made. The label functions need only the
 * finished pack.
 */
#include "huffman/core/text_pack.h"

#include "common/core/core_error.h"
#include "common/core/decimal.h"
#include "common/core/plural.h"
#include "huffman/core/analysis.h"
#include "huffman/core/bits.h"
#include "huffman/core/lzw_encoder.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_stats.h"
#include "common/core/translate.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Bits(std::int64_t n) { return PluralCount(n, PluralUnit::Bit); }

std::string Ratio(double before, double after, std::string_view separator)
{
    return FixedTwoDecimals(before / after, separator);
}

// Whether dotted, read without its dots, is exactly plain.
bool SameBitsIgnoringDots(std::string_view dotted, std::string_view plain)
{
    // j counts the characters of plain matched so far, so both a missing and a surplus bit are
    // mismatches: "01.1" equals "011" but not "0110".
    std::size_t j = 0;
    for (const char c : dotted) {
        if (c == '.')
            continue;
        if (j == plain.size() || plain[j] != c)
            return false;
        ++j;
    }
    return j == plain.size();
}

} // namespace

std::int64_t CountBits(std::string_view s)
{
    return std::count_if(s.begin(), s.end(), [](char c) { return c == '0' || c == '1'; });
}

std::vector<std::string> CodeListItems(const PrefixCoderState& state)
{
    std::vector<std::string> items;
    for (int v = 0; v < 256; ++v) {
        // CodeTable may still hold codes of earlier data for values that do not occur, so the
        // count decides what is listed.
        if (state.SymbolCounts[static_cast<std::size_t>(v)] < 1)
            continue;
        char number[8];
        std::snprintf(number, sizeof number, " %3d ", v);
        // Control characters show as a dot. Value 65 with the code 01 gives "A  65 01".
        std::string item(1, v < 32 ? '.' : static_cast<char>(v));
        item += number;
        item += state.CodeTable[static_cast<std::size_t>(v)];
        items.push_back(std::move(item));
    }
    return items;
}

PrefixTextPack PackTextByCodes(PrefixCoderState& state, std::span<const std::uint8_t> text)
{
    PrefixTextPack pack;
    pack.Length = static_cast<std::int64_t>(text.size());
    pack.Packed = EncodeByCodes(state, text, true);
    std::string tree;
    if (!pack.Packed.empty()) {
        tree = PackTree(state.NodeList[0]);
        pack.DataBits = CountBits(pack.Packed);
        pack.TreeBits = static_cast<std::int64_t>(tree.size());
        pack.Entropy = Entropy(state);
    }

    // The tree a packed file stores must code the text exactly as the built one did.
    state.DistinctCount = 0;
    // UnpackTree adds one to DistinctCount per leaf, hence the reset before it. The restored tree
    // is released on return, while NodeList keeps the built one.
    const OwnedTree restored = UnpackTree(state, tree);
    // This overwrites codes in CodeTable, so Packed had to be made before it. A lone leaf has no
    // path bits, which is why its code starts from "0".
    AssignCodes(state, restored.get(), state.DistinctCount == 1 ? "0" : "");
    std::string expected = EncodeByCodes(state, text, false);
    // Expected is filled only on a mismatch and otherwise stays empty.
    if (!SameBitsIgnoringDots(pack.Packed, expected))
        pack.Expected = std::move(expected);
    return pack;
}

std::array<std::string, 4> PrefixPackLabels(const PrefixTextPack& pack, std::string_view separator)
{
    if (pack.Empty())
        return {};
    const double len = static_cast<double>(pack.Length);
    const double bits = static_cast<double>(pack.DataBits);
    const double tree = static_cast<double>(pack.TreeBits);
    // For 10 bytes coded in 25 bits with a tree of 20 bits, the average is 2.50 bits and the
    // ratios are 80/25 = 3.20 and 80/45 = 1.78. Text of one repeated byte has entropy 0, so its
    // limit shows as "-" instead of a division by zero.
    return {
        ZqArg(ZqArg(ZqTr("TextPack", "%1 (основная часть) + %2 (дерево кодов)"), Bits(pack.DataBits)),
              Bits(pack.TreeBits)),
        ZqArg(ZqArg(ZqTr("TextPack", "Средняя длина кода %1 бит, теоретический предел: %2 бит"),
                    FixedTwoDecimals(bits / len, separator)),
              FixedTwoDecimals(pack.Entropy, separator)),
        ZqArg(ZqArg(ZqTr("TextPack", "Коэффициент сжатия %1, с учетом дерева кодов: %2"),
                    Ratio(8 * len, bits, separator)),
              Ratio(8 * len, tree + bits, separator)),
        ZqArg(ZqTr("TextPack", "Предельный коэффициент сжатия: %1"),
              pack.Entropy > 0 ? Ratio(8, pack.Entropy, separator) : std::string("-")),
    };
}

LZWTextPack PackTextByLZW(LZWTables& tables, std::span<const std::uint8_t> text, bool varLength, bool sym256,
                          LZWTrace* trace)
{
    LZWTextPack pack;
    pack.Size = static_cast<std::int64_t>(text.size());
    std::int32_t symbolCount = sym256 ? 256 : -1;
    std::int32_t dictSize = -1;
    std::int32_t firstWidth = 0;
    std::int32_t codeWidth = 0;
    // The trace goes only to the run whose bits are kept: this one for varying widths, the second
    // one for a single width.
    LZWEncode(tables, text, true, symbolCount, dictSize, firstWidth, codeWidth, kLZWLimit, pack.Bits, {},
              varLength ? trace : nullptr);
    // Codes of one width: the second run takes its width from the first run's final dictionary.
    if (!varLength)
        LZWEncode(tables, text, true, symbolCount, dictSize, firstWidth, codeWidth, kLZWLimit, pack.Bits, {}, trace);
    pack.SymbolCount = symbolCount;
    pack.CodeWidth = codeWidth;
    // A negative width makes DictionaryItems work out the starting width from the alphabet.
    pack.ListingWidth = sym256 || !varLength ? codeWidth : -1;
    pack.DataBits = CountBits(pack.Bits);
    return pack;
}

std::vector<std::string> DictionaryItems(const LZWTables& tables, std::int32_t width)
{
    std::int64_t bound = 0;
    if (width < 0) {
        width = 1;
        bound = 2;
        // Finds the least width, at least 1, that numbers the whole alphabet: 5 symbols take bound
        // to 8 and width to 3.
        while (tables.Alphabet.Count() > bound) {
            bound *= 2;
            ++width;
        }
    } else {
        bound = Pow2(width);
    }
    const std::vector<std::string>& entries = tables.Dictionary.Items();
    std::vector<std::string> items;
    items.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Codes widen by a bit when the index reaches a power of two, as at entry 8 after width 3.
        // One step is enough because i grows by one.
        if (static_cast<std::int64_t>(i) >= bound) {
            bound *= 2;
            ++width;
        }
        const std::string code = IntToBin(static_cast<std::int32_t>(i), width);
        std::string item = " ";
        // Short codes are padded on the left to three characters to keep the column aligned.
        if (code.size() < 3)
            item.append(3 - code.size(), ' ');
        item += code;
        item += ' ';
        item += entries[i];
        items.push_back(std::move(item));
    }
    return items;
}

std::array<std::string, 2> LZWPackLabels(const LZWTextPack& pack, std::string_view separator)
{
    const double sourceBits = 8 * static_cast<double>(pack.Size);
    const double bits = static_cast<double>(pack.DataBits);
    if (pack.SymbolCount >= 256)
        return {Bits(pack.DataBits), ZqArg(ZqTr("TextPack", "Коэффициент сжатия %1"), Ratio(sourceBits, bits, separator))};
    // Each symbol of the table counts as 8 bits, so 5 symbols add 40. With 256 symbols no table is
    // counted, and the return above leaves it out.
    const std::int64_t tableBits = 8 * static_cast<std::int64_t>(pack.SymbolCount);
    return {
        ZqArg(ZqArg(ZqTr("TextPack", "%1 (основная часть) + %2 (таблица символов)"), Bits(pack.DataBits)),
              Bits(tableBits)),
        ZqArg(ZqArg(ZqTr("TextPack", "Коэффициент сжатия %1, с учетом таблицы символов %2"),
                    Ratio(sourceBits, bits, separator)),
              Ratio(sourceBits, static_cast<double>(tableBits) + bits, separator)),
    };
}
