/*
 * Tests countsAsFullScreen, which judges an ActiveWindowState of full-screen flag, maximised flag
 * and size against a 1280 by 800 screen. The rows expect the full-screen flag to count at any
 * size, a maximised window not to count even at the screen's size, and a plain window to count
 * only when its size equals the screen's exactly.
 */
#include "platform/fullscreen_check.h"

#include <QTest>

class FullscreenCheckTest : public QObject {
    Q_OBJECT

private slots:
    void countsAsFullScreen_data() {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("expected");

        const QSize screen(1280, 800);
        QTest::newRow("full-screen state") << true << false << screen << true;
        QTest::newRow("full-screen state, other size") << true << false << QSize(800, 600) << true;
        // Maximised alone does not count, even at the screen's size, while a plain window of that
        // size does.
        QTest::newRow("maximised to the screen's size") << false << true << screen << false;
        QTest::newRow("maximised and full screen") << true << true << screen << true;
        QTest::newRow("plain window of the screen's size") << false << false << screen << true;
        // One pixel short of the screen's width is enough for a plain window not to count.
        QTest::newRow("plain window, one pixel narrower")
            << false << false << QSize(1279, 800) << false;
        QTest::newRow("plain window, smaller") << false << false << QSize(640, 480) << false;
    }

    void countsAsFullScreen() {
        QFETCH(bool, fullScreen);
        QFETCH(bool, maximised);
        QFETCH(QSize, size);
        QFETCH(bool, expected);
        const ActiveWindowState window{fullScreen, maximised, size};
        // The leading :: reaches the free function, which the slot of the same name would
        // otherwise hide.
        QCOMPARE(::countsAsFullScreen(window, QSize(1280, 800)), expected);
    }
};

QTEST_GUILESS_MAIN(FullscreenCheckTest)
#include "tst_fullscreen_check.moc"
