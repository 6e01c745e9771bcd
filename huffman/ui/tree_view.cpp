/*
 * Draws a code tree on a scrollable, zoomable viewport and saves the same picture through another
 * painter. New content goes through relayout, which measures the node texts and stores the boxes
 * in scene units; after that, zooming and scrolling change just zoom_, fit_ and the scroll bar
 * values. Painting, hit testing and scrolling to a leaf share one mapping between scene and
 * viewport, built from origin, zoom_ and heightZoom, so a change to it must reach toScene,
 * nodeRect and paintEvent together. While fit_ is set, each resize fits the picture again.
 */
#include "tree_view.h"

#include "common/ui/zoom.h"
#include "huffman/ui/shown_byte.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Also bounds fitting: in a viewport 600 pixels wide, a picture wider than 30000 stays at 0.02 and
// has to be scrolled.
constexpr double kMinZoom = 0.02;
constexpr double kMaxZoom = 8;
// Fitting never enlarges a small tree past this: a few leaves stay a sensible size.
constexpr double kMaxFitZoom = 2;
constexpr double kZoomStep = 1.25;
// Below this height of a line on screen, text is left out: it would be a grey smear.
constexpr double kLeastTextHeight = 5;

// Lines keep their width on screen at any zoom, so that a whole large tree still shows its
// shape; at zoom 1 (a saved picture) the widths are as given.
QPen Pen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    // A cosmetic pen ignores the painter's scale, so whoever wants thicker lines must multiply the
    // width, as paintNodes does with lineScale.
    pen.setCosmetic(true);
    return pen;
}

// A group leaf shows this many of its symbols at most.
constexpr std::size_t kShownGroupSymbols = 5;

const QColor kInnerFill(0xe8, 0xee, 0xf6);
const QColor kLeafFill(0xff, 0xf6, 0xd5);
const QColor kHighlightFill(0xff, 0xb3, 0x47);
const QColor kHighlightEdge(0xd0, 0x30, 0x10);
const QColor kCodeColour(0x10, 0x40, 0xb0);
const QColor kBitColour(0x60, 0x60, 0x60);
const QColor kFreeEdge(0x2a, 0x8a, 0x2a);
const QColor kFreeFill(0xe6, 0xf5, 0xe6);
const QColor kBreachColour(0xd0, 0x10, 0x10);
const QColor kBreachFill(0xff, 0xe0, 0xe0);

} // namespace

TTreeView::TTreeView(QWidget* parent) : QAbstractScrollArea(parent)
{
    QFont face = font();
    // The layout counts in pixels at zoom 1, and relayout and both painting paths take their
    // metrics from this same font. A font changed later without a new relayout would leave text
    // that no longer fits its boxes.
    face.setPixelSize(12);
    setFont(face);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Accepts focus by click and by Tab; without focus keyPressEvent would not get the zoom keys.
    setFocusPolicy(Qt::StrongFocus);
    // Ctrl+plus, Ctrl+minus and Ctrl+0 zoom the picture here, not the program.
    setProperty(kOwnZoomKeys, true);
}

QString TTreeView::SymbolText(std::uint8_t byte)
{
    // Alone in its box a blank would look like a missing label, so it is written as a word.
    if (byte == ' ')
        return tr("пробел");
    return ShownByte(byte);
}

