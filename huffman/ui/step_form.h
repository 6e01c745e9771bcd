#pragma once
// TStepForm: the step-by-step window. Beside the main window (a window of its own, not
// modal), it shows how the last pack came about: the merges of Huffman's method, the splits
// of Shannon-Fano's, or the LZW trace table, one row per step, with a sentence on the
// current step. First / previous / next / last, the slider and the table all move the
// current step; the window tells the others through two signals, so that the tree view
// can draw the forest of the step and the main window can highlight the step's code.
//
// The steps come from the core's recordings (build_steps.h, lzw_trace.h), made on the
// window's own coder tables, so following a pack never disturbs the main window's. Every
// control is a public member whose objectName is its member name.

#include "huffman/core/lzw_tables.h"
#include "huffman/core/prefix_state.h"
#include "huffman/core/shown_tree.h"

#include <QWidget>
#include <cstdint>
#include <span>

class QLabel;
class QPushButton;
class QSlider;
class QTableView;
class TStepModel;

class TStepForm : public QWidget {
    Q_OBJECT
public:
    explicit TStepForm(QWidget* parent = nullptr);
    ~TStepForm() override;

    static const QString kCaption;  // "Шаг за шагом"

    // Records and shows the steps of packing text by method (kMethodHuffman,
    // kMethodShannonFano or kMethodLZW) with the LZW options varLength and sym256, exactly
    // as the last pack used them. Keeps the current step when the method is the same and the
    // step still exists, else goes to the first; then emits the signals of the current step.
    // Throws what the coders throw (nothing for the texts a memo holds).
    void Follow(std::span<const std::uint8_t> text, std::uint8_t method, bool varLength, bool sym256);

    // The current step: a row of StepsView, 0 for the first; -1 when there are no steps.
    int CurrentStep() const { return current_; }
    int StepCount() const;
    // Moves to step (clamped to the steps there are).
    void SetCurrentStep(int step);
    // Huffman and Shannon-Fano: the forest as it stands after the current step, the one
    // stepForestChanged last gave; the empty forest when there are no steps or they are LZW's.
    ShownForest CurrentForest() const;

    QLabel* TitleLabel = nullptr;
    QTableView* StepsView = nullptr;
    QPushButton* FirstBtn = nullptr;
    QPushButton* PrevBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* LastBtn = nullptr;
    QSlider* StepSlider = nullptr;
    QLabel* ExplainLabel = nullptr;

signals:
    // Huffman and Shannon-Fano: the forest as it stands after the current step (the start:
    // the leaves; the last step: the finished tree). Emitted whenever the current step
    // changes and after every Follow.
    void stepForestChanged(const ShownForest& forest);
    // LZW: the current row's code in the bit string PackedMemo shows, as characters of the
    // string with its dots; length 0 when there is none (another method, no steps).
    void stepCodeChanged(qsizetype start, qsizetype length);

private:
    void ShowCurrent();

    TStepModel* model_ = nullptr;
    std::uint8_t method_ = kMethodHuffman;
    bool varLength_ = true;
    bool sym256_ = false;
    int current_ = -1;
    // The window's own coder tables.
    PrefixCoderState prefix_;
    LZWTables lzw_;
};
