#pragma once
// TViewWindows: the teaching views beside huffman's main window (the code tree, the coding
// step by step, the methods compared, the prefix-code workshop, the one-bit error). Opens each when first asked
// and keeps it, hands every view what each pack computed, ties them to one another and to the
// main window's code list and bit string, and closes them with the main window.
//
// The main window owns one of these and calls it from its handlers; the views never see the
// main window, and the main window never reaches into a view beyond what is here. Every view is
// shown through one helper, which also gives it the program's zoom (zoom.h): a new view shown
// there is zoomed with the others.

#include "huffman/core/shown_tree.h"

#include <QObject>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QEvent;
class QWidget;
class TBitErrorForm;
class TCompareForm;
class TFanoForm;
class TMainForm;
class TStepForm;
class TTreeForm;
class UserDialogs;

class TViewWindows : public QObject {
    Q_OBJECT
public:
    TViewWindows(TMainForm& form, UserDialogs& dialogs);

    // The views, null until first opened; each follows every pack while it exists.
    TTreeForm* TreeForm = nullptr;
    TStepForm* StepForm = nullptr;
    TCompareForm* CompareForm = nullptr;
    TFanoForm* FanoForm = nullptr;
    TBitErrorForm* BitErrorForm = nullptr;

    // Open (or bring forward) a view, showing what the last pack computed.
    void OpenTree();
    // While the steps show, the tree draws the forest of their current step, and the bit
    // string selects the code of their current LZW row.
    void OpenSteps();
    void OpenCompare();
    void OpenFano();
    // The experiment starts again on every pack it follows (shown, or when shown again).
    void OpenBitError();

    // What a pack by method computed for text: tree is its code tree (empty for LZW).
    void FollowPack(std::span<const std::uint8_t> text, int method, bool varLength, bool sym256, ShownForest tree);

    // The chosen symbol of the code list (-1: none) lights its path in the tree; the codes
    // under the bit string's selection light theirs.
    void SymbolChosen(int byte);
    void CodesSelected(const std::vector<std::string>& codes);

    // Every view, opened or not (null), for the main window's keys.
    std::vector<QWidget*> Views() const;
    // The view whose key event this is, as isWindowKey (form_parts.h) tells it; else null.
    QWidget* ViewOfKey(const QObject* watched, const QEvent* event,
                       bool (*isWindowKey)(const QWidget*, const QObject*, const QEvent*)) const;
    // Closes every open view (they are windows of their own and would keep the program alive).
    void CloseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StepForestChange(const ShownForest& forest);
    void StepCodeChange(qsizetype start, qsizetype length);
    void TreeSymbolClick(int byte);

    TMainForm& form_;
    UserDialogs& dialogs_;
    // What the last pack computed, for a view opened later.
    int lastMethod_ = 0;
    ShownForest lastTree_;
    std::vector<std::uint8_t> lastText_;
    bool lastVarLength_ = true;
    bool lastSym256_ = false;
    int lastCompareRow_ = -1;
};