// relayout sizes a box from these lines and paintNodes asks for them again to draw, so whatever
// changes the result (codes_, ownLines_, the forest) must be followed by relayout.
std::vector<QString> TTreeView::nodeLines(std::int32_t index) const
{
    // A caller's own lines replace the whole label, weight and code included. The size check lets
    // ownLines_ be shorter than the node list, or empty.
    if (static_cast<std::size_t>(index) < ownLines_.size() && !ownLines_[static_cast<std::size_t>(index)].empty())
        return ownLines_[static_cast<std::size_t>(index)];
    const ShownNode& node = forest_.Nodes[static_cast<std::size_t>(index)];
    const QString weight = QString::number(node.Weight);
    if (!node.IsLeaf())
        return {weight};
    QString symbols;
    // The limit has one symbol of slack, so that the ellipsis never stands for a single symbol: 6
    // symbols are all written, while 7 give the first 5 followed by " … (7)".
    const std::size_t shown = node.Symbols.size() > kShownGroupSymbols + 1 ? kShownGroupSymbols : node.Symbols.size();
    if (node.Symbols.size() == 1) {
        symbols = SymbolText(static_cast<std::uint8_t>(node.Symbols[0]));
    } else {
        // A group's symbols stand between blanks: a space among them is "␣".
        for (std::size_t i = 0; i < shown; ++i) {
            if (i > 0)
                symbols += QLatin1Char(' ');
            symbols += ShownByte(static_cast<std::uint8_t>(node.Symbols[i]));
        }
    }
    if (shown < node.Symbols.size())
        symbols += QStringLiteral(" … (%1)").arg(node.Symbols.size());
    std::vector<QString> lines{symbols, weight};
    // The code has to be the third line, since paintNodes picks the code colour by line number. A
    // node beyond the end of codes_, or with an empty code, gets two lines.
    if (static_cast<std::size_t>(index) < codes_.size() && !codes_[static_cast<std::size_t>(index)].empty())
        lines.push_back(QString::fromStdString(codes_[static_cast<std::size_t>(index)]));
    return lines;
}

void TTreeView::setForest(ShownForest forest, std::vector<std::string> codes)
{
    forest_ = std::move(forest);
    codes_ = std::move(codes);
    // Own lines, marks and highlights are indexed by the nodes of the previous forest, so they go
    // before relayout, which would otherwise measure the old texts. isHighlighted_ must match the
    // new node count, as setHighlighted and paintNodes index it without a check.
    ownLines_.clear();
    marks_.clear();
    highlighted_.clear();
    isHighlighted_.assign(forest_.Nodes.size(), 0);
    relayout();
    fitToWindow();
}

void TTreeView::setNodeTexts(std::vector<std::vector<QString>> lines, std::vector<NodeMark> marks)
{
    ownLines_ = std::move(lines);
    marks_ = std::move(marks);
    relayout();
    // New texts change the size of the picture but not its nodes, so the highlight stays. A zoom
    // the user chose is kept too, and just the scroll ranges follow the new size.
    if (fit_)
        fitToWindow();
    else
        updateScrollBars();
    viewport()->update();
}

TTreeView::NodeMark TTreeView::mark(std::int32_t index) const
{
    return static_cast<std::size_t>(index) < marks_.size() ? marks_[static_cast<std::size_t>(index)] : NodeMark::Plain;
}

void TTreeView::relayout()
{
    const QFontMetricsF metrics(font());
    std::vector<QSizeF> sizes(forest_.Nodes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::vector<QString> lines = nodeLines(static_cast<std::int32_t>(i));
        double width = 0;
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        const bool leaf = forest_.Nodes[i].IsLeaf();
        // The padding of 6 in height is the 3 pixels above and below the text that paintNodes
        // counts on. The least widths, 30 for a leaf and 28 for an inner node, keep a one-digit
        // weight from making a sliver of a box.
        sizes[i] = QSizeF(std::max(width + (leaf ? 10 : 14), leaf ? 30.0 : 28.0),
                          static_cast<double>(lines.size()) * metrics.height() + 6);
    }
    layout_ = LayOutForest(forest_, sizes);
}

