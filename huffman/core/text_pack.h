#pragma once
// Packing a typed text by each method, and the figures the window shows for it.
//
// The window's pack command is thin: it hands the text's Windows-1251 bytes to one of the two
// functions below and writes what they return into its controls. The lines and items are
// Windows-1251 bytes (a symbol or a dictionary entry is shown as the byte it is); the label
// texts are UTF-8. Decimal numbers take the separator the caller gives (the user's locale).

#include "common/core/translate.h"
#include "huffman/core/lzw_tables.h"
#include "huffman/core/lzw_trace.h"
#include "huffman/core/prefix_state.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Raised when the tree read back from its packed form codes the text otherwise than the tree
// it was packed from (never, for a sound PackTree and UnpackTree).
inline constexpr const char* kRestoredTreeMismatchMessage =
    ZQ_TRANSLATE_NOOP("CoreError", "Восстановленное дерево дает другой вариант кодирования!");

// The number of characters of s that are '0' or '1': dots and anything else are not bits.
std::int64_t CountBits(std::string_view s);

// The items of the code list: one per byte value with a count of at least 1, ascending: the
// symbol (the byte itself, or '.' below 32), then " %3d %s" of the value and its CodeTable
// code. Example: "a  97 1".
std::vector<std::string> CodeListItems(const PrefixCoderState& state);

// What packing a text by Huffman or Shannon-Fano shows.
struct PrefixTextPack {
    std::string Packed;       // the codes of the text, "." between codes; "" for no text
    std::string Expected;     // the restored tree's coding, without dots; set only on a mismatch
    std::int64_t Length = 0;  // bytes of the text
    std::int64_t DataBits = 0;
    std::int64_t TreeBits = 0;  // characters of the packed tree
    double Entropy = 0;         // bits per symbol

    bool Empty() const { return Packed.empty(); }
};

// Codes text by the state's CodeTable (REQUIRES: BuildCodes has just counted this text), packs
// the tree in NodeList[0], and reads the packed tree back: afterwards CodeTable holds the
// codes of the restored tree and DistinctCount its number of leaves. When the restored tree
// codes the text otherwise, Expected holds its coding and CoreError is NOT thrown here: the
// window shows both lines first, then the error. O(text size).
PrefixTextPack PackTextByCodes(PrefixCoderState& state, std::span<const std::uint8_t> text);

// The four label lines of a prefix pack (UTF-8); all empty for an empty text:
//   "<N бит…> (основная часть) + <N бит…> (дерево кодов)"
//   "Средняя длина кода 2,09 бит, теоретический предел: 2,04 бит"
//   "Коэффициент сжатия 3,83, с учетом дерева кодов: 1,22"
//   "Предельный коэффициент сжатия: 3,92"   ("-" for an entropy of 0)
std::array<std::string, 4> PrefixPackLabels(const PrefixTextPack& pack, std::string_view decimalSeparator);

// What packing a text by LZW shows.
struct LZWTextPack {
    std::string Bits;  // the codes, "." between codes
    std::int64_t Size = 0;  // bytes of the text
    std::int64_t DataBits = 0;
    std::int32_t SymbolCount = 0;  // 256 for the full alphabet, else the alphabet's size
    std::int32_t CodeWidth = 0;    // the width of the last code
    // The width the dictionary is listed with: CodeWidth, or -1 for digits growing with the
    // code (growing codes over the alphabet of the bytes present).
    std::int32_t ListingWidth = 0;
};

// Runs the LZW encoder over text (REQUIRES: text not empty) with the window's two options:
// growing codes in one run, or (varLength false) a second run that writes every code in one
// width; the full alphabet when sym256. The tables keep the last run's alphabet and
// dictionary. Throws what the encoder throws, before anything is returned.
// With trace, the run whose codes Bits holds records them there (lzw_trace.h).
LZWTextPack PackTextByLZW(LZWTables& tables, std::span<const std::uint8_t> text, bool varLength, bool sym256,
                          LZWTrace* trace = nullptr);

// The dictionary listing: for each Dictionary entry i, " %3s %s" of IntToBin(i, width) and the
// entry's bytes. A negative width starts from the smallest w >= 1 with 2^w at least the
// alphabet's size; at each index that reaches 2^width the width grows by one.
std::vector<std::string> DictionaryItems(const LZWTables& tables, std::int32_t width);

// The two label lines of an LZW pack (UTF-8):
//   "<N бит…> (основная часть) + <8·SymbolCount бит…> (таблица символов)" and
//   "Коэффициент сжатия 2,75, с учетом таблицы символов 1,22";
// with the full alphabet just "<N бит…>" and "Коэффициент сжатия 1,09".
std::array<std::string, 2> LZWPackLabels(const LZWTextPack& pack, std::string_view decimalSeparator);
