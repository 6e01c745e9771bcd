#pragma once
// Finds the captions a window cuts off: for every visible label, button, check box and combo
// box item, the width its text needs (QFontMetrics::horizontalAdvance, or the control's size
// hint where an icon or a check mark stands beside the text) against the room the control
// has, inside every parent up to the window and clear of the controls beside it. The
// windows' layouts are fixed, so a translation has to fit the room the design gives.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace clipped_texts {

inline int TextWidth(const QFontMetrics& metrics, const QString& text)
{
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// The part of w (in w's coordinates) that its parents up to window leave visible.
inline QRect VisiblePart(const QWidget* w, const QWidget* window)
{
    QRect visible = w->rect();
    for (const QWidget* p = w; p != window && p->parentWidget() != nullptr; p = p->parentWidget()) {
        const QWidget* parent = p->parentWidget();
        const QRect inParent = QRect(p->mapTo(parent, QPoint(0, 0)), p->size());
        const QRect kept = inParent.intersected(parent->rect());
        const QPoint offset = w->mapTo(parent, QPoint(0, 0));
        visible = visible.intersected(kept.translated(-offset));
    }
    return visible;
}

}  // namespace clipped_texts

// One line per control whose text does not fit ("Label2: needs 120 px, has 96"); empty when
// every text fits.
inline QStringList ClippedTexts(const QWidget* window)
{
    using namespace clipped_texts;
    QStringList problems;
    const auto report = [&](const QWidget* w, const QString& text, int needed, int room) {
        if (needed > room)
            problems << QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(w->objectName(), text).arg(needed).arg(room);
    };
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // A window of its own among the children (a view the window opened) stands wherever
        // the window manager put it: it is checked by itself, not as a part of this one.
        if (w->window() != window || !w->isVisibleTo(window) || w->width() <= 0)
            continue;
        const QFontMetrics metrics(w->font());
        const QRect visible = VisiblePart(w, window);
        int needed = -1;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->text().isEmpty() || label->wordWrap())
                continue;
            text = label->text();
            needed = TextWidth(metrics, text) + 2 * label->margin() + label->width() - label->contentsRect().width();
        } else if (const auto* box = qobject_cast<const QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = box->isEditable();
            const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            for (int i = 0; i < box->count(); ++i)
                report(w, box->itemText(i), TextWidth(metrics, box->itemText(i)), field.width());
            report(w, box->currentText(), box->width(), visible.width());
            continue;
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            const auto* tool = qobject_cast<const QToolButton*>(w);
            if (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
                continue;
            text = button->text();
            if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
                // The check mark, then the text.
                QStyleOptionButton option;
                option.initFrom(check);
                option.text = text;
                const QRect contents = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
                needed = contents.left() + TextWidth(metrics, text);
            } else {
                // The size hint holds the text's advance and the icon beside it, with the
                // style's margins.
                needed = std::max(button->sizeHint().width(), TextWidth(metrics, text));
            }
        } else {
            continue;
        }
        report(w, text, needed, w->width());
        report(w, text, std::min(needed, w->width()), visible.right() + 1);
        // Clear of the visible controls beside it in the same parent.
        if (const QWidget* parent = w->parentWidget()) {
            const QRect textArea(w->geometry().topLeft(), QSize(std::min(needed, w->width()), w->height()));
            for (const QWidget* sibling : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (sibling != w && sibling->isVisibleTo(window) && sibling->geometry().intersects(textArea)
                    && !sibling->geometry().contains(w->geometry()) && !w->geometry().contains(sibling->geometry()))
                    problems << QStringLiteral("%1 \"%2\" runs into %3").arg(w->objectName(), text, sibling->objectName());
            }
        }
    }
    return problems;
}

// One line per word-wrapped label of window that is less high than its lines at its width
// ("EntropyLabel: needs 42 px of height, has 21"); empty when every wrapped text shows whole.
inline QStringList ShortWrappedTexts(const QWidget* window)
{
    QStringList problems;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->window() != window || !label->isVisibleTo(window) || !label->wordWrap() || label->text().isEmpty())
            continue;
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            problems << QStringLiteral("%1: needs %2 px of height, has %3").arg(label->objectName()).arg(needed).arg(label->height());
    }
    return problems;
}
