#pragma once
// DockLayout: places a panel's children along its edges, as a designed form docks them. A
// docked child keeps its extent (its height when docked to the top or bottom, its width when
// docked to the left or right) and takes the full length of what is left; the client child
// fills the rest. The edges are taken in the order top, bottom, left, right, then the client;
// children docked to the same edge follow one another inwards in the order they were added.
// Children that are not added (labels and buttons at a fixed place) are left where they are.
//
// DockSplitter: a bar docked beside a control that the user drags to change that control's
// extent; moved() reports the end of each drag.

#include <QLayout>
#include <QList>
#include <QWidget>

#include <functional>

class DockLayout : public QLayout {
    Q_OBJECT
public:
    enum Dock { Top, Bottom, Left, Right, Client };

    explicit DockLayout(QWidget* parent);
    ~DockLayout() override;

    // Docks widget to an edge with the given extent (ignored for the client).
    void addDocked(QWidget* widget, Dock dock, int extent = 0);
    // The extent widget keeps; setExtent places the children anew at once (when the layout
    // has a geometry). REQUIRES: widget was added with addDocked.
    int extent(const QWidget* widget) const;
    void setExtent(const QWidget* widget, int extent);
    Dock dockOf(const QWidget* widget) const;

    void addItem(QLayoutItem* item) override;  // plain items are docked as the client
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    struct Docked {
        QLayoutItem* item;
        Dock dock;
        int extent;
    };
    const Docked* find(const QWidget* widget) const;
    QList<Docked> items_;
};

class DockSplitter : public QWidget {
    Q_OBJECT
public:
    // A bar docked in layout next to neighbour (docked to the same edge before it); dragging
    // the bar changes neighbour's extent, keeping it and the client at least minSize.
    DockSplitter(DockLayout* layout, QWidget* neighbour, QWidget* parent, int minSize = 30);

    // The least extents a drag leaves the neighbour and the client, asked at each move (they
    // may follow the contents); minSize for either when not given.
    void setLeastExtents(std::function<int()> neighbour, std::function<int()> client);

signals:
    void moved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool vertical() const;  // a bar between controls docked to the top or bottom
    int along(const QPoint& p) const { return vertical() ? p.y() : p.x(); }

    DockLayout* layout_;
    QWidget* neighbour_;
    int minSize_;
    std::function<int()> leastNeighbour_;
    std::function<int()> leastClient_;
    bool dragging_ = false;
    int pressAt_ = 0;
    int extentAtPress_ = 0;
};
