#include "platform/screen_info.h"

#include <QTest>

namespace {

// A panel along the bottom edge of the desktop over the columns from..to.
PanelStrut bottomPanel(int height, int from, int to) {
    return {0, 0, 0, height, 0, 0, 0, 0, 0, 0, from, to};
}

} // namespace

class ScreenInfoTest : public QObject {
    Q_OBJECT

private slots:
    // Two monitors side by side on one 2304 x 800 desktop: 1280 x 800 on
    // the left, 1024 x 768 on the right, each with a 30-pixel panel at its
    // bottom edge (the strut of the right one reaches down the 32 rows of
    // the desktop below it).
    void workArea_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QList<PanelStrut>>("struts");
        QTest::addColumn<QRect>("expected");

        const QRect left(0, 0, 1280, 800);
        const QRect right(1280, 0, 1024, 768);
        const QList<PanelStrut> desk{bottomPanel(30, 0, 1279), bottomPanel(62, 1280, 2303)};
        QTest::newRow("no panels") << left << QList<PanelStrut>() << left;
        QTest::newRow("left monitor keeps its own panel only")
            << left << desk << QRect(0, 0, 1280, 770);
        QTest::newRow("right monitor") << right << desk << QRect(1280, 0, 1024, 738);
        QTest::newRow("a panel across the whole top")
            << right << QList<PanelStrut>{{0, 0, 24, 0, 0, 0, 0, 0, 0, 2303, 0, 0}}
            << QRect(1280, 24, 1024, 744);
        QTest::newRow("a panel along the right edge of the desktop")
            << right << QList<PanelStrut>{{0, 48, 0, 0, 0, 0, 0, 767, 0, 0, 0, 0}}
            << QRect(1280, 0, 976, 768);
        QTest::newRow("a left panel of the right monitor would swallow the left one")
            << left << QList<PanelStrut>{{1330, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0}} << left;
    }

    void workArea() {
        QFETCH(QRect, screen);
        QFETCH(QList<PanelStrut>, struts);
        QTEST(workAreaOf(screen, QSize(2304, 800), struts), "expected");
    }
};

QTEST_GUILESS_MAIN(ScreenInfoTest)
#include "tst_screen_info.moc"
