// The hex editor's keyboard and mouse: typing, deleting, moving, selecting, undo and copy.
#include "hex_editor.h"

#include "common/text/cp1251.h"
#include "common/ui/viewer_support.h"
#include "hex_byte_model.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

// The digit a typed character stands for, or -1. Under the Russian layout the keys A to F
// type Ф И С В У А: a pupil who presses the key marked A means the digit A, so those
// letters (either case) count as the digits of their keys.
int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    switch (c.toUpper().unicode()) {
    case u'Ф': return 0xA;
    case u'И': return 0xB;
    case u'С': return 0xC;
    case u'В': return 0xD;
    case u'У': return 0xE;
    case u'А': return 0xF;
    default: return -1;
    }
}

bool IsUndo(const QKeyEvent* e)
{
    return e->matches(QKeySequence::Undo) || (e->key() == Qt::Key_Z && e->modifiers() == Qt::ControlModifier);
}

// Ctrl+Y as on the original platform, and the desktop's own redo (Ctrl+Shift+Z here).
bool IsRedo(const QKeyEvent* e)
{
    return e->matches(QKeySequence::Redo) || (e->key() == Qt::Key_Y && e->modifiers() == Qt::ControlModifier);
}

// Plain typing: text without Ctrl or Alt (AltGr comes as both on some systems, so Ctrl+Alt
// with text still types).
bool IsTyping(const QKeyEvent* e)
{
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    return !e->text().isEmpty() && e->text().at(0).unicode() >= 0x20 &&
           (mods == Qt::NoModifier || mods == (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

bool HexEditor::event(QEvent* event)
{
    // Keys the editor handles itself win over shortcuts of the window while it has focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsUndo(key) || IsRedo(key) || IsCopyKey(key) || IsTyping(key)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void HexEditor::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event);
    if (handleEditKey(event) || handleMoveKey(event)) {
        event->accept();
        return;
    }
    // Not ours (Ctrl+A, function keys, Tab...): let the parent see it.
    event->ignore();
}

void HexEditor::keyReleaseEvent(QKeyEvent* event)
{
    emit keyUp(event);
    QAbstractScrollArea::keyReleaseEvent(event);
}

bool HexEditor::handleEditKey(QKeyEvent* event)
{
    if (IsUndo(event)) {
        undo();
        return true;
    }
    if (IsRedo(event)) {
        redo();
        return true;
    }
    if (IsCopyKey(event)) {
        copy();
        return true;
    }
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Insert:
        if (mods != Qt::NoModifier)
            return false;
        setInsertMode(!insertMode_);
        lowNibble_ = false;
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (mods != Qt::NoModifier)
            return false;
        deleteBytes(event->key() == Qt::Key_Backspace);
        return true;
    default:
        break;
    }
    if (!IsTyping(event))
        return false;
    const QChar c = event->text().at(0);
    if (column_ == HexColumn::Text) {
        const int byte = CharToCp1251(c.unicode());
        if (byte >= 0)
            typeByte(static_cast<std::uint8_t>(byte));
        return true;  // a character the code page lacks is swallowed, not passed on
    }
    const int digit = HexDigitValue(c);
    if (digit < 0)
        return false;
    typeHexDigit(digit);
    return true;
}

bool HexEditor::handleMoveKey(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->modifiers() & Qt::AltModifier)
        return false;
    const std::int64_t lineStart = caret_ - caret_ % kHexBytesPerLine;
    const std::int64_t page = static_cast<std::int64_t>(visibleLines()) * kHexBytesPerLine;
    std::int64_t to = caret_;
    switch (event->key()) {
    case Qt::Key_Left:
        // After the high digit of a byte, Left goes back to that digit's byte, not before it.
        to = lowNibble_ ? caret_ : caret_ - 1;
        break;
    case Qt::Key_Right: to = caret_ + 1; break;
    case Qt::Key_Up: to = caret_ >= kHexBytesPerLine ? caret_ - kHexBytesPerLine : caret_; break;
    case Qt::Key_Down: to = std::min(caret_ + kHexBytesPerLine, model_->size()); break;
    case Qt::Key_PageUp:
        to = std::max<std::int64_t>(caret_ - page, caret_ % kHexBytesPerLine);
        verticalScrollBar()->setValue(verticalScrollBar()->value() - visibleLines());
        break;
    case Qt::Key_PageDown:
        to = std::min(caret_ + page, model_->size());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + visibleLines());
        break;
    case Qt::Key_Home: to = ctrl ? 0 : lineStart; break;
    case Qt::Key_End:
        to = ctrl ? model_->size() : std::min(lineStart + kHexBytesPerLine - 1, model_->size());
        break;
    default: return false;
    }
    if (ctrl && event->key() != Qt::Key_Home && event->key() != Qt::Key_End)
        return false;
    moveCaret(to, shift);
    return true;
}

