#include "common/ui/viewer_support.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

bool IsLineScrollKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers other = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && other == Qt::NoModifier;
}

void ExecViewerMenu(QWidget* viewer, QContextMenuEvent* event, bool hasSelection,
                    const std::function<void()>& copy, const std::function<void()>& selectAll)
{
    QMenu menu(viewer);
    QAction* copyAction = menu.addAction(QStringLiteral("Копировать"), copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection);
    QAction* allAction = menu.addAction(QStringLiteral("Выделить всё"), selectAll);
    allAction->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}
