// Packing a typed text by each method: the code list, the bit strings, the dictionary listing
// and the label lines, on the worked examples and on the edge cases a pupil meets.
#include "huffman/core/bits.h"
#include "huffman/core/lzw_tables.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_state.h"
#include "huffman/core/text_pack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Each char is converted to an unsigned byte, so a char of negative value lands in 128..255 and
// can index a table of 256 entries.
Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes AllByteValues()
{
    Bytes data(256);
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int v = 0; v < 256; ++v)
        data[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
    return data;
}

// One text with all that packing it must show. The expected tree sizes in the labels follow 10n -
// 1 bits for n distinct bytes: 9 for one, 19 for two, 39 for four and 49 for five.
struct PrefixCase {
    const char* what;
    int method;
    Bytes text;
    // One line per distinct byte, in ascending byte order: the character, its number padded to
    // three places, and its code.
    Lines items;
    std::string packed;
    // Left as four empty strings for the empty text.
    std::array<std::string, 4> labels;
};

TEST(PrefixTextPack, WorkedExamplesAndEdgeCases)
{
    // Both methods share these labels because their code lengths add up alike. Huffman gives 5*1 +
    // 2*2 + 2*3 + 4 + 4 = 23 bits and Shannon-Fano 5*1 + 2*2 + 2*3 + 4 + 4 = 23, with five leaves
    // each. The ratios are 88/23 = 3.83 and, with the tree, 88/72 = 1.22.
    const std::array<std::string, 4> abracadabraLabels = {
        "23 бита (основная часть) + 49 битов (дерево кодов)",
        "Средняя длина кода 2,09 бит, теоретический предел: 2,04 бит",
        "Коэффициент сжатия 3,83, с учетом дерева кодов: 1,22",
        "Предельный коэффициент сжатия: 3,92",
    };
    // With one symbol the entropy is 0, so the limiting ratio has no value and a dash stands for
    // it.
    const PrefixCase cases[] = {
        {"abracadabra by Huffman", 0, BytesOf("abracadabra"),
         {"a  97 1", "b  98 01", "c  99 0010", "d 100 0011", "r 114 000"},
         "1.01.000.1.0010.1.0011.1.01.000.1", abracadabraLabels},
        {"abracadabra by Shannon-Fano", 1, BytesOf("abracadabra"),
         {"a  97 0", "b  98 10", "c  99 1110", "d 100 1111", "r 114 110"},
         "0.10.110.0.1110.0.1111.0.10.110.0", abracadabraLabels},
        {"one symbol", 0, BytesOf("aaaa"), {"a  97 0"}, "0.0.0.0",
         {"4 бита (основная часть) + 9 битов (дерево кодов)",
          "Средняя длина кода 1,00 бит, теоретический предел: 0,00 бит",
          "Коэффициент сжатия 8,00, с учетом дерева кодов: 2,46", "Предельный коэффициент сжатия: -"}},
        {"empty text", 1, {}, {}, "", {}},
        {"two lines: CR and LF listed as dots", 0, BytesOf("a\r\nb"),
         {".  10 10", ".  13 11", "a  97 00", "b  98 01"}, "00.11.10.01",
         {"8 битов (основная часть) + 39 битов (дерево кодов)",
          "Средняя длина кода 2,00 бит, теоретический предел: 2,00 бит",
          "Коэффициент сжатия 4,00, с учетом дерева кодов: 0,68", "Предельный коэффициент сжатия: 4,00"}},
        {"a Cyrillic letter is its Windows-1251 byte", 0, Bytes{0xE0, 0xE0, 'a'},
         {"a  97 1", "\xE0 224 0"}, "0.0.1",
         {"3 бита (основная часть) + 19 битов (дерево кодов)",
          "Средняя длина кода 1,00 бит, теоретический предел: 0,92 бит",
          "Коэффициент сжатия 8,00, с учетом дерева кодов: 1,09", "Предельный коэффициент сжатия: 8,71"}},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state for each case, so that no codes of the previous text can show up in the
        // list.
        PrefixCoderState state;
        BuildCodes(state, c.text, c.method);
        EXPECT_EQ(CodeListItems(state), c.items);
        // Needs the codes that BuildCodes has just put into the same state.
        const PrefixTextPack pack = PackTextByCodes(state, c.text);
        EXPECT_EQ(pack.Packed, c.packed);
        EXPECT_TRUE(pack.Expected.empty()) << "the restored tree codes alike";
        EXPECT_EQ(PrefixPackLabels(pack, ","), c.labels);
    }
}

