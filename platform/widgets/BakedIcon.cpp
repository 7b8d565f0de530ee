/*
 * Serves icon pixmaps from raw images in the Qt resources and falls back to rendering the SVG art.
 * The engine behind the returned QIcon looks in its cache, then in the resources, and last asks a
 * nested QIcon made from the SVG path. Painting and size queries both go through the same pixmap
 * call, so they share its cache and its fallback.
 */
#include "platform/widgets/BakedIcon.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QtEndian>

#include <optional>

namespace vopra {
namespace {

// The image baked for a pixel size, read in place from the resource; none when there is none.
std::optional<QPixmap> BakedPixmap(const QString& svgPath, const QSize& size)
{
    const QFileInfo art(svgPath);
    const QResource baked(art.path() + QStringLiteral("/baked/") + art.completeBaseName() + u'@'
                          + QString::number(size.width()) + QStringLiteral(".argb"));
    // data() returns the stored bytes as they are, so a compressed entry could not be read as
    // pixels; the 8 bytes are the width and height.
    if (!baked.isValid() || baked.compressionAlgorithm() != QResource::NoCompression || baked.size() < 8)
        return std::nullopt;
    const uchar* data = baked.data();
    const auto width = qFromLittleEndian<quint32>(data);
    const auto height = qFromLittleEndian<quint32>(data + 4);
    // The bounds keep the int stride below from overflowing, and the length must match exactly: a
    // 16 by 16 image takes 8 + 16 * 16 * 4 = 1032 bytes.
    if (width == 0 || height == 0 || width > 4096 || height > 4096
        || quint64(baked.size()) != 8 + quint64(width) * height * 4)
        return std::nullopt;
    const QImage image(data + 8, int(width), int(height), int(width) * 4,
                       QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}

class TBakedIconEngine : public QIconEngine {
public:
    explicit TBakedIconEngine(QString svgPath) : svgPath_(std::move(svgPath)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The cache and the resource names are keyed by width alone, so only square sizes may go
        // past here.
        if (state != QIcon::Off || size.width() != size.height())
            return Vector().pixmap(size, 1.0, mode, state);
        auto found = baked_.constFind(size.width());
        if (found == baked_.cend()) {
            std::optional<QPixmap> image = BakedPixmap(svgPath_, size);
            // A miss is not cached, so the resource is looked up again on the next request for
            // this size.
            if (!image)
                return Vector().pixmap(size, 1.0, mode, state);
            found = baked_.insert(size.width(), *image);
        }
        if (mode == QIcon::Normal)
            return *found;
        // As the SVG engine does for a mode that has no art of its own.
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, *found, &option);
        return generated.isNull() ? *found : generated;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap image = pixmap(size, mode, state);
        return image.isNull() ? QSize() : image.size();
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        QSize size = rect.size();
        // The rectangle is in logical units: 16 at a ratio of 1.5 asks for 24 device pixels, which
        // are then drawn into the original rectangle unscaled.
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    // Only the path is carried over; the copy fills its own cache.
    QIconEngine* clone() const override { return new TBakedIconEngine(svgPath_); }
    QString key() const override { return QStringLiteral("vopra-baked"); }

private:
    // The art itself through Qt's SVG icon engine, whose plugin is loaded on first need.
    QIcon& Vector()
    {
        if (!vector_)
            vector_.emplace(svgPath_);
        return *vector_;
    }

    QString svgPath_;
    QHash<int, QPixmap> baked_;
    std::optional<QIcon> vector_;
};

} // namespace

QIcon BakedIcon(const QString& svgPath)
{
    // QIcon takes ownership of the engine.
    return QIcon(new TBakedIconEngine(svgPath));
}

} // namespace vopra
