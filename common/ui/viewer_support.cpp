#include "common/ui/viewer_support.h"

#include "common/ui/zoom.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QCoreApplication>

bool IsLineScrollKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers other = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && other == Qt::NoModifier;
}

namespace {

// A letter key by its place on the keyboard: the Latin letter (its Qt key, Windows' virtual
// key and X11's keysym of the capital alike), the Cyrillic letter of a Russian layout on the
// same key (Qt reports letters by their capital) and the X11 key code.
struct PhysicalKey {
    int latin;
    int cyrillic;
    quint32 x11KeyCode;
};

constexpr PhysicalKey kKeyA{Qt::Key_A, 0x0424, 38};  // Ф
constexpr PhysicalKey kKeyC{Qt::Key_C, 0x0421, 54};  // С
constexpr PhysicalKey kKeyV{Qt::Key_V, 0x041C, 55};  // М

bool IsPhysicalKey(const QKeyEvent* event, const PhysicalKey& key)
{
    if (event->key() == key.latin || event->key() == key.cyrillic
        || event->nativeVirtualKey() == static_cast<quint32>(key.latin))
        return true;
    return QGuiApplication::platformName() == QLatin1String("xcb") && event->nativeScanCode() == key.x11KeyCode;
}

bool IsCtrlAlone(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return held == Qt::ControlModifier;
}

}  // namespace

bool IsPhysicalKeyA(const QKeyEvent* event)
{
    return IsPhysicalKey(event, kKeyA);
}

bool IsCtrlA(const QKeyEvent* event)
{
    return IsCtrlAlone(event) && IsPhysicalKeyA(event);
}

bool IsCopyKey(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Copy) || (IsCtrlAlone(event) && IsPhysicalKey(event, kKeyC));
}

bool IsPasteKey(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Paste) || (IsCtrlAlone(event) && IsPhysicalKey(event, kKeyV));
}

void ExecViewerMenu(QWidget* viewer, QContextMenuEvent* event, bool hasSelection,
                    const std::function<void()>& copy, const std::function<void()>& selectAll)
{
    QMenu menu(viewer);
    QAction* copyAction = menu.addAction(QCoreApplication::translate("ViewerSupport", "Копировать"), copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection);
    QAction* allAction = menu.addAction(QCoreApplication::translate("ViewerSupport", "Выделить всё"), selectAll);
    allAction->setShortcut(QKeySequence::SelectAll);
    if (Zoom::Instance().Covers(viewer)) {
        menu.addSeparator();
        Zoom::Instance().AddZoomMenu(&menu);
    }
    menu.exec(event->globalPos());
}
