#pragma once
// Compares an icon with the SVG file it should show: the installed desktop icon and the
// window's icon must be one picture.

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <gtest/gtest.h>

// Expects icon, drawn at a menu's 48 pixels, to be exactly svgFile drawn at that size, and
// not empty.
inline void ExpectIconShowsSvg(const QIcon& icon, const QString& svgFile)
{
    constexpr int kSize = 48;
    QSvgRenderer renderer(svgFile);
    ASSERT_TRUE(renderer.isValid()) << svgFile.toStdString();
    QImage expected(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    renderer.render(&painter, QRectF(0, 0, kSize, kSize));
    painter.end();

    ASSERT_FALSE(icon.isNull());
    const QImage shown = icon.pixmap(QSize(kSize, kSize)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(shown, expected);
    // Two empty pictures would be equal too.
    QImage empty(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    EXPECT_NE(shown, empty);
}