TEST(PrefixTextPack, TheRestoredTreeLeavesItsCodesAndLeafCount)
{
    // Seeded random texts by both methods: the codes read back from the packed tree are the
    // built ones, and the packed text is the concatenation of the codes with dots between.
    std::mt19937 random(7);
    // Even rounds use method 0 and odd rounds method 1, twenty texts each.
    for (int round = 0; round < 40; ++round) {
        const int method = round % 2;
        // The length is 1 to 300, never 0. Plain remainders of the engine's output are used, since
        // a standard distribution may give other values on another library.
        Bytes text(1 + random() % 300);
        // From 1 to 256 possible values; 1 forces a text of one repeated symbol, whose tree is a
        // lone leaf.
        const int alphabet = 1 + static_cast<int>(random() % 256);
        for (std::uint8_t& b : text)
            b = static_cast<std::uint8_t>(random() % static_cast<unsigned>(alphabet));
        PrefixCoderState state;
        BuildCodes(state, text, method);
        // A copy, not a reference: after packing it is compared with the state's table, and a
        // reference would compare that table with itself.
        const std::array<std::string, 256> built = state.CodeTable;
        const int distinct = state.DistinctCount;
        const PrefixTextPack pack = PackTextByCodes(state, text);
        std::string joined;
        for (const std::uint8_t b : text) {
            // The emptiness test puts a dot before every code but the first. It relies on codes
            // never being empty, which holds even for one symbol, coded 0.
            if (!joined.empty())
                joined += '.';
            joined += built[b];
        }
        EXPECT_EQ(pack.Packed, joined);
        EXPECT_TRUE(pack.Expected.empty());
        EXPECT_EQ(state.DistinctCount, distinct);
        // Only bytes that occur in the text are compared; table entries of other bytes are left
        // unchecked.
        for (const std::uint8_t b : text)
            EXPECT_EQ(state.CodeTable[b], built[b]);
    }
}

TEST(PrefixTextPack, AMismatchOfTheRestoredTreeIsReportedWithItsCoding)
{
    PrefixCoderState state;
    const Bytes text = BytesOf("abracadabra");
    BuildCodes(state, text, 0);
    // A tree whose two lower leaves are swapped codes c and d the other way round.
    std::swap(state.NodeList[0]->Left->Left->Right->Left, state.NodeList[0]->Left->Left->Right->Right);
    // The swap comes after BuildCodes, so the code table still has c = 0010 and d = 0011 while the
    // tree now says c = 0011 and d = 0010.
    const PrefixTextPack pack = PackTextByCodes(state, text);
    EXPECT_EQ(pack.Packed, "1.01.000.1.0010.1.0011.1.01.000.1");
    // The coding by the swapped tree, written without dots: 1 01 000 1 0011 1 0010 1 01 000 1. It
    // differs from the packed text only in the codes of c and d.
    EXPECT_EQ(pack.Expected, "10100010011100101010001");
}

TEST(CountBits, DotsAndOtherCharactersAreNotBits)
{
    EXPECT_EQ(CountBits("1.01.000"), 6);
    EXPECT_EQ(CountBits(""), 0);
    // The digit 2 is not counted either, only 0 and 1.
    EXPECT_EQ(CountBits("..2a 10"), 2);
}

// One text under one pair of options, with the bit string, the dictionary and the labels it must
// give.
struct LZWCase {
    const char* what;
    Bytes text;
    bool varLength;
    bool sym256;
    // Empty means that the bit string is not compared.
    std::string bits;
    // The full length of the dictionary listing: the starting symbols plus one entry for each code
    // but the last. For ABRACADABRA that is 5 + 8 = 13, or 256 + 8 = 264 with the full alphabet.
    std::size_t listed;
    // May be shorter than the listing, or empty; only these leading lines are compared.
    Lines firstItems;
    std::array<std::string, 2> labels;
};

