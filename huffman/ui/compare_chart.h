#pragma once
// TCompareChart: horizontal bars of the packed sizes, one per method, each split into its
// data part and its service part, beside bars for the text unpacked and for the entropy
// limit. Painted with QPainter; the longest bar fills the width.

#include <QString>
#include <QWidget>
#include <vector>

class TCompareChart : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Method, Reference, Limit };
    struct Bar {
        QString Name;
        double Data = 0;     // bits
        double Service = 0;  // bits, drawn after the data part
        QString Value;       // the figure written after the bar
        Kind BarKind = Kind::Method;
    };

    explicit TCompareChart(QWidget* parent = nullptr);

    void setBars(std::vector<Bar> bars);
    const std::vector<Bar>& bars() const { return bars_; }

    // The chart's measures (bars, gaps, margins) in designed pixels times scale, as its font is
    // scaled: 1 as designed.
    void setScale(double scale);
    // The height that shows bars whole, with the legend, at the current scale.
    int heightFor(int bars) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int scaled(int designed) const;

    std::vector<Bar> bars_;
    double scale_ = 1;
};
