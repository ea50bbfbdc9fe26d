/*
 * Tests how the stage corner and an optional custom place are stored in the POSITION section.
 * Corner numbers convert to StageCorner and back. A custom place counts only with Custom=1 and
 * numeric Left and Top. Writing a custom place leaves the stored corner number in place, while
 * writing a corner clears the custom place.
 */
#include "settings/settings_file.h"
#include "settings/stage_corner.h"
#include "support/settings_fixture.h"

#include <QTemporaryDir>
#include <QTest>

class StageCornerTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder;

    SettingsFile settingsWith(const QByteArray& content) {
        return settingsFileWith(folder, content);
    }

private slots:
    void fromSetting_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("valid");
        QTest::newRow("top left") << 0 << true;
        QTest::newRow("bottom right") << 3 << true;
        // Numbers outside the valid corners, above or below, give no corner. Valid numbers convert
        // back to the same number.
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

    void customPlace_data() {
        QTest::addColumn<QByteArray>("position");
        QTest::addColumn<QPoint>("place"); // (-9999, -9999): none

        const QPoint none(-9999, -9999);
        QTest::newRow("none kept") << QByteArray("Position=3\n") << none;
        // Negative coordinates are accepted, as on a monitor to the left of the primary one.
        QTest::newRow("on a monitor left of the primary")
            << QByteArray("Position=3\nCustom=1\nLeft=-1024\nTop=20\n") << QPoint(-1024, 20);
        // Custom=0, a missing Top or a non-numeric Left each yield no place, even when the other
        // values are present.
        QTest::newRow("given up") << QByteArray("Custom=0\nLeft=10\nTop=20\n") << none;
        QTest::newRow("a number missing") << QByteArray("Custom=1\nLeft=10\n") << none;
        QTest::newRow("not a number") << QByteArray("Custom=1\nLeft=balra\nTop=20\n") << none;
    }

    void customPlace() {
        QFETCH(QByteArray, position);
        QFETCH(QPoint, place);
        const SettingsFile settings = settingsWith("[POSITION]\n" + position);
        QCOMPARE(readCustomStagePlace(settings).value_or(QPoint(-9999, -9999)), place);
    }

    void cornerChoiceGivesThePlaceUp() {
        const SettingsFile settings = settingsWith("[POSITION]\nPosition=7\n");
        writeCustomStagePlace(settings, QPoint(1500, 438));
        QCOMPARE(readCustomStagePlace(settings).value_or(QPoint()), QPoint(1500, 438));
        // The corner stays beside it, for when the place lies on no screen.
        QCOMPARE(settings.readInteger(QStringLiteral("POSITION"), QStringLiteral("Position"), 3),
                 7);

        // Choosing TopRight clears the custom place and stores its number, 1.
        writeStageCorner(settings, StageCorner::TopRight);
        QVERIFY(!readCustomStagePlace(settings));
        QCOMPARE(settings.readInteger(QStringLiteral("POSITION"), QStringLiteral("Position"), 3),
                 1);
    }
};

QTEST_GUILESS_MAIN(StageCornerTest)
#include "tst_stage_corner.moc"
