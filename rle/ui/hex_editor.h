#pragma once
// The editable hex view of rle's packed bytes: 8 bytes a line in groups of 2, offsets in
// hexadecimal with ":", a character column in Windows-1251. The bytes live in a separate
// model (hex_byte_model.h); this widget paints only the visible rows.
//
// The window uses exactly the five roles below; everything else is the editor's own
// business (caret, overwrite/insert mode, undo/redo, change marks, selection, copy).
//
// Keys: hex digits (or characters, in the text column) overwrite or insert (the Cyrillic
// letters of the keys A to F under the Russian layout count as those digits), Insert switches
// the mode, Delete and Backspace remove bytes in insert mode only, arrows, Page Up/Down,
// Home/End and Ctrl+Home/End move (with Shift they select), Ctrl+C copies the selection as
// hex text, Ctrl+Z undoes, Ctrl+Y (or Ctrl+Shift+Z) redoes. Every other key is left
// unaccepted so it reaches the parent; Ctrl+A in particular is never bound here.

#include "hex_layout.h"

#include <QAbstractScrollArea>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class HexByteModel;
class QKeyEvent;

class HexEditor : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit HexEditor(QWidget* parent = nullptr);
    ~HexEditor() override;

    // Role 1: the number of bytes held (0 when empty).
    std::int64_t dataSize() const;
    // Role 2: a copy of all bytes held; the content does not change.
    std::vector<std::uint8_t> data() const;
    // Role 3: replaces all bytes; clears the edit history and change marks, caret to byte 0.
    void setData(std::span<const std::uint8_t> bytes);
    // Role 4: appends bytes at the end as one edit step; the caret goes to the first
    // appended byte, the appended bytes become the selection, the view repaints.
    void appendBytes(std::span<const std::uint8_t> bytes);

    bool insertMode() const;
    void setInsertMode(bool on);

    // The caret: the byte it stands on, 0..dataSize() (dataSize() is past the last byte,
    // where typing appends). Setting it clears the selection and scrolls it into view.
    std::int64_t caretPosition() const { return caret_; }
    void setCaretPosition(std::int64_t pos);
    // The link mark: the bytes [from, to) on a background of their own (caret, selection and
    // change marks paint over it), scrolled into view without moving the caret; none when
    // to <= from. New data clears it.
    void setLinkMark(std::int64_t from, std::int64_t to);
    std::int64_t linkMarkStart() const { return markFrom_; }
    std::int64_t linkMarkEnd() const { return markTo_; }
    // The selection: the bytes between the anchor and the caret; length 0 when none.
    std::int64_t selectionStart() const;
    std::int64_t selectionLength() const;
    // Whether the caret is in the character column (typing enters Windows-1251 bytes).
    bool textColumnActive() const { return column_ == HexColumn::Text; }
    // Change marks: bytes written by edits since setData.
    bool isModified() const;
    bool isChanged(std::int64_t pos) const;
    bool canUndo() const;
    bool canRedo() const;

    void undo();
    void redo();
    // Puts the selected bytes on the clipboard as hex text ("84 41 01 42"); nothing when
    // no byte is selected.
    void copy() const;
    // The hex text that copy() puts on the clipboard.
    QString selectionAsHexText() const;

signals:
    // Role 5: every key press, emitted before the editor's own handling (so Ctrl+A reaches
    // the window; the editor itself does not bind Ctrl+A), and every key release.
    void keyDown(QKeyEvent* event);
    void keyUp(QKeyEvent* event);
    // Any change of the bytes (edit, undo, redo, setData, appendBytes).
    void dataChanged();
    // The caret or the selection was moved by the user (clicks, drags, keys) or by
    // setCaretPosition.
    void positionChanged();
    // The Insert key (or setInsertMode) switched between inserting and overwriting.
    void insertModeChanged(bool insertMode);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // hex_editor.cpp: state, scrolling and the one path every byte change takes.
    void afterBytesChanged(std::int64_t caret, std::int64_t anchor);
    void moveCaret(std::int64_t pos, bool extendSelection);
    void relayout();
    void updateScrollBars();
    void ensureCaretVisible();
    int visibleLines() const;
    std::int64_t lineCount() const;

    // hex_editor_input.cpp: editing and navigation.
    bool handleEditKey(QKeyEvent* event);
    bool handleMoveKey(QKeyEvent* event);
    void typeHexDigit(int digit);
    void typeByte(std::uint8_t byte);
    void deleteBytes(bool backwards);
    std::int64_t positionAt(const QPoint& viewportPoint, HexColumn* column) const;

    // hex_editor_paint.cpp
    void paintLine(class QPainter& painter, std::int64_t line, int y) const;
    void paintCaret(QPainter& painter, int y) const;

    std::unique_ptr<HexByteModel> model_;
    std::unique_ptr<HexLayout> layout_;
    std::int64_t caret_ = 0;
    std::int64_t anchor_ = 0;       // the other end of the selection; == caret_ when none
    bool lowNibble_ = false;        // the high digit of the caret byte was just typed
    std::size_t nibbleStep_ = 0;    // undo count right after that digit; 0 when it made no step
    HexColumn column_ = HexColumn::Hex;
    bool insertMode_ = false;
    bool dragging_ = false;
    std::int64_t markFrom_ = 0;
    std::int64_t markTo_ = 0;
};
