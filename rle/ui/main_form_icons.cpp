#include "main_form_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Pictures are drawn on a 32 x 32 grid; the icon is rendered at 16, 24 and 32 pixels so
// small buttons get a crisp picture rather than a scaled-down one.
constexpr int kGrid = 32;

void DrawArrow(QPainter& p, bool right, const QColor& fill)
{
    QPainterPath path;
    // A thick horizontal arrow across the middle of the grid, pointing right.
    path.moveTo(4, 12);
    path.lineTo(17, 12);
    path.lineTo(17, 5);
    path.lineTo(29, 16);
    path.lineTo(17, 27);
    path.lineTo(17, 20);
    path.lineTo(4, 20);
    path.closeSubpath();
    if (!right) {
        QTransform mirror(-1, 0, 0, 1, kGrid, 0);
        path = mirror.map(path);
    }
    p.setPen(QPen(fill.darker(160), 1.5));
    p.setBrush(fill);
    p.drawPath(path);
}

void DrawPage(QPainter& p, const QRectF& r)
{
    const qreal fold = r.width() * 0.35;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(QColor(120, 120, 120), 1.2));
    for (qreal y = r.top() + fold + 3; y < r.bottom() - 2; y += 3.5)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

void DrawBox(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(120, 60, 0), 1.5));
    p.setBrush(QColor(230, 170, 70));
    p.drawRect(r);
    p.drawLine(QPointF(r.left(), r.top() + 3), QPointF(r.right(), r.top() + 3));
}

void DrawSmallArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
    const QPointF n(-d.y(), d.x());
    QPolygonF head;
    head << to + d * 2.0 << to - d * 4.0 + n * 4.0 << to - d * 4.0 - n * 4.0;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void DrawText(QPainter& p, const QString& text, const QColor& colour, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kGrid, kGrid), Qt::AlignCenter, text);
}

void Draw(QPainter& p, TButtonPicture picture)
{
    switch (picture) {
    case TButtonPicture::PackText:
        DrawArrow(p, true, QColor(40, 160, 60));
        break;
    case TButtonPicture::UnpackText:
        DrawArrow(p, false, QColor(40, 110, 200));
        break;
    case TButtonPicture::Help:
        p.setPen(QPen(QColor(20, 60, 140), 1.5));
        p.setBrush(QColor(50, 110, 210));
        p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
        DrawText(p, QStringLiteral("?"), Qt::white, 22);
        break;
    case TButtonPicture::PackFile:
        DrawPage(p, QRectF(2, 2, 14, 18));
        DrawSmallArrow(p, QPointF(12, 17), QPointF(20, 22), QColor(200, 40, 40));
        DrawBox(p, QRectF(17, 21, 13, 9));
        break;
    case TButtonPicture::UnpackFile:
        DrawBox(p, QRectF(2, 21, 13, 9));
        DrawSmallArrow(p, QPointF(12, 22), QPointF(19, 15), QColor(40, 140, 60));
        DrawPage(p, QRectF(16, 2, 14, 18));
        break;
    case TButtonPicture::Binary:
        DrawText(p, QStringLiteral("01"), QColor(0, 0, 128), 17);
        break;
    case TButtonPicture::Hex:
        DrawText(p, QStringLiteral("A"), QColor(128, 0, 0), 24);
        break;
    case TButtonPicture::Program:
        p.setPen(QPen(QColor(20, 60, 140), 1.5));
        p.setBrush(QColor(50, 110, 210));
        p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
        DrawText(p, QStringLiteral("RLE"), Qt::white, 12);
        break;
    }
}

} // namespace

QIcon DrawnIcon(TButtonPicture picture)
{
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(qreal(size) / kGrid, qreal(size) / kGrid);
        Draw(p, picture);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