// Indices must lie within the current forest; they are used unchecked. Sorting makes the leaf
// scrolled to the one with the lowest index when several are given, whatever the caller's order.
void TTreeView::setHighlighted(std::vector<std::int32_t> nodes)
{
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    highlighted_ = std::move(nodes);
    std::fill(isHighlighted_.begin(), isHighlighted_.end(), 0);
    std::int32_t leaf = -1;
    for (const std::int32_t index : highlighted_) {
        isHighlighted_[static_cast<std::size_t>(index)] = 1;
        if (leaf < 0 && forest_.Nodes[static_cast<std::size_t>(index)].IsLeaf())
            leaf = index;
    }
    if (leaf >= 0) {
        const QRectF box = nodeRect(leaf);
        // A leaf that is even partly out of sight is brought to the middle. The box is in viewport
        // coordinates, so its distance from the centre is added to the scroll value: at value 100,
        // with a box centre at 900 in a viewport 600 wide, the new value is 100 + 900 - 300 = 700.
        // The scroll bar cuts off what exceeds its range.
        if (!QRectF(viewport()->rect()).contains(box)) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                            static_cast<int>(box.center().x() - viewport()->width() / 2.0));
            verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                          static_cast<int>(box.center().y() - viewport()->height() / 2.0));
        }
    }
    viewport()->update();
}

void TTreeView::fitToWindow()
{
    fit_ = true;
    const QSizeF size = layout_.Size;
    double factor = kMaxFitZoom;
    // The tighter side decides: a picture of 3000 by 500 in a viewport of 600 by 400 gives min(2,
    // 0.2, 0.8) = 0.2. An empty layout skips the division and takes the largest fitting zoom.
    if (size.width() > 0 && size.height() > 0)
        factor = std::min({factor, viewport()->width() / size.width(), viewport()->height() / size.height()});
    zoom_ = std::clamp(factor, kMinZoom, kMaxZoom);
    updateScrollBars();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit zoomChanged();
}

bool TTreeView::labelsShown() const
{
    return QFontMetricsF(font()).height() * zoom_ >= kLeastTextHeight;
}

double TTreeView::heightZoom() const
{
    // While the labels show, both directions must share one zoom, or the text would be stretched.
    // Otherwise, at zoom 0.1 with a picture 1000 high in a viewport 600 high, heights use max(0.1,
    // min(1, 0.6)) = 0.6.
    if (labelsShown() || layout_.Size.height() <= 0)
        return zoom_;
    // Too small to read, a wide tree would be a thin strip: it fills the height instead (up to
    // its size at zoom 1), so that its shape shows.
    return std::max(zoom_, std::min(1.0, viewport()->height() / layout_.Size.height()));
}

QPointF TTreeView::toScene(QPointF viewportPoint) const
{
    const QPointF at = origin();
    return {(viewportPoint.x() - at.x()) / zoom_, (viewportPoint.y() - at.y()) / heightZoom()};
}

void TTreeView::zoomIn()
{
    setZoom(zoom_ * kZoomStep, QRectF(viewport()->rect()).center());
}

void TTreeView::zoomOut()
{
    setZoom(zoom_ / kZoomStep, QRectF(viewport()->rect()).center());
}

void TTreeView::setZoom(double factor, QPointF anchor)
{
    fit_ = false;
    // The scene point has to be taken before zoom_ changes, because toScene reads it. At zoom 1
    // and scroll value 100, an anchor at x = 200 lies over scene x = 300; at zoom 1.25 the new
    // value is 375 - 200 = 175, which puts 300 under the anchor again.
    const QPointF scenePoint = toScene(anchor);
    zoom_ = std::clamp(factor, kMinZoom, kMaxZoom);
    // The ranges must grow first, since setValue cuts a value to the current range. A picture
    // narrower than the viewport has the range 0 to 0, so there origin centres it and the anchor
    // is not kept.
    updateScrollBars();
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(scenePoint.x() * zoom_ - anchor.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(scenePoint.y() * heightZoom() - anchor.y())));
    viewport()->update();
    emit zoomChanged();
}

