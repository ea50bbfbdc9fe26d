#include "app/app_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

namespace {

// Draws a compiled-in drawing at a size when a use first asks for it: the
// program draws only the sizes its windows, tray and menus take, rather
// than every size of every icon at start. Rendered here rather than through
// the SVG icon plugin, which a minimal installation may lack.
class DrawingIconEngine final : public QIconEngine {
public:
    DrawingIconEngine(QString drawingResource, QList<QSize> offeredSizes)
        : resource(std::move(drawingResource))
        , sizes(std::move(offeredSizes)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        if (size.isEmpty() || !drawing().isValid())
            return {};
        const QPixmap picture = drawn(size);
        if (mode == QIcon::Normal)
            return picture;
        // Greyed or highlighted as the style draws any other icon.
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        return styled.isNull() ? picture : styled;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatio();
        QPixmap picture = pixmap(rect.size() * scale, mode, state);
        picture.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, picture);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    // The sizes a window manager is offered for the windows' icon.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes; }

    bool isNull() override { return !drawing().isValid(); }

    QString key() const override { return QStringLiteral("vombrel-drawing"); }

    QIconEngine* clone() const override { return new DrawingIconEngine(resource, sizes); }

private:
    // The drawing at one size, kept: every window made takes the icon at
    // each offered size.
    QPixmap drawn(const QSize& size) {
        for (const QPixmap& picture : std::as_const(pictures)) {
            if (picture.size() == size)
                return picture;
        }
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing().render(&painter);
        painter.end();
        pictures.append(picture);
        return picture;
    }

    QSvgRenderer& drawing() {
        if (!renderer)
            renderer = std::make_unique<QSvgRenderer>(resource);
        return *renderer;
    }

    QString resource;
    QList<QSize> sizes;
    std::unique_ptr<QSvgRenderer> renderer;
    QList<QPixmap> pictures;
};

// The drawing offered at the given sizes; a screen that scales asks for
// larger pictures, which are drawn at their own size too.
QIcon drawnIcon(const QString& resource, std::initializer_list<int> sides) {
    QList<QSize> sizes;
    for (const int side : sides)
        sizes.append(QSize(side, side));
    return QIcon(new DrawingIconEngine(resource, sizes));
}

} // namespace

QIcon applicationIcon() {
    return drawnIcon(QStringLiteral(":/icons/vombrel-etirnel.svg"), {16, 22, 24, 32, 48, 64, 128});
}

QIcon menuIcon(const QString& name) {
    return drawnIcon(QStringLiteral(":/icons/menu/") + name + QStringLiteral(".svg"), {16});
}
