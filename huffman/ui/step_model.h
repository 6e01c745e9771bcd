#pragma once
// The table of the step-by-step window: the steps the core recorded for the last pack, as
// rows of text in the user's language made only when the view asks for them.
//
// Huffman and Shannon-Fano: row 0 is the start (the leaves, or the one group of all
// symbols), row k the k-th merge or split, so that a row's forest is ForestAfterStep(k).
// LZW: one row per code written, straight from the trace; a megabyte gives some 500 000
// rows, each kept in a dozen bytes and spelled out when shown.

#include "huffman/core/build_steps.h"
#include "huffman/core/lzw_trace.h"
#include "huffman/ui/shown_byte.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string_view>
#include <vector>

class TStepModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TStepModel(QObject* parent = nullptr);

    // Shows the steps of a prefix build (Huffman or Shannon-Fano).
    void ShowBuild(BuildSteps steps);
    // Shows an LZW trace of text (the model keeps its own copy of the text).
    void ShowTrace(std::vector<std::uint8_t> text, LZWTrace trace);
    // Shows nothing.
    void Clear();

    bool IsTrace() const { return isTrace_; }
    const BuildSteps& Steps() const { return steps_; }
    const LZWTrace& Trace() const { return trace_; }

    // One sentence on a row, for the line under the table.
    QString Explanation(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString BuildCell(int row, int column) const;
    QString TraceCell(int row, int column) const;
    QString TraceExplanation(int row) const;
    QString BuildExplanation(int row) const;

    bool isTrace_ = false;
    BuildSteps steps_;
    // For each prefix row, the bytes under each entry of the working list (Huffman) before
    // the row's merge; filled by ShowBuild from the records. Row r's list is groups_[r].
    std::vector<QStringList> groups_;
    std::vector<std::uint8_t> text_;
    LZWTrace trace_;
};
