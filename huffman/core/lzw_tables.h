#pragma once
// The LZW coder's working tables: the alphabet and the dictionary.
//
// Both are lists of byte strings whose code is their index, counted from 0. Each run of the
// encoder, of ReadSymbolTable and of the decoder clears and refills them and leaves them for
// whoever reads them next (the dictionary listing, the symbol table writer).

#include "common/core/translate.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The largest dictionary limit the coders accept and the one every caller passes: the
// dictionary holds at most 511 entries (codes 0 to 510), and 511 is the reset code.
inline constexpr std::int32_t kLZWLimit = 512;

// Message of the encoder when the prefix it is about to write is not in the dictionary.
// (The two blanks before the last word belong to the message.)
inline constexpr const char* kPrefixNotFoundMessage = ZQ_TRANSLATE_NOOP("CoreError", "Не найден элементв  словаре!");
// Message of the encoder when a data code would read like the reset code.
inline constexpr const char* kUnexpectedResetMessage = ZQ_TRANSLATE_NOOP("CoreError", "Неожиданный символ сброса словаря!");
// Message of the decoder for codes that build an entry no encoder makes (longer than 512
// bytes): decoding on would write other bytes than the codes say.
inline constexpr const char* kEntryTooLongMessage =
    ZQ_TRANSLATE_NOOP("CoreError", "Файл повреждён: коды LZW требуют элемента словаря длиннее 512 байтов, какого не бывает при сжатии.");
// Message of the decoder when the restored bytes would not fit a signed 32-bit size.
inline constexpr const char* kDecodedTooLongMessage =
    ZQ_TRANSLATE_NOOP("CoreError", "Слишком много данных: распакованные данные длиннее 2147483647 байтов.");

// The message of reading a list entry that does not exist, e.g. "Неверный индекс элемента списка (7)", the same text as the prefix coder's.
std::string ListIndexErrorMessage(std::int64_t index);

// A list of byte strings with exact lookup. Entries may hold any bytes (0, CR, LF included);
// duplicates are not looked for.
class TCaseStringList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

    // The entry at index. Throws CoreError(ListIndexErrorMessage(index)) when there is none.
    const std::string& Get(std::int64_t index) const;

    // Appends at the end.
    void Add(std::string entry) { items_.push_back(std::move(entry)); }

    // Removes the entry at index. Throws like Get when there is none.
    void Delete(std::int64_t index);

    void Clear() { items_.clear(); }

    // The index of the first entry equal to entry byte for byte (same length, same bytes, no
    // case folding), or -1. A linear scan: O(Count() * entry size).
    std::int32_t IndexOf(std::string_view entry) const;

    const std::vector<std::string>& Items() const { return items_; }
    std::vector<std::string>& Items() { return items_; }

    friend bool operator==(const TCaseStringList&, const TCaseStringList&) = default;

private:
    std::vector<std::string> items_;
};

// The LZW coder's state, kept between commands by the program's state object.
struct LZWTables {
    // The initial dictionary: one one-byte entry per symbol.
    TCaseStringList Alphabet;
    // The working dictionary: a copy of Alphabet followed by the entries appended since the
    // start or the last reset.
    TCaseStringList Dictionary;
};
