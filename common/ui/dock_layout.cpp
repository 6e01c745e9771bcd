/*
 * Lays out children by cutting strips off the edges of a shrinking rectangle and giving the client
 * what remains. The layout keeps one list of items with their edge and extent, and the extent is
 * the only size a drag changes. A splitter bar holds no sizes of its own beyond the drag in
 * progress: a press records the start, each move computes a new extent and hands it to the layout,
 * which places the children again at once. The neighbour has to be docked before its bar is
 * constructed.
 */
#include "common/ui/dock_layout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

DockLayout::DockLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

// The layout owns its items but not the widgets in them, which belong to their parent widget.
DockLayout::~DockLayout()
{
    for (const Docked& d : items_)
        delete d.item;
}

void DockLayout::addDocked(QWidget* widget, Dock dock, int extent)
{
    addChildWidget(widget);
    items_.append({new QWidgetItem(widget), dock, extent});
    invalidate();
}

void DockLayout::addItem(QLayoutItem* item)
{
    items_.append({item, Client, 0});
}

const DockLayout::Docked* DockLayout::find(const QWidget* widget) const
{
    for (const Docked& d : items_)
        if (d.item->widget() == widget)
            return &d;
    return nullptr;
}

int DockLayout::extent(const QWidget* widget) const
{
    const Docked* d = find(widget);
    return d != nullptr ? d->extent : 0;
}

DockLayout::Dock DockLayout::dockOf(const QWidget* widget) const
{
    const Docked* d = find(widget);
    return d != nullptr ? d->dock : Client;
}

void DockLayout::setExtent(const QWidget* widget, int extent)
{
    auto* d = const_cast<Docked*>(find(widget));
    if (d == nullptr || d->extent == extent)
        return;
    d->extent = extent;
    // At once, so that whoever changed the extent reads the new sizes right after.
    if (!geometry().isNull())
        setGeometry(geometry());
}

int DockLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* DockLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index].item : nullptr;
}

// The item leaves the list, so the destructor no longer deletes it: the caller owns it from here.
QLayoutItem* DockLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    return items_.takeAt(index).item;
}

void DockLayout::setGeometry(const QRect& rect)
{
    // Stores the rectangle that setExtent later reads back through geometry() to place the
    // children again.
    QLayout::setGeometry(rect);
    int left = rect.left();
    int top = rect.top();
    // QRect::right() is the last pixel inside, so one is added to make the edge exclusive: a width
    // of 100 from 0 gives right() 99 and an edge of 100.
    int right = rect.right() + 1;
    int bottom = rect.bottom() + 1;
    for (const Dock dock : {Top, Bottom, Left, Right, Client}) {
        for (const Docked& d : items_) {
            // A hidden widget's item is empty, so its strip goes to the children placed after it.
            if (d.dock != dock || d.item->isEmpty())
                continue;
            const int width = std::max(0, right - left);
            const int height = std::max(0, bottom - top);
            switch (dock) {
            case Top: {
                // A strip never exceeds what is left: with 50 px remaining, an extent of 80 is
                // drawn 50 high, while the stored 80 returns once there is room.
                const int h = std::min(d.extent, height);
                d.item->setGeometry(QRect(left, top, width, h));
                top += h;
                break;
            }
            case Bottom: {
                const int h = std::min(d.extent, height);
                bottom -= h;
                d.item->setGeometry(QRect(left, bottom, width, h));
                break;
            }
            case Left: {
                const int w = std::min(d.extent, width);
                d.item->setGeometry(QRect(left, top, w, height));
                left += w;
                break;
            }
            case Right: {
                const int w = std::min(d.extent, width);
                right -= w;
                d.item->setGeometry(QRect(right, top, w, height));
                break;
            }
            case Client:
                d.item->setGeometry(QRect(left, top, width, height));
                break;
            }
        }
    }
}

QSize DockLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const Docked& d : items_) {
        if (d.dock == Top || d.dock == Bottom)
            height += d.extent;
        else if (d.dock == Left || d.dock == Right)
            width += d.extent;
    }
    return {width, height};
}

// The window decides its own minimum: docked panels give way down to nothing.
QSize DockLayout::minimumSize() const { return {0, 0}; }

DockSplitter::DockSplitter(DockLayout* layout, QWidget* neighbour, QWidget* parent, int minSize)
    : QWidget(parent), layout_(layout), neighbour_(neighbour), minSize_(minSize)
{
    // Chosen once, here: a neighbour not yet docked would count as the client and give the
    // horizontal cursor.
    setCursor(vertical() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void DockSplitter::setLeastExtents(std::function<int()> neighbour, std::function<int()> client)
{
    leastNeighbour_ = std::move(neighbour);
    leastClient_ = std::move(client);
}

bool DockSplitter::vertical() const
{
    const DockLayout::Dock dock = layout_->dockOf(neighbour_);
    return dock == DockLayout::Top || dock == DockLayout::Bottom;
}

void DockSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    // Global coordinates, because the bar itself moves under the pointer during the drag.
    pressAt_ = along(event->globalPosition().toPoint());
    extentAtPress_ = layout_->extent(neighbour_);
}

void DockSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const DockLayout::Dock dock = layout_->dockOf(neighbour_);
    const int delta = along(event->globalPosition().toPoint()) - pressAt_;
    const bool growsForward = dock == DockLayout::Top || dock == DockLayout::Left;
    // The room the neighbour and the client share, less this bar's own extent.
    const QRect area = parentWidget()->contentsRect();
    const int room = (vertical() ? area.height() : area.width()) - layout_->extent(this);
    int others = 0;
    // Panels docked along the other axis take nothing from this one and are left out.
    for (int i = 0; i < layout_->count(); ++i) {
        QWidget* w = layout_->itemAt(i)->widget();
        if (w != nullptr && w != neighbour_ && w != this && layout_->dockOf(w) != DockLayout::Client
            && (layout_->dockOf(w) == DockLayout::Top || layout_->dockOf(w) == DockLayout::Bottom) == vertical())
            others += layout_->extent(w);
    }
    const int least = leastNeighbour_ ? leastNeighbour_() : minSize_;
    // The upper bound is never below the lower, as std::clamp requires. With 400 px, a bar of 5,
    // other panels of 50 and a client minimum of 30, the neighbour may grow to 315.
    const int most = std::max(least, room - others - (leastClient_ ? leastClient_() : minSize_));
    // Measured from the press, not from the last move, so a drag past a limit and back follows the
    // pointer again. From 100, 20 px downwards gives 120 for a top neighbour and 80 for a bottom
    // one.
    const int wanted = extentAtPress_ + (growsForward ? delta : -delta);
    layout_->setExtent(neighbour_, std::clamp(wanted, least, most));
}

void DockSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    emit moved();
}

void DockSplitter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= vertical() ? QStyle::State_None : QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}
