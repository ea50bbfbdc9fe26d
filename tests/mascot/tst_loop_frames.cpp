/*
 * Tests LoopFrames, which keeps copies of frames by number within a byte budget and pastes one
 * back into a shown image. frame draws an antialiased disc and a half-transparent bar so that
 * restored pixels must match exactly, including partial alpha. restore takes the bounds of what is
 * shown, overwrites the image and reports whether the frame was kept, leaving the image alone when
 * it was not.
 */
#include "mascot/frame_outline.h"
#include "mascot/loop_frames.h"

#include <QPainter>
#include <QTest>

namespace {

// A transparent 40 x 30 frame at ratio with an antialiased disc and a
// half-transparent bar, placed by offset.
QImage frame(qreal ratio, const QPoint& offset) {
    // 40 × 30 device-independent pixels, scaled by ratio into device pixels.
    QImage image((QSizeF(40, 30) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(120, 60, 200));
    painter.drawEllipse(QRectF(offset, QSizeF(11.5, 9.3)));
    painter.fillRect(QRectF(offset + QPointF(3.3, 12), QSizeF(7, 2.5)), QColor(255, 255, 255, 90));
    return image;
}

} // namespace

class LoopFramesTest : public QObject {
    Q_OBJECT

private slots:
    void restoresTheKeptFrameExactly_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << qreal(1);
        QTest::newRow("1.5") << qreal(1.5);
        QTest::newRow("2") << qreal(2);
    }

    void restoresTheKeptFrameExactly() {
        QFETCH(qreal, ratio);
        const QImage first = frame(ratio, QPoint(3, 2));
        const QImage second = frame(ratio, QPoint(24, 13));
        LoopFrames kept(1024 * 1024);
        kept.keep(10, first, visibleBounds(first));
        kept.keep(11, second, visibleBounds(second));

        // Each frame comes back over the other, with nothing of it left.
        QImage shown = second;
        // Passing the second frame's bounds lets restore clear what the second frame drew before
        // putting the first back.
        QVERIFY(kept.restore(10, shown, visibleBounds(second)));
        QCOMPARE(shown, first);
        QVERIFY(kept.restore(11, shown, visibleBounds(first)));
        QCOMPARE(shown, second);
        // Frame 12 was never kept, so restore fails and shown stays unchanged.
        QVERIFY(!kept.restore(12, shown, visibleBounds(second)));
        QCOMPARE(shown, second);

        kept.clear();
        QCOMPARE(kept.bytes(), 0);
        QVERIFY(!kept.restore(10, shown, visibleBounds(second)));
    }

    void keepsNoMoreThanItsBudget() {
        const QImage first = frame(1, QPoint(3, 2));
        LoopFrames probe(1024 * 1024);
        probe.keep(1, first, visibleBounds(first));
        // The cost of one frame, measured so the budget below can hold one frame and a half.
        const qsizetype oneFrame = probe.bytes();
        QVERIFY(oneFrame > 0);

        LoopFrames kept(oneFrame + oneFrame / 2);
        kept.keep(1, first, visibleBounds(first));
        kept.keep(2, first, visibleBounds(first));
        // Only one frame fits the budget, so the second keep is refused and bytes stay at one
        // frame.
        QCOMPARE(kept.bytes(), oneFrame);
        QImage shown = frame(1, QPoint(20, 10));
        const QImage before = shown;
        QVERIFY(!kept.restore(2, shown, visibleBounds(shown)));
        QCOMPARE(shown, before);
        QVERIFY(kept.restore(1, shown, visibleBounds(shown)));
        QCOMPARE(shown, first);
    }
};

QTEST_MAIN(LoopFramesTest)
#include "tst_loop_frames.moc"
