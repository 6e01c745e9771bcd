#include "compare_chart.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kBarHeight = 16;
constexpr int kBarGap = 6;
constexpr int kMargin = 8;
constexpr int kLegendHeight = 22;

const QColor kDataColour(0x32, 0x6e, 0xd2);
const QColor kServiceColour(0x9c, 0xbc, 0xee);
const QColor kReferenceColour(0xa8, 0xa8, 0xa8);
const QColor kLimitColour(0x28, 0xa0, 0x3c);

void LegendEntry(QPainter& painter, int& x, int y, const QColor& colour, const QString& text)
{
    painter.fillRect(x, y + 3, 12, 12, colour);
    painter.setPen(Qt::black);
    painter.drawRect(x, y + 3, 12, 12);
    x += 16;
    painter.drawText(QRect(x, y, 1000, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += painter.fontMetrics().horizontalAdvance(text) + 16;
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

QSize TCompareChart::sizeHint() const
{
    const int rows = static_cast<int>(bars_.size());
    return {560, 2 * kMargin + kLegendHeight + rows * (kBarHeight + kBarGap)};
}

QSize TCompareChart::minimumSizeHint() const
{
    return {300, sizeHint().height()};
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
    int x = kMargin;
    LegendEntry(painter, x, kMargin, kDataColour, tr("данные"));
    LegendEntry(painter, x, kMargin, kServiceColour, tr("служебная часть"));
    LegendEntry(painter, x, kMargin, kReferenceColour, tr("текст без сжатия"));
    LegendEntry(painter, x, kMargin, kLimitColour, tr("предел по энтропии"));

    const int left = kMargin + nameWidth + 8;
    const int span = std::max(10, width() - left - valueWidth - 2 * kMargin - 6);
    int y = kMargin + kLegendHeight;
    for (const Bar& bar : bars_) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(kMargin, y, nameWidth, kBarHeight), Qt::AlignRight | Qt::AlignVCenter, bar.Name);
        const double scale = longest > 0 ? span / longest : 0;
        const int dataWidth = static_cast<int>(bar.Data * scale + 0.5);
        const int serviceWidth = static_cast<int>((bar.Data + bar.Service) * scale + 0.5) - dataWidth;
        const QColor colour = bar.BarKind == Kind::Reference ? kReferenceColour
                              : bar.BarKind == Kind::Limit   ? kLimitColour
                                                             : kDataColour;
        painter.fillRect(left, y, dataWidth, kBarHeight, colour);
        painter.fillRect(left + dataWidth, y, serviceWidth, kBarHeight, kServiceColour);
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.drawRect(left, y, dataWidth + serviceWidth, kBarHeight);
        painter.setPen(Qt::black);
        painter.drawText(QRect(left + dataWidth + serviceWidth + 6, y, valueWidth + 4, kBarHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         bar.Value);
        y += kBarHeight + kBarGap;
    }
}
