#pragma once
// Where things sit in a line of the hex editor, in content coordinates (x before horizontal
// scrolling, y within one line):
//
//   0000: 8441 0142 8241 020D  .A.B.A..
//   ^off  ^hex (4 groups of 2 bytes)  ^text (one cell a byte)
//
// Digits and characters take whole character widths of the fixed-pitch font, so hex digits
// line up from line to line. The gaps between the columns and between the groups are
// narrower than a character: with 16 MiB of data the offsets have 7 digits, and the line
// must still fit the window's hex pane at its designed size beside a vertical scroll bar.

#include <QFontMetrics>
#include <QRect>
#include <cstdint>

inline constexpr int kHexBytesPerLine = 8;
inline constexpr int kHexBytesPerGroup = 2;

enum class HexColumn { Hex, Text };

// A place under the mouse: which column, and the byte within the line (0..7).
struct HexHit {
    HexColumn column = HexColumn::Hex;
    int byteInLine = 0;
};

class HexLayout {
public:
    // offsetDigits: how many hex digits an offset shows.
    HexLayout(const QFontMetrics& metrics, int offsetDigits);

    int lineHeight() const { return lineHeight_; }
    int charWidth() const { return charWidth_; }
    int ascent() const { return ascent_; }
    int offsetDigits() const { return offsetDigits_; }
    // The whole line, margins included: wider than the viewport means scrolling sideways.
    int contentWidth() const { return textX_ + kHexBytesPerLine * charWidth_ + margin_; }

    // The offset text ("0000:") of a line, left edge.
    int offsetX() const { return margin_; }
    // The two-digit cell of byte i (0..7) of a line; digit 0 or 1 of it.
    QRect hexCell(int i) const;
    QRect hexDigit(int i, int digit) const;
    // The character cell of byte i of a line.
    QRect textCell(int i) const;

    HexHit hitTest(int x) const;

    // The number of hex digits offsets need so the largest one (the caret past the last
    // byte included) fits; never fewer than 4.
    static int OffsetDigitsFor(std::int64_t dataSize);

private:
    int charWidth_ = 0;
    int lineHeight_ = 0;
    int ascent_ = 0;
    int offsetDigits_ = 0;
    int margin_ = 0;     // before the offset and after the characters
    int columnGap_ = 0;  // after the offset's ":" and before the characters
    int groupGap_ = 0;   // between two groups of hex bytes
    int groupWidth_ = 0; // the digits of one group and the gap after it
    int hexX_ = 0;
    int textX_ = 0;
};
