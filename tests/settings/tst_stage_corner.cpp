#include "settings/stage_corner.h"

#include <QTest>

class StageCornerTest : public QObject {
    Q_OBJECT
private slots:
    void fromSetting_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("valid");
        QTest::newRow("top left") << 0 << true;
        QTest::newRow("bottom right") << 3 << true;
        QTest::newRow("7 names no corner") << 7 << false;
        QTest::newRow("negative names none") << -1 << false;
    }

    void fromSetting() {
        QFETCH(int, stored);
        const std::optional<StageCorner> corner = stageCornerFromSetting(stored);
        QTEST(corner.has_value(), "valid");
        if (corner)
            QCOMPARE(stageCornerSetting(*corner), stored);
    }
};

QTEST_GUILESS_MAIN(StageCornerTest)
#include "tst_stage_corner.moc"