void TTreeView::updateScrollBars()
{
    const QSize view = viewport()->size();
    // Rounded up, so that a last fraction of a pixel can still be scrolled to.
    const int width = static_cast<int>(std::ceil(layout_.Size.width() * zoom_));
    const int height = static_cast<int>(std::ceil(layout_.Size.height() * heightZoom()));
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

QPointF TTreeView::origin() const
{
    const double width = layout_.Size.width() * zoom_;
    // Centring is horizontal only; a picture lower than the viewport stays at its top, as its
    // vertical scroll value is 0.
    const double x = width < viewport()->width() ? (viewport()->width() - width) / 2 : -horizontalScrollBar()->value();
    return {x, static_cast<double>(-verticalScrollBar()->value())};
}

QRectF TTreeView::nodeRect(std::int32_t index) const
{
    const QRectF box = layout_.Boxes[static_cast<std::size_t>(index)];
    const QPointF at = origin();
    const double yZoom = heightZoom();
    return {at.x() + box.left() * zoom_, at.y() + box.top() * yZoom, box.width() * zoom_, box.height() * yZoom};
}

std::int32_t TTreeView::nodeAt(QPointF viewportPoint) const
{
    const QPointF scenePoint = toScene(viewportPoint);
    // Boxes do not overlap, so the first hit is the one. The empty box of a node that no root
    // reaches contains no point.
    for (std::size_t i = 0; i < layout_.Boxes.size(); ++i)
        if (layout_.Boxes[i].contains(scenePoint))
            return static_cast<std::int32_t>(i);
    return -1;
}

void TTreeView::paintPicture(QPainter& painter, double scale) const
{
    painter.save();
    painter.scale(scale, scale);
    painter.setFont(font());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), layout_.Size), Qt::white);
    // Text is drawn whatever the view's zoom. The scale is passed on as the line factor because
    // the cosmetic pens ignore painter.scale: at scale 4 a plain edge is 4 pixels wide and a
    // highlighted one 12.
    paintNodes(painter, QRectF(QPointF(0, 0), layout_.Size), true, scale);
    painter.restore();
}

void TTreeView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    const QPointF at = origin();
    painter.translate(at);
    const double yZoom = heightZoom();
    painter.scale(zoom_, yZoom);
    // The viewport taken back into scene units, the inverse of the translation and scaling above,
    // so that paintNodes can compare it with the layout's boxes directly.
    const QRectF visible(-at.x() / zoom_, -at.y() / yZoom, viewport()->width() / zoom_, viewport()->height() / yZoom);
    paintNodes(painter, visible, labelsShown());
}

