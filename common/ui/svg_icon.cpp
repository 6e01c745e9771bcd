/*
 * Draws an icon straight from a vector picture at the pixel size asked for, so no stored bitmap is
 * stretched. Painting and both kinds of pixmap request meet in pixmapAt, which renders the picture
 * and then lets the application's style restyle it for the disabled and selected modes. The
 * picture is loaded once, at construction; clones share its renderer.
 */
#include "common/ui/svg_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

namespace {

class SvgIconEngine final : public QIconEngine {
public:
    explicit SvgIconEngine(const QString& path) : path_(path), renderer_(std::make_shared<QSvgRenderer>(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap image = pixmapAt(rect.size(), ratio, mode, state);
        painter->drawPixmap(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmapAt(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return pixmapAt(size, scale, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new SvgIconEngine(*this); }
    QString key() const override { return QStringLiteral("zq-svg"); }
    bool isNull() override { return !renderer_->isValid(); }

private:
    QPixmap pixmapAt(const QSize& size, qreal ratio, QIcon::Mode mode, QIcon::State /*state*/)
    {
        // Counted in device pixels: 16 by 16 at ratio 2 makes a 32 by 32 image.
        QPixmap image(size * ratio);
        image.fill(Qt::transparent);
        if (renderer_->isValid()) {
            QPainter p(&image);
            renderer_->render(&p, QRectF(QPointF(0, 0), QSizeF(image.size())));
        }
        // Set only after rendering: set earlier, the ratio would scale the painter as well, and
        // the rectangle above, already in device pixels, would reach past the image.
        image.setDevicePixelRatio(ratio);
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption option;
            option.palette = QApplication::palette();
            const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, image, &option);
            // When the style gives no pixmap, the unstyled picture is used.
            if (!styled.isNull())
                return styled;
        }
        return image;
    }

    QString path_;
    std::shared_ptr<QSvgRenderer> renderer_;
};

} // namespace

QIcon SvgIcon(const QString& path)
{
    return QIcon(new SvgIconEngine(path));
}
