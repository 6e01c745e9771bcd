/*
 * Keeps the editor's caret, selection, link mark and scroll position consistent with the bytes in
 * the model. Byte offsets are the shared coordinate: caret and anchor span the selection, and
 * dividing an offset by the bytes per line gives the line to scroll to. Edits first change the
 * model and then pass the new caret and anchor to afterBytesChanged, while plain movement goes
 * through moveCaret. Both end by scrolling to the caret and requesting a repaint, but they emit
 * different signals. The layout supplies the cell and line sizes, so it has to exist before any
 * scroll bar is computed.
 */
#include "hex_editor.h"

#include "hex_byte_model.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

// The system fixed-pitch font, Courier New where it is installed, at 16 px.
QFont EditorFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontDatabase::families().contains(QStringLiteral("Courier New")))
        font.setFamily(QStringLiteral("Courier New"));
    font.setPixelSize(16);
    font.setFixedPitch(true);
    return font;
}

}  // namespace

HexEditor::HexEditor(QWidget* parent) : QAbstractScrollArea(parent), model_(std::make_unique<HexByteModel>())
{
    setFocusPolicy(Qt::StrongFocus);
    // With input methods off, typed characters arrive as plain key events, which is where the
    // editor handles typing.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    setFont(EditorFont());
    relayout();
}

// Defined here because the header only forward-declares HexByteModel, and unique_ptr needs the
// complete type to delete it.
HexEditor::~HexEditor() = default;

std::int64_t HexEditor::dataSize() const { return model_->size(); }
std::vector<std::uint8_t> HexEditor::data() const { return model_->bytes(); }

void HexEditor::setData(std::span<const std::uint8_t> bytes)
{
    model_->reset(bytes);
    markFrom_ = markTo_ = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    afterBytesChanged(0, 0);
}

// Empty input returns early, so it records no undo step and emits no dataChanged.
void HexEditor::appendBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    const std::int64_t first = model_->size();
    model_->append(bytes);
    // The caret takes the front end of the selection so that scrolling shows where the new bytes
    // begin: appending 4 bytes to 10 gives caret 10 and anchor 14.
    afterBytesChanged(first, model_->size());
}

bool HexEditor::insertMode() const { return insertMode_; }

void HexEditor::setInsertMode(bool on)
{
    if (on == insertMode_)
        return;
    insertMode_ = on;
    viewport()->update();
    emit insertModeChanged(on);
}

void HexEditor::setCaretPosition(std::int64_t pos)
{
    moveCaret(pos, false);
}

std::int64_t HexEditor::selectionStart() const { return std::min(caret_, anchor_); }
std::int64_t HexEditor::selectionLength() const { return std::max(caret_, anchor_) - selectionStart(); }
bool HexEditor::isModified() const { return model_->isModified(); }
// The model requires a position inside the bytes, so others, including the caret position past the
// last byte, are answered here with false.
bool HexEditor::isChanged(std::int64_t pos) const { return pos >= 0 && pos < model_->size() && model_->isChanged(pos); }
bool HexEditor::canUndo() const { return model_->canUndo(); }
bool HexEditor::canRedo() const { return model_->canRedo(); }

void HexEditor::undo()
{
    if (!model_->canUndo())
        return;
    const auto change = model_->undo();
    // Equal caret and anchor leave no selection; the caret lands where the reversed change began.
    afterBytesChanged(change.pos, change.pos);
}

void HexEditor::redo()
{
    if (!model_->canRedo())
        return;
    const auto change = model_->redo();
    afterBytesChanged(change.pos, change.pos);
}

QString HexEditor::selectionAsHexText() const
{
    const std::int64_t start = selectionStart();
    const std::int64_t length = selectionLength();
    static const char kDigits[] = "0123456789ABCDEF";
    QString text;
    // Each byte takes two digits and all but the first a space, so 4 bytes need 11 characters; max
    // keeps an empty selection from asking for -1.
    text.reserve(static_cast<qsizetype>(std::max<std::int64_t>(0, length * 3 - 1)));
    for (std::int64_t i = 0; i < length; ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        const std::uint8_t b = model_->at(start + i);
        text += QLatin1Char(kDigits[b >> 4]);
        text += QLatin1Char(kDigits[b & 0x0F]);
    }
    return text;
}

void HexEditor::copy() const
{
    if (selectionLength() > 0)
        QApplication::clipboard()->setText(selectionAsHexText());
}

