#pragma once
// The editable hex view of rle's packed bytes: 8 bytes a line in groups of 2, offsets in
// hexadecimal with ":", a character column in Windows-1251. The bytes live in a separate
// model (hex_byte_model.h); this widget paints only the visible rows.
//
// The window uses exactly the five roles below; everything else is the editor's own
// business (caret, overwrite/insert mode, undo/redo, change marks, selection, copy).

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

signals:
    // Role 5: every key press, emitted before the editor's own handling (so Ctrl+A reaches
    // the window; the editor itself does not bind Ctrl+A), and every key release.
    void keyDown(QKeyEvent* event);
    void keyUp(QKeyEvent* event);
    // Any change of the bytes (edit, undo, redo, setData, appendBytes).
    void dataChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<HexByteModel> model_;
    bool insertMode_ = false;
};