void TTreeView::paintNodes(QPainter& painter, const QRectF& visible, bool withText, double lineScale) const
{
    const QFontMetricsF metrics(font());
    const double lineHeight = metrics.height();
    // The edges first, under the boxes; a highlighted edge joins two highlighted nodes.
    for (std::size_t i = 0; i < layout_.Boxes.size(); ++i) {
        const std::int32_t parent = layout_.Parents[i];
        if (parent < 0)
            continue;
        const QRectF from = layout_.Boxes[static_cast<std::size_t>(parent)];
        const QRectF to = layout_.Boxes[i];
        const QPointF a(from.center().x(), from.bottom());
        const QPointF b(to.center().x(), to.top());
        // The edge of an only child runs straight down and has a rectangle of zero width, which
        // QRectF::intersects never reports as hit; the added margin gives it an area.
        if (!visible.intersects(QRectF(a, b).normalized().adjusted(-12, -2, 12, 2)))
            continue;
        const bool lit = isHighlighted_[i] && isHighlighted_[static_cast<std::size_t>(parent)];
        painter.setPen(Pen(lit ? kHighlightEdge : QColor(Qt::darkGray), (lit ? 3 : 1) * lineScale));
        painter.drawLine(a, b);
        if (!withText)
            continue;
        // The bit comes from which child this is, not from its position: Left is 0 and stands left
        // of the line's middle, the other child is 1 and stands right of it.
        const bool zero = forest_.Nodes[static_cast<std::size_t>(parent)].Left == static_cast<std::int32_t>(i);
        const QPointF middle = (a + b) / 2;
        const QRectF label(zero ? middle.x() - 14 : middle.x() + 2, middle.y() - lineHeight / 2, 12, lineHeight);
        painter.setPen(lit ? kHighlightEdge : kBitColour);
        painter.drawText(label, Qt::AlignCenter, zero ? QStringLiteral("0") : QStringLiteral("1"));
    }
    for (std::size_t i = 0; i < layout_.Boxes.size(); ++i) {
        const QRectF box = layout_.Boxes[i];
        if (box.isEmpty() || !visible.intersects(box))
            continue;
        const bool leaf = forest_.Nodes[i].IsLeaf();
        const NodeMark nodeMark = mark(static_cast<std::int32_t>(i));
        // The highlight outranks a mark in outline and fill, yet a free place keeps its dashes and
        // its text colour, so it can still be told apart on a lit path. The pen is set anew for
        // each box, as drawing the text changes it.
        QPen boxPen = Pen(isHighlighted_[i] ? kHighlightEdge : nodeMark == NodeMark::Breach ? kBreachColour
                                                  : nodeMark == NodeMark::Free ? kFreeEdge : QColor(Qt::black),
                          (isHighlighted_[i] || nodeMark == NodeMark::Breach ? 2 : 1) * lineScale);
        if (nodeMark == NodeMark::Free)
            boxPen.setStyle(Qt::DashLine);
        painter.setPen(boxPen);
        painter.setBrush(isHighlighted_[i] ? kHighlightFill : nodeMark == NodeMark::Free ? kFreeFill
                                                          : nodeMark == NodeMark::Breach ? kBreachFill
                                                          : leaf ? kLeafFill : kInnerFill);
        // Half the height as radius gives inner nodes round ends, which sets them apart from
        // leaves even when no text is drawn.
        const double radius = leaf ? 3 : box.height() / 2;
        painter.drawRoundedRect(box, radius, radius);
        if (!withText)
            continue;
        const std::vector<QString> lines = nodeLines(static_cast<std::int32_t>(i));
        for (std::size_t line = 0; line < lines.size(); ++line) {
            // A leaf's third line is its code.
            painter.setPen(nodeMark == NodeMark::Breach ? kBreachColour
                           : nodeMark == NodeMark::Free ? kFreeEdge
                           : line == 2 ? kCodeColour : QColor(Qt::black));
            const QRectF place(box.left(), box.top() + 3 + static_cast<double>(line) * lineHeight, box.width(), lineHeight);
            painter.drawText(place, Qt::AlignCenter, lines[line]);
        }
    }
    painter.setBrush(Qt::NoBrush);
}

void TTreeView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A scroll bar that appears or goes also resizes the viewport and leads here, so the fit
    // follows the room really left.
    if (fit_)
        fitToWindow();
    else
        updateScrollBars();
}

void TTreeView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int steps = event->angleDelta().y();
    // One notch of a common wheel reports 120 and gives one zoom step. Finer devices zoom in
    // proportion: 30 gives 1.25 to the power 0.25, about 1.06. The point under the cursor is the
    // anchor.
    if (steps != 0)
        setZoom(zoom_ * std::pow(kZoomStep, steps / 120.0), event->position());
    event->accept();
}

void TTreeView::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        // On many layouts plus is the shifted equals key, so Ctrl with the unshifted key zooms in
        // as well.
        case Qt::Key_Equal:
            zoomIn();
            return;
        case Qt::Key_Minus:
            zoomOut();
            return;
        case Qt::Key_0:
            fitToWindow();
            return;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const std::int32_t node = nodeAt(event->position());
        // Clicks on inner nodes and on empty ground emit nothing. A leaf standing for a group of
        // symbols does emit, so the receiver has to tell it from a leaf of one symbol.
        if (node >= 0 && forest_.Nodes[static_cast<std::size_t>(node)].IsLeaf())
            emit leafClicked(node);
    }
    QAbstractScrollArea::mousePressEvent(event);
}
