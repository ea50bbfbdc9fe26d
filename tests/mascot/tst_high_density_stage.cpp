// The mascot on a screen of twice the pixel density (QT_SCALE_FACTOR=2, set
// before the application starts): it must be rendered at that density, not
// scaled up, while its window keeps its size in device-independent pixels.
#include "mascot/lottie_player.h"
#include "mascot/speech_bubble.h"

#include <QApplication>
#include <QTest>

namespace {

// Aligned 2 x 2 blocks of the image whose four pixels are not all alike,
// within area (in image pixels). A picture scaled up by 2 has none.
int detailedBlocks(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2)
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb first = image.pixel(x, y);
            if (image.pixel(x + 1, y) != first || image.pixel(x, y + 1) != first ||
                image.pixel(x + 1, y + 1) != first)
                ++count;
        }
    return count;
}

QRect scaled(const QRect& rect, int factor) {
    return QRect(rect.topLeft() * factor, rect.size() * factor);
}

} // namespace

class HighDensityStageTest : public QObject {
    Q_OBJECT

private slots:
    void rendersAtTheScreensDensity() {
        // Hidden at first and without a compositor, so that the window's
        // shape can be looked at (the offscreen platform warns about masks
        // of shown windows).
        LottiePlayer player(QFINDTESTDATA("fixtures/placeholder_movie.json"));
        player.setCompositingProbe([] { return false; });
        player.resize(400, 300);
        player.Movie(QFINDTESTDATA("fixtures/placeholder_movie.json"));
        player.SetVariable(QStringLiteral("_root.mess"), QStringLiteral("<B>Fogorvos</B> 9:00"));
        player.SetVariable(QStringLiteral("_root.holdEnd"), QStringLiteral("1"));
        player.SetVariable(QStringLiteral("_root.anim"), QStringLiteral("70"));
        QTRY_COMPARE(player.phase(), LottiePlayer::Phase::Holding);
        QCOMPARE(player.devicePixelRatioF(), 2.0);
        QCOMPARE(player.size(), QSize(400, 300));
        QCOMPARE(player.frame().size(), QSize(800, 600));
        QCOMPARE(player.frame().devicePixelRatio(), 2.0);
        QCOMPARE(player.bubble().image().devicePixelRatio(), 2.0);

        // Clicks and the window's shape stay in device-independent pixels.
        const QRect figure(220, 0, 180, 300);
        QVERIFY(player.hits(player.bubble().boxRect().center()));
        QVERIFY(!player.hits(QPoint(3, 297)));
        const QRegion mask = player.windowShape();
        QVERIFY(QRect(0, 0, 400, 300).contains(mask.boundingRect()));
        QVERIFY(mask.contains(player.bubble().boxRect().center()));
        QVERIFY(mask.intersects(figure));
        QVERIFY(!mask.contains(QPoint(3, 297)));

        // What the widget paints has detail finer than a device-independent
        // pixel, in the figure's outline and in the bubble's text.
        player.setCompositingProbe([] { return true; });
        player.show();
        const QImage shot = player.grab().toImage();
        QCOMPARE(shot.size(), QSize(800, 600));
        const QRect box = player.bubble().boxRect().adjusted(8, 8, -8, -8);
        QVERIFY2(detailedBlocks(shot, scaled(box, 2)) > 40, "the bubble's text is scaled up");
        QVERIFY2(detailedBlocks(shot, scaled(figure, 2)) > 40, "the figure is scaled up");
    }

    void bubbleKeepsItsLayoutAtAnyDensity_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("200 %") << 2.0;
    }

    void bubbleKeepsItsLayoutAtAnyDensity() {
        QFETCH(qreal, ratio);
        const QString text =
            QStringLiteral("<B>2026.12.24 - 9:00:00</B><BR><BR>Fogorvos, ne felejtsd el!");
        SpeechBubble plain;
        plain.setDevicePixelRatio(1);
        plain.setText(text);
        SpeechBubble dense;
        dense.setText(text);
        dense.setDevicePixelRatio(ratio);
        QCOMPARE(dense.boxRect(), plain.boxRect());
        QCOMPARE(dense.pointSize(), plain.pointSize());
        QCOMPARE(dense.image().size(), (QSizeF(plain.image().size()) * ratio).toSize());
        // The shape differs at most in the antialiased rim of the outline.
        const QRect shape = plain.region().boundingRect();
        QVERIFY(shape.adjusted(-1, -1, 1, 1).contains(dense.region().boundingRect()));
        QVERIFY(dense.region().boundingRect().contains(shape.adjusted(1, 1, -1, -1)));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    HighDensityStageTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_high_density_stage.moc"