// Every change of the bytes ends here: the typed-digit state is dropped, the layout follows
// the size, the caret and selection are put back in range and shown, and the window hears.
void HexEditor::afterBytesChanged(std::int64_t caret, std::int64_t anchor)
{
    // typeHexDigit sets both fields again after this call when it has entered a high digit, so the
    // reset must not move behind it.
    lowNibble_ = false;
    nibbleStep_ = 0;
    // The scroll ranges must match the new size before ensureCaretVisible runs, because a scroll
    // bar cuts any value to its current range. A full relayout is needed only when the offset
    // column changes width.
    if (layout_->offsetDigits() != HexLayout::OffsetDigitsFor(model_->size()))
        relayout();
    else
        updateScrollBars();
    caret_ = std::clamp<std::int64_t>(caret, 0, model_->size());
    anchor_ = std::clamp<std::int64_t>(anchor, 0, model_->size());
    ensureCaretVisible();
    viewport()->update();
    emit dataChanged();
}

// Callers may pass a position just outside the data, such as -1 for Left at byte 0; the clamp
// turns it into the nearest valid one. The anchor stays put when extending, so the selection grows
// or shrinks from there.
void HexEditor::moveCaret(std::int64_t pos, bool extendSelection)
{
    lowNibble_ = false;
    nibbleStep_ = 0;
    caret_ = std::clamp<std::int64_t>(pos, 0, model_->size());
    if (!extendSelection)
        anchor_ = caret_;
    ensureCaretVisible();
    viewport()->update();
    emit positionChanged();
}

void HexEditor::setLinkMark(std::int64_t from, std::int64_t to)
{
    from = std::clamp<std::int64_t>(from, 0, model_->size());
    // Using the already clamped start as lower bound makes a reversed range empty: with 20 bytes,
    // 12 to 5 becomes 12 to 12.
    to = std::clamp<std::int64_t>(to, from, model_->size());
    if (from == markFrom_ && to == markTo_)
        return;
    markFrom_ = from;
    markTo_ = to;
    if (to > from) {
        const auto line = static_cast<int>(from / kHexBytesPerLine);
        QScrollBar* v = verticalScrollBar();
        // Only the line where the mark starts is brought into view; a longer mark may run past the
        // bottom.
        if (line < v->value() || line >= v->value() + visibleLines())
            v->setValue(line);
    }
    viewport()->update();
}

void HexEditor::relayout()
{
    layout_ = std::make_unique<HexLayout>(QFontMetrics(font()), HexLayout::OffsetDigitsFor(model_->size()));
    updateScrollBars();
    viewport()->update();
}

// One line more than the bytes fill when the last line is full, so the caret can stand past
// the last byte.
std::int64_t HexEditor::lineCount() const
{
    return model_->size() / kHexBytesPerLine + 1;
}

// Counts whole lines only, so a line cut off at the bottom is not taken as visible. The minimum of
// 1 keeps paging moving in a very low viewport.
int HexEditor::visibleLines() const
{
    return std::max(1, viewport()->height() / layout_->lineHeight());
}

void HexEditor::updateScrollBars()
{
    // Below 2 GiB there are fewer than 2^28 lines, so an int scroll range holds them.
    const int lines = static_cast<int>(lineCount());
    const int page = visibleLines();
    // The maximum is the top line that puts the last line at the bottom: 100 bytes make 13 lines,
    // so a page of 10 gives the range 0 to 3.
    verticalScrollBar()->setRange(0, std::max(0, lines - page));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);

    const int width = layout_->contentWidth();
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(layout_->charWidth());
}

void HexEditor::ensureCaretVisible()
{
    const auto line = static_cast<int>(caret_ / kHexBytesPerLine);
    QScrollBar* v = verticalScrollBar();
    if (line < v->value())
        v->setValue(line);
    else if (line >= v->value() + visibleLines())
        v->setValue(line - visibleLines() + 1);

    const int i = static_cast<int>(caret_ % kHexBytesPerLine);
    // The column being typed in decides which of the byte's two cells must be visible; one
    // character width is left as a margin beside it.
    const QRect cell = column_ == HexColumn::Hex ? layout_->hexCell(i) : layout_->textCell(i);
    QScrollBar* h = horizontalScrollBar();
    if (cell.left() < h->value())
        h->setValue(cell.left() - layout_->charWidth());
    else if (cell.right() >= h->value() + viewport()->width())
        h->setValue(cell.right() - viewport()->width() + layout_->charWidth());
}

void HexEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void HexEditor::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        relayout();
}

void HexEditor::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void HexEditor::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Losing focus ends a drag, so later mouse moves leave the selection alone until the next
    // press.
    dragging_ = false;
    viewport()->update();
}
