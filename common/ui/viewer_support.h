#pragma once
// What the two caret-less viewers share: the settings that keep the caret hidden while the
// text stays selectable, the keys that scroll by a line, and the Russian context menu.

#include <Qt>
#include <functional>

class QContextMenuEvent;
class QKeyEvent;
class QWidget;

// The caret is drawn zero pixels wide: the text cursor still exists and moves (keyboard
// selection needs it) but never shows, whatever focus, clicks or keys do.
template <class Edit>
void MakeCaretless(Edit* edit)
{
    edit->setReadOnly(true);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit->setCursorWidth(0);
}

// Up or Down, alone or with Shift (which extends the selection as well).
bool IsLineScrollKey(const QKeyEvent* event);

// The physical A key, whatever the keyboard layout: Qt::Key_A, or the Cyrillic letter on the
// same key (Ф, as a Russian layout reports it), or that key's native code (X11 key code 38,
// Windows virtual key 0x41). Modifiers are not looked at.
bool IsPhysicalKeyA(const QKeyEvent* event);

// Ctrl with the physical A key and no other modifier (Shift included), as rle's hex view
// appends a byte on it.
bool IsCtrlA(const QKeyEvent* event);

// The desktop's copy key, or Ctrl alone with the physical C key (С under a Russian layout,
// X11 key code 54, Windows virtual key 0x43): a desktop with only a Russian layout reports
// Ctrl+C as Ctrl+С, which no standard key sequence matches.
bool IsCopyKey(const QKeyEvent* event);
// The same for paste (Ctrl+V, Shift+Insert).
bool IsPasteKey(const QKeyEvent* event);

// A context menu with "Копировать" (enabled with a selection), "Выделить всё", and the zoom
// ("Масштаб") in a window that takes part in it.
void ExecViewerMenu(QWidget* viewer, QContextMenuEvent* event, bool hasSelection,
                    const std::function<void()>& copy, const std::function<void()>& selectAll);
