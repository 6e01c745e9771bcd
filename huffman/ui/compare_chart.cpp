/*
 * Draws a legend and one horizontal bar for each entry of bars_, all to one common scale, so that
 * their lengths compare directly. New bars or a new scale both repaint the widget and tell the
 * layout that the wanted size has changed. The height asked for and the painting add up the same
 * rounded measures, so a change to the vertical layout in one must be made in the other too.
 */
#include "compare_chart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The chart's measures as designed; drawn times the chart's scale.
constexpr int kBarHeight = 16;
constexpr int kBarGap = 6;
constexpr int kMargin = 8;
constexpr int kLegendHeight = 22;

const QColor kDataColour(0x32, 0x6e, 0xd2);
const QColor kServiceColour(0x9c, 0xbc, 0xee);
const QColor kReferenceColour(0xa8, 0xa8, 0xa8);
const QColor kLimitColour(0x28, 0xa0, 0x3c);

// Moves x past the entry it draws, so calls sharing one x set the entries in a row. The text
// rectangle is far wider than a label so as not to cut it; the step to the next entry comes from
// the measured text.
void LegendEntry(QPainter& painter, int& x, int y, const QColor& colour, const QString& text, double scale)
{
    const auto scaled = [scale](int designed) { return static_cast<int>(std::lround(designed * scale)); };
    const QRect box(x, y + scaled(3), scaled(12), scaled(12));
    painter.fillRect(box, colour);
    painter.setPen(Qt::black);
    painter.drawRect(box);
    x += scaled(16);
    painter.drawText(QRect(x, y, scaled(1000), scaled(18)), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += painter.fontMetrics().horizontalAdvance(text) + scaled(16);
}

} // namespace

TCompareChart::TCompareChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CompareChart"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TCompareChart::setBars(std::vector<Bar> bars)
{
    bars_ = std::move(bars);
    updateGeometry();
    update();
}

void TCompareChart::setScale(double scale)
{
    scale_ = scale;
    updateGeometry();
    update();
}

// Each measure is rounded by itself before any sum: at scale 1.1 a bar and its gap take 18 + 7 =
// 25 px, not the 24 of 22 * 1.1 rounded once.
int TCompareChart::scaled(int designed) const
{
    return static_cast<int>(std::lround(designed * scale_));
}

int TCompareChart::heightFor(int bars) const
{
    return 2 * scaled(kMargin) + scaled(kLegendHeight) + bars * (scaled(kBarHeight) + scaled(kBarGap));
}

QSize TCompareChart::sizeHint() const
{
    return {scaled(560), heightFor(static_cast<int>(bars_.size()))};
}

QSize TCompareChart::minimumSizeHint() const
{
    return {scaled(300), sizeHint().height()};
}

void TCompareChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    int nameWidth = 0;
    int valueWidth = 0;
    double longest = 0;
    for (const Bar& bar : bars_) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(bar.Name));
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(bar.Value));
        longest = std::max(longest, bar.Data + bar.Service);
    }
    int x = scaled(kMargin);
    LegendEntry(painter, x, scaled(kMargin), kDataColour, tr("данные"), scale_);
    LegendEntry(painter, x, scaled(kMargin), kServiceColour, tr("служебная часть"), scale_);
    LegendEntry(painter, x, scaled(kMargin), kReferenceColour, tr("текст без сжатия"), scale_);
    LegendEntry(painter, x, scaled(kMargin), kLimitColour, tr("предел по энтропии"), scale_);

    const int left = scaled(kMargin) + nameWidth + scaled(8);
    // What is left for the longest bar beside the names and figures. At scale 1, with width 560,
    // names 120 and figures 50, left is 136 and span 560 - 136 - 50 - 16 - 6 = 352. The floor of
    // 10 keeps the length positive in a very narrow widget.
    const int span = std::max(10, width() - left - valueWidth - 2 * scaled(kMargin) - scaled(6));
    int y = scaled(kMargin) + scaled(kLegendHeight);
    for (const Bar& bar : bars_) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(scaled(kMargin), y, nameWidth, scaled(kBarHeight)), Qt::AlignRight | Qt::AlignVCenter, bar.Name);
        // With no positive length at all the scale is 0, which avoids dividing by zero.
        const double scale = longest > 0 ? span / longest : 0;
        const int dataWidth = static_cast<int>(bar.Data * scale + 0.5);
        // The end of the whole bar is rounded, then the data part taken off, so the two parts meet
        // without a gap and rounding errors do not add up. With parts of 0.7 px each the whole is
        // 1 px, not 1 + 1.
        const int serviceWidth = static_cast<int>((bar.Data + bar.Service) * scale + 0.5) - dataWidth;
        const QColor colour = bar.BarKind == Kind::Reference ? kReferenceColour
                              : bar.BarKind == Kind::Limit   ? kLimitColour
                                                             : kDataColour;
        painter.fillRect(left, y, dataWidth, scaled(kBarHeight), colour);
        painter.fillRect(left + dataWidth, y, serviceWidth, scaled(kBarHeight), kServiceColour);
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.drawRect(left, y, dataWidth + serviceWidth, scaled(kBarHeight));
        painter.setPen(Qt::black);
        painter.drawText(QRect(left + dataWidth + serviceWidth + scaled(6), y, valueWidth + scaled(4), scaled(kBarHeight)), Qt::AlignLeft | Qt::AlignVCenter,
                         bar.Value);
        y += scaled(kBarHeight) + scaled(kBarGap);
    }
}
