/*
 * Paints the program icon in code. One routine draws a green face with ears, eyes and a smile on a
 * 64-unit grid scaled to the requested pixel size. applicationIcon collects seven such pixmaps
 * into one QIcon, so each size is painted at its own resolution rather than scaled from another.
 */
#include "core/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap drawFace(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 16 the factor is 0.25, so the 52-unit head spans 13 pixels and pen widths shrink
    // with it.
    painter.scale(size / 64.0, size / 64.0);

    // Ears, head, eyes and a smile on a 64 x 64 grid.
    painter.setPen(QPen(QColor(0x2d, 0x4a, 0x22), 2.5));
    painter.setBrush(QColor(0x7c, 0xc1, 0x4e));
    painter.drawEllipse(QRectF(6, 4, 18, 22));
    painter.drawEllipse(QRectF(40, 4, 18, 22));
    painter.drawEllipse(QRectF(6, 12, 52, 48));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(17, 24, 13, 15));
    painter.drawEllipse(QRectF(34, 24, 13, 15));
    painter.setBrush(QColor(0x1b, 0x1b, 0x1b));
    painter.drawEllipse(QRectF(22, 29, 7, 8));
    painter.drawEllipse(QRectF(39, 29, 7, 8));
    QPainterPath smile;
    smile.moveTo(22, 46);
    smile.quadTo(32, 55, 42, 46);
    painter.setPen(QPen(QColor(0x2d, 0x4a, 0x22), 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(smile);
    return pixmap;
}

} // namespace

QIcon applicationIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(drawFace(size));
    return icon;
}
