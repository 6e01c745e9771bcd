#include "huffman/ui/code_list_box.h"

#include "common/ui/zoom.h"

#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

TCodeListBox::TCodeListBox(QWidget* parent) : QListWidget(parent)
{
    // One height for all rows: the first row's size stands for every row.
    setUniformItemSizes(true);
    // Item by item, a list of one column would jump sideways by its whole width.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TCodeListBox::setItems(const QStringList& texts)
{
    clear();
    for (const QString& text : texts)
        new QListWidgetItem(text, this);
    fitItemWidths();
}

QString TCodeListBox::displayedText(int row) const
{
    const QListWidgetItem* const it = item(row);
    if (it == nullptr)
        return QString();
    const QVariant value = it->data(Qt::DisplayRole);
    if (const auto* delegate = qobject_cast<const QStyledItemDelegate*>(itemDelegate()))
        return delegate->displayText(value, locale());
    return value.toString();
}

void TCodeListBox::fitItemWidths()
{
    if (count() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Measured without a size of their own: the delegate lays out the text as it draws it.
    int widest = 0;
    for (int row = 0; row < count(); ++row)
        item(row)->setData(Qt::SizeHintRole, QVariant());
    for (int row = 0; row < count(); ++row)
        widest = std::max(widest, itemDelegate()->sizeHint(option, indexFromItem(item(row))).width());
    for (int row = 0; row < count(); ++row)
        item(row)->setSizeHint(QSize(widest, Zoom::Scaled(kItemHeight)));
}

bool TCodeListBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid())
            QToolTip::showText(help->globalPos(), displayedText(index.row()), viewport(), visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QListWidget::viewportEvent(event);
}

void TCodeListBox::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitItemWidths();
}
