/*
 * Draws a calendar-page picture in code at three pixel sizes and bundles them into one QIcon for
 * the date buttons.
 */
#include "browse/picture_buttons.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap calendarPage(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // All shapes sit on a 16-unit grid scaled to size, so at 32 pixels one unit is 2 pixels.
    const qreal unit = size / 16.0;
    const QRectF page(1.5 * unit, 2.5 * unit, 13 * unit, 12 * unit);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), unit));
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    painter.fillRect(QRectF(page.left(), page.top(), page.width(), 3 * unit),
                     QColor(0xC0, 0x30, 0x30));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    // Three rows of four small squares stand for the days below the red header band.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            painter.drawRect(
                QRectF((3 + column * 3) * unit, (7 + row * 2.5) * unit, 1.6 * unit, 1.4 * unit));
    }
    return pixmap;
}

} // namespace

QIcon calendarIcon() {
    QIcon icon;
    // Three drawn sizes let the icon pick the closest one instead of scaling a single image.
    for (int size : {16, 24, 32})
        icon.addPixmap(calendarPage(size));
    return icon;
}
