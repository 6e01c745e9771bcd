#include "hex_layout.h"

#include <QChar>
#include <algorithm>

HexLayout::HexLayout(const QFontMetrics& metrics, int offsetDigits)
    : charWidth_(std::max(1, metrics.horizontalAdvance(QLatin1Char('0')))),
      lineHeight_(metrics.height() + 2),
      ascent_(metrics.ascent() + 1),
      offsetDigits_(offsetDigits),
      margin_(std::max(2, charWidth_ / 4)),
      // Half a character sets the columns apart; a third of one still shows where a group
      // ends, since the digits themselves stand a few pixels apart already. The caret frame
      // reaches 2 px to the left of its cell, which every gap leaves room for.
      columnGap_(std::max(3, charWidth_ / 2)),
      groupGap_(std::max(3, charWidth_ / 3)),
      groupWidth_(kHexBytesPerGroup * 2 * charWidth_ + groupGap_)
{
    hexX_ = margin_ + (offsetDigits_ + 1) * charWidth_ + columnGap_;  // digits and ":"
    const int groups = kHexBytesPerLine / kHexBytesPerGroup;
    textX_ = hexX_ + groups * groupWidth_ - groupGap_ + columnGap_;
}

QRect HexLayout::hexCell(int i) const
{
    const int x = hexX_ + (i / kHexBytesPerGroup) * groupWidth_ + (i % kHexBytesPerGroup) * 2 * charWidth_;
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
    if (x >= textX_ - columnGap_ / 2)
        return {HexColumn::Text, std::clamp((x - textX_) / charWidth_, 0, kHexBytesPerLine - 1)};
    const int rel = x - hexX_;
    if (rel < 0)
        return {HexColumn::Hex, 0};
    const int group = std::min(rel / groupWidth_, kHexBytesPerLine / kHexBytesPerGroup - 1);
    const int inGroupX = rel - group * groupWidth_;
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
