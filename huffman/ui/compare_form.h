#pragma once
// TCompareForm: every method on one text, side by side: the packed sizes (data, service part,
// total), both compression ratios and the bits per symbol against the entropy limit, in a
// table and a bar chart. A window of its own beside the main window; the main window hands
// it the text of each pack.
//
// Each figure comes from the very core functions and the same formatting as the main
// window's presentation of that method, run on the window's own coder tables, so the table
// agrees with the main window's labels and the main window's tables are never touched. RLE
// is packed as the rle program packs it, without the .rle file's header.

#include "huffman/core/lzw_tables.h"
#include "huffman/core/prefix_state.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <span>
#include <vector>

class QLabel;
class QStackedWidget;
class QTableWidget;
class TCompareChart;

class TCompareForm : public QWidget {
    Q_OBJECT
public:
    // The rows of the table, top to bottom.
    enum Row { kRowRLE, kRowHuffman, kRowShannonFano, kRowLZWGrowing, kRowLZWOneWidth, kRowLZW256, kRowCount };
    // The columns of the table.
    enum Column {
        kColumnMethod,
        kColumnDataBits,
        kColumnServiceBits,
        kColumnTotalBits,
        kColumnRatio,
        kColumnRatioWithService,
        kColumnBitsPerSymbol,
        kColumnCount
    };

    explicit TCompareForm(QWidget* parent = nullptr);

    // The text of the last pack (Windows-1251 bytes). The figures are computed at once when
    // the window is shown, else when it is shown next; the same text again costs nothing.
    // packedRow: the row of the method and options the main window packed with, shown in bold
    // (-1: none of the rows).
    void ShowText(std::span<const std::uint8_t> text, int packedRow = -1);
    // The row of a pack by method (kMethodHuffman, kMethodShannonFano, kMethodLZW) with the
    // LZW options, or -1 (LZW over 256 symbols in one width has no row).
    static int RowOf(int method, bool varLength, bool sym256);
    int PackedRow() const { return packedRow_; }

    // The text of a cell as shown.
    QString Cell(int row, int column) const;
    // The label lines the main window shows for a row's method (empty for RLE, which it has
    // not), as each row's tooltip shows them.
    QStringList PresentedLabels(int row) const;
    // "" while the table shows, else the message shown instead (no text yet).
    QString Message() const;

    QStackedWidget* Pages = nullptr;
    QLabel* MessageLabel = nullptr;
    QLabel* CaptionLabel = nullptr;
    QTableWidget* Table = nullptr;
    QLabel* EntropyLabel = nullptr;
    QLabel* FootnoteLabel = nullptr;
    TCompareChart* Chart = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Compute();
    // Holds the window to the least size that shows everything whole at the current font and
    // texts: the table's every column at its contents' width and every row, the wrapped lines
    // at that width (the entropy line as long as its figures can make it, also before the
    // first figures), and the chart's least. The zoom's check of which steps the screen holds
    // reads it.
    // factor: the scale the window's fonts stand at (1 as designed).
    void FitLeastSize(double factor);
    QString EntropyText(double entropy, double limitBits) const;

    void MarkPackedRow();

    std::vector<std::uint8_t> text_;
    int packedRow_ = -1;
    bool stale_ = true;
    bool computedOnce_ = false;
    std::vector<std::uint8_t> computedText_;
    // The window's own coder tables: the main window's are never touched.
    PrefixCoderState prefix_;
    LZWTables lzw_;
};