// Two digits make a byte. The first one overwrites the high half of the caret byte, or puts a
// new byte in (insert mode, past the end, or over a selection in insert mode); the second
// fills the low half within the same undo step and moves on.
void HexEditor::typeHexDigit(int digit)
{
    const auto value = static_cast<std::uint8_t>(digit);
    if (lowNibble_ && caret_ < model_->size()) {
        const auto byte = static_cast<std::uint8_t>((model_->at(caret_) & 0xF0) | value);
        const bool merge = nibbleStep_ != 0 && nibbleStep_ == model_->undoCount();
        const std::uint8_t one[] = {byte};
        model_->overwrite(caret_, one, merge);
        afterBytesChanged(caret_ + 1, caret_ + 1);
        return;
    }
    const std::size_t before = model_->undoCount();
    std::int64_t at = caret_;
    if (insertMode_) {
        at = selectionStart();
        const std::uint8_t one[] = {static_cast<std::uint8_t>(value << 4)};
        model_->replace(at, selectionLength(), one);
    } else {
        // Past the end the model appends; over a byte its low half stays until typed.
        const std::uint8_t low = caret_ < model_->size() ? model_->at(caret_) & 0x0F : 0;
        const std::uint8_t one[] = {static_cast<std::uint8_t>((value << 4) | low)};
        model_->overwrite(caret_, one);
    }
    afterBytesChanged(at, at);
    lowNibble_ = true;
    // A digit that left the byte as it was made no step; the second one then makes its own.
    nibbleStep_ = model_->undoCount() != before ? model_->undoCount() : 0;
    viewport()->update();
}

void HexEditor::typeByte(std::uint8_t byte)
{
    const std::uint8_t one[] = {byte};
    std::int64_t at = caret_;
    if (insertMode_) {
        at = selectionStart();
        model_->replace(at, selectionLength(), one);
    } else {
        model_->overwrite(caret_, one);  // past the end this appends
    }
    afterBytesChanged(at + 1, at + 1);
}

// In insert mode Delete removes the caret byte and Backspace the byte before it (or either
// removes the selection). In overwrite mode the size stays: Backspace only steps back.
void HexEditor::deleteBytes(bool backwards)
{
    if (!insertMode_) {
        if (backwards)
            moveCaret(caret_ - 1, false);
        return;
    }
    if (selectionLength() > 0) {
        const std::int64_t at = selectionStart();
        model_->remove(at, selectionLength());
        afterBytesChanged(at, at);
        return;
    }
    const std::int64_t at = backwards ? caret_ - 1 : caret_;
    if (at < 0 || at >= model_->size())
        return;
    model_->remove(at, 1);
    afterBytesChanged(at, at);
}

std::int64_t HexEditor::positionAt(const QPoint& viewportPoint, HexColumn* column) const
{
    const HexHit hit = layout_->hitTest(viewportPoint.x() + horizontalScrollBar()->value());
    const int lineInView = std::max(0, viewportPoint.y()) / layout_->lineHeight();
    const std::int64_t line = std::min<std::int64_t>(verticalScrollBar()->value() + lineInView, lineCount() - 1);
    if (column)
        *column = hit.column;
    return std::min(line * kHexBytesPerLine + hit.byteInLine, model_->size());
}

void HexEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    HexColumn column;
    const std::int64_t pos = positionAt(event->position().toPoint(), &column);
    column_ = column;
    dragging_ = true;
    moveCaret(pos, event->modifiers() & Qt::ShiftModifier);
}

// Dragging forward takes the byte under the mouse into the selection; dragging back starts
// the selection at it.
void HexEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    const std::int64_t pos = positionAt(event->position().toPoint(), nullptr);
    const std::int64_t to = pos >= anchor_ ? std::min(pos + 1, model_->size()) : pos;
    if (to != caret_)
        moveCaret(to, true);
}

void HexEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}
