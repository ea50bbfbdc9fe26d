/*
 * Tests visibleBounds, which gives the device-independent rectangle around every pixel with any
 * alpha, and FrameOutlines, which keeps each frame number's bounds and, when setWithShapes is on,
 * its shape region. imageWith draws test frames at a chosen pixel ratio. Once a frame's outline
 * has been worked out, later calls to of for that number answer it without reading the image
 * passed, until clear drops it.
 */
#include "mascot/frame_outline.h"

#include <QPainter>
#include <QTest>

namespace {

// A transparent image of size at ratio with the device-independent rects
// filled opaque (or with alpha).
QImage imageWith(const QSize& size, qreal ratio, const QList<QRect>& rects, int alpha = 255) {
    // The buffer is size × ratio device pixels, and setting the ratio lets the painter take rects
    // in device-independent pixels.
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const QRect& rect : rects)
        painter.fillRect(rect, QColor(200, 40, 90, alpha));
    return image;
}

} // namespace

class FrameOutlineTest : public QObject {
    Q_OBJECT

private slots:
    void visibleBoundsCoverEveryVisiblePixel_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<QRect>("bounds");
        const QList<QRect> two{QRect(30, 10, 5, 4), QRect(12, 20, 3, 9)};
        QTest::newRow("nothing drawn") << qreal(1) << QList<QRect>() << 255 << QRect();
        // The rects span x 30–34 and 12–14, y 10–13 and 20–28, so their union is x 12–34 and y
        // 10–28: 23 wide, 19 high.
        QTest::newRow("two shapes") << qreal(1) << two << 255 << QRect(12, 10, 23, 19);
        // Alpha 3 of 255 still counts as visible.
        QTest::newRow("barely visible pixels count")
            << qreal(1) << two << 3 << QRect(12, 10, 23, 19);
        QTest::newRow("twice the density") << qreal(2) << two << 255 << QRect(12, 10, 23, 19);
        // Pixels in the first and last column and row give bounds equal to the whole 40 × 30
        // image.
        QTest::newRow("touching the edges")
            << qreal(1) << QList<QRect>{QRect(0, 0, 1, 1), QRect(39, 29, 1, 1)} << 255
            << QRect(0, 0, 40, 30);
    }

    void visibleBoundsCoverEveryVisiblePixel() {
        QFETCH(qreal, ratio);
        QFETCH(QList<QRect>, rects);
        QFETCH(int, alpha);
        QFETCH(QRect, bounds);
        QCOMPARE(visibleBounds(imageWith(QSize(40, 30), ratio, rects, alpha)), bounds);
    }

    void pixelRatioRoundsOutwards() {
        // At 1.5 a single device pixel at (4, 4) lies in device-independent
        // pixel (2, 2), and one at (5, 5) straddles pixels 3 and 4.
        QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setPixel(4, 4, qRgba(255, 0, 0, 255));
        image.setPixel(5, 5, qRgba(255, 0, 0, 255));
        image.setDevicePixelRatio(1.5);
        QCOMPARE(visibleBounds(image), QRect(QPoint(2, 2), QPoint(3, 3)));
    }

    void outlinesAreThoseOfTheFrameAskedFor_data() {
        QTest::addColumn<bool>("withShapes");
        QTest::newRow("bounds only") << false;
        QTest::newRow("with shapes") << true;
    }

    void outlinesAreThoseOfTheFrameAskedFor() {
        QFETCH(bool, withShapes);
        const QRect first(2, 3, 10, 5);
        const QRect second(20, 10, 6, 12);
        FrameOutlines outlines;
        outlines.setWithShapes(withShapes);
        outlines.of(7, imageWith(QSize(40, 30), 1, {first}));
        outlines.of(8, imageWith(QSize(40, 30), 1, {second}));
        // Asked again, a frame answers its own outline, not the last one
        // worked out, and without looking at the image it is given.
        const QImage blank = imageWith(QSize(40, 30), 1, {});
        QCOMPARE(outlines.of(7, blank).bounds, first);
        // Without shapes the region stays empty even though bounds are kept.
        QCOMPARE(outlines.of(7, blank).shape, withShapes ? QRegion(first) : QRegion());
        QCOMPARE(outlines.of(8, blank).bounds, second);
        QCOMPARE(outlines.of(8, blank).shape, withShapes ? QRegion(second) : QRegion());

        // Forgotten outlines are worked out again from the image.
        outlines.clear();
        // After clear, the blank image is read afresh and has no visible pixels.
        QCOMPARE(outlines.of(7, blank).bounds, QRect());
        outlines.setWithShapes(!withShapes);
        // The shape follows the setting at the time of the call, here on an outline worked out
        // anew after clear.
        QCOMPARE(outlines.of(8, imageWith(QSize(40, 30), 1, {first})).shape,
                 withShapes ? QRegion() : QRegion(first));
    }
};

QTEST_MAIN(FrameOutlineTest)
#include "tst_frame_outline.moc"
