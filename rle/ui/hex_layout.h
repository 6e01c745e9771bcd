#pragma once
// Where things sit in a line of the hex editor, in content coordinates (x before horizontal
// scrolling, y within one line):
//
//   0000: 8441 0142 8241 020D  .A.B.A..
//   ^off  ^hex (4 groups of 2 bytes)  ^text (one cell a byte)
//
// Cells are whole character widths of the fixed-pitch font, so hex digits line up.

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
    int margin_ = 0;
    int hexX_ = 0;
    int textX_ = 0;
};
