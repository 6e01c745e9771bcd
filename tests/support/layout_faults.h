#pragma once
// Finds what a window's layout hides or piles up: every visible control must have room, lie
// whole inside its parents up to the window (nothing cut off by a panel's edge), and cover no
// other visible control. A control is a widget the window names (its objectName, not one of
// Qt's own "qt_..." parts) that holds no other named widget: buttons, labels, memos, lists,
// splitter bars, the caption panels. Panels that only hold controls are not controls, nor is
// a label without text (it shows nothing).

#include "tests/support/clipped_texts.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace layout_faults {

inline bool IsNamed(const QWidget* w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

// The visible controls of window: named widgets of the window itself (not of a window of
// their own) with no visible named widget inside them.
inline std::vector<const QWidget*> Controls(const QWidget* window)
{
    std::vector<const QWidget*> controls;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !IsNamed(w) || !w->isVisibleTo(window))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w); label != nullptr && label->text().isEmpty())
            continue;
        bool holdsControls = false;
        for (const QWidget* inner : w->findChildren<QWidget*>())
            holdsControls = holdsControls || (inner->window() == window && IsNamed(inner) && inner->isVisibleTo(window));
        if (!holdsControls)
            controls.push_back(w);
    }
    return controls;
}

inline QRect InWindow(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

}  // namespace layout_faults

// One line per fault ("CancelBtn covers zqURLLabel2", "TreeBtn is cut off: 12 of 24 x 24 px
// show"); empty when the layout is sound.
inline QStringList LayoutFaults(const QWidget* window)
{
    using namespace layout_faults;
    QStringList faults;
    const std::vector<const QWidget*> controls = Controls(window);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget* w = controls[i];
        if (w->width() <= 0 || w->height() <= 0) {
            faults << QStringLiteral("%1 has no room (%2 x %3 px)").arg(w->objectName()).arg(w->width()).arg(w->height());
            continue;
        }
        const QRect shown = clipped_texts::VisiblePart(w, window);
        if (shown != w->rect())
            faults << QStringLiteral("%1 is cut off: %2 x %3 of %4 x %5 px show")
                          .arg(w->objectName())
                          .arg(shown.width())
                          .arg(shown.height())
                          .arg(w->width())
                          .arg(w->height());
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const QWidget* other = controls[j];
            if (InWindow(w, window).intersects(InWindow(other, window)))
                faults << QStringLiteral("%1 and %2 overlap").arg(w->objectName(), other->objectName());
        }
    }
    return faults;
}
