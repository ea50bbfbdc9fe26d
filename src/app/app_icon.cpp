#include "app/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Rendered here rather than through the SVG icon plugin, which a minimal
// installation may lack.
QIcon renderedIcon(const QString& resource, std::initializer_list<int> sizes) {
    QSvgRenderer renderer(resource);
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    for (const int size : sizes) {
        for (const qreal scale : {1.0, 2.0}) {
            const int pixels = qRound(size * scale);
            QPixmap pixmap(pixels, pixels);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
            painter.end();
            pixmap.setDevicePixelRatio(scale);
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

} // namespace

QIcon applicationIcon() {
    return renderedIcon(QStringLiteral(":/icons/vombrel-etirnel.svg"),
                        {16, 22, 24, 32, 48, 64, 128});
}

QIcon menuIcon(const QString& name) {
    return renderedIcon(QStringLiteral(":/icons/menu/") + name + QStringLiteral(".svg"), {16});
}
