#include "common/ui/viewer_support.h"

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

bool IsPhysicalKeyA(const QKeyEvent* event)
{
    constexpr int kCyrillicEf = 0x0424;  // Ф: Qt reports letters by their capital
    constexpr quint32 kVirtualKeyA = 0x41;   // Windows' virtual key; X11's keysym of A too
    constexpr quint32 kX11KeyCodeA = 38;
    if (event->key() == Qt::Key_A || event->key() == kCyrillicEf || event->nativeVirtualKey() == kVirtualKeyA)
        return true;
    return QGuiApplication::platformName() == QLatin1String("xcb") && event->nativeScanCode() == kX11KeyCodeA;
}

bool IsCtrlA(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return held == Qt::ControlModifier && IsPhysicalKeyA(event);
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
    menu.exec(event->globalPos());
}
