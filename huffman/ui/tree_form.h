#pragma once
// TTreeForm: the window that shows the code tree of the last pack by Huffman or Shannon-Fano,
// the very tree the coder built, so its tie rules show. A window of its own beside the main
// window; the main window hands it each new tree and ties it to the code list and the bit
// string: a symbol or a stretch of bits highlights its path from the root (decoding made
// visible), a click on a leaf reports the leaf's symbol.
//
// For LZW, and while nothing is packed, the window says why there is no tree. The picture can
// be saved as PNG or SVG. The window keeps its own copy of what it shows and never reads the
// coders' tables.

#include "common/files/whole_file.h"
#include "huffman/core/shown_tree.h"

#include <QSizeF>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QStackedWidget;
class QToolButton;
class TTreeView;
class UserDialogs;

// The codes of the dotted bit string that the characters [start, end) touch, in order, at
// most limit of them; with start == end, the code the position stands in or just after. A
// code is a maximal run of '0' and '1'. Costs the length of the codes found, not of the text.
std::vector<std::string> CodesUnder(QStringView dotted, qsizetype start, qsizetype end, std::size_t limit = 256);

class TTreeForm : public QWidget {
    Q_OBJECT
public:
    // dialogs: the save dialog and error messages go through it.
    explicit TTreeForm(UserDialogs& dialogs, QWidget* parent = nullptr);

    // The result of the last pack: method (kMethodHuffman, kMethodShannonFano, kMethodLZW)
    // and the code tree it built (empty when nothing was packed). Shows it at once.
    void ShowPackedTree(std::uint8_t method, const ShownForest& tree);

    // Highlights the path from the root to the leaf of byte (nothing for -1 or a byte not in
    // the tree shown).
    void HighlightSymbol(int byte);
    // Highlights the paths the codes take from the root of the finished tree, as a decoder
    // walks them (a code cut short lights the part it walks). Only while the finished tree is
    // shown.
    void HighlightCodes(const std::vector<std::string>& codes);

    // Highlights the given nodes of the tree or forest shown (indices into its Nodes; others
    // are ignored), e.g. the nodes a step of a build takes.
    void HighlightNodes(std::vector<std::int32_t> nodes);

    // What the window shows, for whoever checks it: the tree (empty while a message shows),
    // the codes under the leaves (indexed like its Nodes), the highlighted nodes ascending,
    // the message ("" while a tree shows).
    const ShownForest& ShownTree() const;
    const std::vector<std::string>& ShownCodes() const;
    std::vector<std::int32_t> HighlightedNodes() const;
    QString Message() const;

    // Saves the picture: SVG when path ends with ".svg" (any case), else PNG at PngScale.
    // Replaces a file there only when existing is Replace (see FileWriter). Throws CoreError
    // when the picture cannot be made or the file cannot be written, TargetTakenError when a
    // file there is kept.
    void SavePicture(const QString& path, ExistingTarget existing = ExistingTarget::Keep) const;
    // The scale of a saved PNG of a picture of the given size at zoom 1, while the view shows
    // it at zoom: wide enough to print (2000 pixels, enlarged at most 4 times), never smaller
    // than the view shows it nor than zoom 1, and at most 12000 pixels either way.
    static double PngScale(QSizeF picture, double zoom);

    // Controls, named by objectName as here.
    QLabel* CaptionLabel = nullptr;
    // Says how to read the labels while the picture is too small for them.
    QLabel* HintLabel = nullptr;
    QToolButton* FitBtn = nullptr;
    QToolButton* ZoomInBtn = nullptr;
    QToolButton* ZoomOutBtn = nullptr;
    QToolButton* SaveBtn = nullptr;
    QStackedWidget* Pages = nullptr;
    QLabel* MessageLabel = nullptr;
    TTreeView* TreeView = nullptr;

public slots:
    // Shows a forest as it stands at some step of a build (several roots; a leaf may stand for
    // a group of symbols not yet split); codes are not shown, as they are not known yet.
    void ShowForest(const ShownForest& forest);
    // Returns to the tree of the last pack.
    void ShowFinishedTree();
    // Asks for a file name and saves the picture there.
    void SaveBtnClick();

signals:
    // A leaf of one symbol was clicked.
    void symbolClicked(int byte);

private:
    void ShowMessage(const QString& text);
    // The zoom and save buttons work only while a tree shows.
    void EnablePictureButtons(bool enabled);
    void LeafClicked(std::int32_t node);

    UserDialogs& dialogs_;
    std::uint8_t method_ = 0;
    ShownForest finished_;
    bool showingFinished_ = false;
};
