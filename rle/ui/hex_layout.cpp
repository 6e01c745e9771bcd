#include "hex_layout.h"

#include <QChar>
#include <algorithm>

namespace {
constexpr int kGroupWidthChars = kHexBytesPerGroup * 2 + 1;  // digits and the gap after them
}

HexLayout::HexLayout(const QFontMetrics& metrics, int offsetDigits)
    : charWidth_(std::max(1, metrics.horizontalAdvance(QLatin1Char('0')))),
      lineHeight_(metrics.height() + 2),
      ascent_(metrics.ascent() + 1),
      offsetDigits_(offsetDigits),
      margin_(std::max(2, charWidth_ / 4))
{
    // Kept narrow so the window's hex pane shows whole lines beside a vertical scroll bar:
    // one space after ":", one between groups, one and a bit before the characters.
    hexX_ = margin_ + (offsetDigits_ + 2) * charWidth_;
    const int groups = kHexBytesPerLine / kHexBytesPerGroup;
    textX_ = hexX_ + (groups * kGroupWidthChars - 1) * charWidth_ + charWidth_ + margin_;
}

QRect HexLayout::hexCell(int i) const
{
    const int x = hexX_ + ((i / kHexBytesPerGroup) * kGroupWidthChars + (i % kHexBytesPerGroup) * 2) * charWidth_;
    return QRect(x, 0, 2 * charWidth_, lineHeight_);
}

QRect HexLayout::hexDigit(int i, int digit) const
{
    const QRect cell = hexCell(i);
    return QRect(cell.x() + digit * charWidth_, 0, charWidth_, lineHeight_);
}

QRect HexLayout::textCell(int i) const
{
    return QRect(textX_ + i * charWidth_, 0, charWidth_, lineHeight_);
}

HexHit HexLayout::hitTest(int x) const
{
    // The gap between the columns is split in the middle, a gap between groups belongs to the
    // byte before it, so a click anywhere in a line lands on some byte.
    if (x >= textX_ - (charWidth_ + margin_) / 2)
        return {HexColumn::Text, std::clamp((x - textX_) / charWidth_, 0, kHexBytesPerLine - 1)};
    const int rel = x - hexX_;
    if (rel < 0)
        return {HexColumn::Hex, 0};
    const int group = std::min(rel / (kGroupWidthChars * charWidth_), kHexBytesPerLine / kHexBytesPerGroup - 1);
    const int inGroupX = rel - group * kGroupWidthChars * charWidth_;
    const int inGroup = std::min(inGroupX / (2 * charWidth_), kHexBytesPerGroup - 1);
    return {HexColumn::Hex, group * kHexBytesPerGroup + inGroup};
}

int HexLayout::OffsetDigitsFor(std::int64_t dataSize)
{
    int digits = 1;
    for (std::int64_t v = dataSize / 16; v > 0; v /= 16)
        ++digits;
    return std::max(4, digits);
}