TEST(LZWTextPack, WorkedExamplesInEveryOptionState)
{
    const Bytes abracadabra = BytesOf("ABRACADABRA");
    // Growing codes start with as many digits as the alphabet's size has in binary: 2 is 10, so
    // abababab starts with 00. They widen once an entry needs another digit: AC becomes 1000 after
    // the fourth code of ABRACADABRA, so the total is 4*3 + 5*4 = 32 bits. In one width, the last
    // entry 1100 sets four digits for all nine codes, 36 bits. When every byte value is present,
    // the label has no symbol table and 256 codes of 9 bits make 2304.
    const LZWCase cases[] = {
        {"growing codes, bytes present", abracadabra, true, false, "000.001.010.000.0011.0000.0100.0101.0111", 13,
         {" 000 A", " 001 B", " 010 R", " 011 C", " 100 D", " 101 AB", " 110 BR", " 111 RA", " 1000 AC",
          " 1001 CA", " 1010 AD", " 1011 DA", " 1100 ABR"},
         {"32 бита (основная часть) + 40 битов (таблица символов)",
          "Коэффициент сжатия 2,75, с учетом таблицы символов 1,22"}},
        {"one width, bytes present", abracadabra, false, false, "0000.0001.0010.0000.0011.0000.0100.0101.0111", 13,
         {" 0000 A", " 0001 B", " 0010 R", " 0011 C", " 0100 D", " 0101 AB", " 0110 BR", " 0111 RA",
          " 1000 AC", " 1001 CA", " 1010 AD", " 1011 DA", " 1100 ABR"},
         {"36 битов (основная часть) + 40 битов (таблица символов)",
          "Коэффициент сжатия 2,44, с учетом таблицы символов 1,16"}},
        {"full alphabet, growing", abracadabra, true, true,
         "001000001.001000010.001010010.001000001.001000011.001000001.001000100.100000000.100000010", 264,
         {},
         {"81 бит", "Коэффициент сжатия 1,09"}},
        {"full alphabet, one width", abracadabra, false, true,
         "001000001.001000010.001010010.001000001.001000011.001000001.001000100.100000000.100000010", 264,
         {},
         {"81 бит", "Коэффициент сжатия 1,09"}},
        {"growing digits from the alphabet's size", BytesOf("abababab"), true, false, "00.01.10.100.001", 6,
         {"   0 a", "   1 b", "  10 ab", "  11 ba", " 100 aba", " 101 abab"},
         {"12 битов (основная часть) + 16 битов (таблица символов)",
          "Коэффициент сжатия 5,33, с учетом таблицы символов 2,29"}},
        {"every byte value, bytes present", AllByteValues(), true, false, "", 511, {},
         {"2304 бита", "Коэффициент сжатия 0,89"}},
    };
    for (const LZWCase& c : cases) {
        SCOPED_TRACE(c.what);
        LZWTables tables;
        const LZWTextPack pack = PackTextByLZW(tables, c.text, c.varLength, c.sym256);
        if (!c.bits.empty()) {
            EXPECT_EQ(pack.Bits, c.bits);
        }
        // Listed after packing, which fills the tables and gives the listing width.
        const Lines items = DictionaryItems(tables, pack.ListingWidth);
        // An assertion rather than an expectation, because the loop below indexes the items and
        // must not run past a short list.
        ASSERT_EQ(items.size(), c.listed);
        for (std::size_t i = 0; i < c.firstItems.size(); ++i)
            EXPECT_EQ(items[i], c.firstItems[i]) << i;
        EXPECT_EQ(LZWPackLabels(pack, ","), c.labels);
    }
}

TEST(LZWTextPack, FullAlphabetListsEveryByteFirstWithCodeWidthDigits)
{
    LZWTables tables;
    const LZWTextPack pack = PackTextByLZW(tables, BytesOf("ABRACADABRA"), true, true);
    const Lines items = DictionaryItems(tables, pack.ListingWidth);
    for (int v = 0; v < 256; ++v) {
        std::string expected = " ";
        // Nine digits even for small values, since entries from 256 on need them: 65 is listed as
        // 001000001 A.
        expected += IntToBin(v, 9);
        expected += ' ';
        // The raw byte is expected, also for 0, CR and LF, unlike the prefix code list, where CR
        // and LF appear as dots.
        expected += static_cast<char>(v);
        EXPECT_EQ(items[static_cast<std::size_t>(v)], expected);
    }
    // The first phrase added takes the first number after the 256 single bytes.
    EXPECT_EQ(items[256], " 100000000 AB");
}

} // namespace
