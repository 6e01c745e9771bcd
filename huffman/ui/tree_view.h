#pragma once
// TTreeView: draws a code tree (or a forest still being built) top-down: inner nodes with
// their weights, edges with their bits, leaves with their symbol, count and code. The picture
// is laid out once per tree (tree_layout.h) and only the nodes in sight are painted, so a
// tree of 256 leaves zooms and scrolls smoothly.
//
// The view fits the picture to the window until the user zooms (Ctrl+wheel, Ctrl+plus,
// Ctrl+minus); Ctrl+0 fits it again. A click on a leaf emits leafClicked. Highlighted nodes
// (a path from a root) are filled and their edges drawn thick.

#include "huffman/ui/tree_layout.h"

#include "huffman/core/shown_tree.h"

#include <QAbstractScrollArea>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;

class TTreeView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TTreeView(QWidget* parent = nullptr);

    // Shows forest; codes (indexed like its Nodes, possibly empty) are written under the
    // leaves that have one. Clears the highlight and fits the picture to the window.
    void setForest(ShownForest forest, std::vector<std::string> codes);
    // Node marks for a tree drawn for its own sake (the prefix-code workshop): a free place for
    // a new word (a dashed green box), a letter that breaks the condition (red).
    enum class NodeMark : std::uint8_t { Plain, Free, Breach };
    // Replaces the lines of the nodes (indexed like the forest's Nodes; an empty entry keeps a
    // node's own lines) and marks them; lays the picture out again. Cleared by setForest.
    void setNodeTexts(std::vector<std::vector<QString>> lines, std::vector<NodeMark> marks);
    NodeMark mark(std::int32_t index) const;
    const ShownForest& forest() const { return forest_; }
    const std::vector<std::string>& codes() const { return codes_; }
    const TreeLayout& layout() const { return layout_; }

    // Highlights the given nodes (indices into the forest's Nodes), and scrolls the first
    // leaf among them into sight; an empty list clears the highlight.
    void setHighlighted(std::vector<std::int32_t> nodes);
    // The highlighted nodes, ascending.
    const std::vector<std::int32_t>& highlighted() const { return highlighted_; }

    // The zoom of widths; heights follow it while the labels show (see heightZoom).
    double zoom() const { return zoom_; }
    // Whether the picture follows the window's size (until the user zooms).
    bool fitsWindow() const { return fit_; }
    void fitToWindow();
    void zoomIn();
    void zoomOut();
    // Whether the labels are drawn: at a small zoom only the boxes and edges are.
    bool labelsShown() const;
    // A node's box in viewport coordinates.
    QRectF nodeRect(std::int32_t index) const;
    // The node whose box holds a viewport point, or -1.
    std::int32_t nodeAt(QPointF viewportPoint) const;

    // The size of the whole picture at zoom 1.
    QSizeF pictureSize() const { return layout_.Size; }
    // Paints the whole picture from (0, 0), for saving it, at scale times its size at zoom 1;
    // lines grow with it, so that a large print keeps them visible.
    void paintPicture(QPainter& painter, double scale = 1) const;

    // The text shown for the symbol of a leaf of its own: the character, "пробел", or the
    // byte's number as the steps write it ("‹13›") for a byte without a picture.
    static QString SymbolText(std::uint8_t byte);

signals:
    void leafClicked(std::int32_t node);
    // After every change of the zoom, fitting included.
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Each node's lines of text, top to bottom.
    std::vector<QString> nodeLines(std::int32_t index) const;
    void relayout();
    // Zooms to factor, keeping the picture's point under the viewport point anchor in place.
    void setZoom(double factor, QPointF anchor);
    void updateScrollBars();
    // The zoom of heights: zoom() while the labels show, else at least what fills the window's
    // height.
    double heightZoom() const;
    QPointF toScene(QPointF viewportPoint) const;
    // Where the picture's origin is in the viewport (centred while smaller than it).
    QPointF origin() const;
    // lineScale: how many times wider than on screen the lines are drawn.
    void paintNodes(QPainter& painter, const QRectF& visible, bool withText, double lineScale = 1) const;

    ShownForest forest_;
    std::vector<std::string> codes_;
    std::vector<std::vector<QString>> ownLines_;
    std::vector<NodeMark> marks_;
    TreeLayout layout_;
    std::vector<std::int32_t> highlighted_;
    std::vector<char> isHighlighted_;
    double zoom_ = 1;
    bool fit_ = true;
};
