#pragma once
// The windows were designed by their outer sizes, frame and title bar included, while a Qt
// window's size is its inner (client) area and the window manager draws its frame around
// it. One rule turns a designed outer size into the client area it gave: the designer's
// usual frame took 4 px on each side and 23 px more for the title bar, so 623 × 500 outside
// is 615 × 473 inside. Every window that has a designed size starts at this inner size.

#include <QSize>

constexpr QSize DesignedClientSize(int outerWidth, int outerHeight)
{
    return QSize(outerWidth - 8, outerHeight - 27);
}

static_assert(DesignedClientSize(623, 500) == QSize(615, 473));
