#pragma once
// The LZW encoder's trace: one row per code it wrote, for a pupil to follow the coding.
//
// The encoder fills an LZWTrace as it writes when given one (LZWEncode, PackTextByLZW), so
// the rows are exactly its codes, the reset code included. Rows are kept compact, as a
// megabyte gives some 500 000 of them: a string is a stretch of the text, found by position
// and length. That holds for every entry too: an entry is the string of a code followed by
// the byte after it, so it stands in the text where that code's string starts, also the
// entry added right after a reset (the string before the reset plus the byte after it).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct LZWTraceRow {
    static constexpr std::uint16_t kNoEntry = 0xFFFF;
    static constexpr std::uint8_t kReset = 1;   // the reset code, not a string's
    static constexpr std::uint8_t kWidens = 2;  // the next code is one digit wider

    // The byte offset in the text where the code's string starts, and its length. A reset
    // row repeats those of the code before it, whose entry it adds to the cleared dictionary.
    std::int32_t Position = 0;
    std::uint16_t Length = 0;
    // The code as written: Width binary digits of Code, most significant first.
    std::uint16_t Code = 0;
    // The number of the entry added after the code (its string: Length + 1 bytes at
    // Position), or kNoEntry: after the last code, and before a reset (the reset row adds it).
    std::uint16_t Entry = kNoEntry;
    std::uint8_t Width = 0;
    std::uint8_t Flags = 0;

    bool IsReset() const { return (Flags & kReset) != 0; }
    bool Widens() const { return (Flags & kWidens) != 0; }
    bool HasEntry() const { return Entry != kNoEntry; }
};

class LZWTrace {
public:
    // The alphabet's size: entries 0..AlphabetSize-1 are the one-byte strings.
    std::int32_t AlphabetSize = 0;
    // The dictionary's number of entries when a reset cleared it (entries AlphabetSize and on
    // were removed), or 0 when the dictionary was never reset.
    std::int32_t FullSize = 0;
    std::vector<LZWTraceRow> Rows;

    // The text of a row: the code's string, the entry added, and the byte after the string
    // (-1 at the end of the text). REQUIRES text to be the one the trace was taken of; a reset
    // row's string is the one of the code before it.
    static std::string_view StringOf(std::span<const std::uint8_t> text, const LZWTraceRow& row);
    static std::string_view EntryOf(std::span<const std::uint8_t> text, const LZWTraceRow& row);
    static int NextByteOf(std::span<const std::uint8_t> text, const LZWTraceRow& row);

    // Where row's code starts in the bit string written with a "." between codes, in
    // characters, dots counted. REQUIRES row < Rows.size(). O(number of widths).
    std::int64_t DottedStart(std::size_t row) const;

    // For the encoder, in this order: once the alphabet is settled, then each code as written.
    // REQUIRES text to outlive the recording.
    void Begin(std::span<const std::uint8_t> text, std::int32_t alphabetSize);
    void Code(std::uint32_t value, std::int32_t width);
    void Reset(std::uint32_t value, std::int32_t width);

private:
    void Add(LZWTraceRow row);

    // Rows from FirstRow on are written in Width digits; widths never shrink.
    struct WidthRun {
        std::size_t FirstRow;
        std::int32_t Width;
    };
    std::vector<WidthRun> widthRuns_;
    // While recording: the text, where the next string starts, the dictionary's size, and the
    // length of each entry's string (at most 512 entries).
    std::span<const std::uint8_t> text_;
    std::int64_t position_ = 0;
    std::int32_t size_ = 0;
    std::vector<std::uint16_t> lengths_;
};
