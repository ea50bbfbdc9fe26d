#include "engine/message_queue.h"
#include "mascot/mascot_stage.h"
#include "support/fake_movie_player.h"

#include <QTest>

namespace {

class FakeStageHost final : public StageHost {
public:
    QRect area = QRect(0, 0, 1280, 994);
    QPoint topLeft = QPoint(-2000, 0);
    bool visible = false;
    bool fullScreenInFront = false;
    int hides = 0;

    QRect workArea() const override { return area; }
    QSize windowSize() const override { return QSize(400, 300); }
    void moveWindow(const QPoint& point) override { topLeft = point; }
    void showWindow() override { visible = true; }
    void hideWindow() override {
        visible = false;
        ++hides;
    }
    bool isFullScreenProgramInFront() const override { return fullScreenInFront; }
};

struct StageFixture {
    FakeMoviePlayer player;
    MessageQueue queue;
    FakeStageHost host;
    MascotStage stage{player, queue, host};

    StageFixture() {
        player.setOnFSCommand([this](const QString& command, const QString& args) {
            stage.sfFlashFSCommand(command, args);
        });
    }
};

} // namespace

class MascotStageTest : public QObject {
    Q_OBJECT

private slots:
    void placement_data() {
        QTest::addColumn<StageCorner>("corner");
        QTest::addColumn<QPoint>("expected");

        QTest::newRow("top left") << StageCorner::TopLeft << QPoint(0, 0);
        QTest::newRow("top right") << StageCorner::TopRight << QPoint(880, 0);
        QTest::newRow("bottom left") << StageCorner::BottomLeft << QPoint(0, 694);
        QTest::newRow("bottom right") << StageCorner::BottomRight << QPoint(880, 694);
    }

    void placement() {
        QFETCH(StageCorner, corner);
        QFETCH(QPoint, expected);
        StageFixture fixture; // a 1280 x 1024 screen with a 30-pixel bottom panel
        fixture.stage.placeStage(corner);
        QCOMPARE(fixture.host.topLeft, expected);
        QCOMPARE(fixture.stage.corner(), corner);
    }

    void messagePlaysAndCloses() {
        StageFixture fixture;
        fixture.queue.queueMessage(QStringLiteral("Szia!"), 21, -1, false);
        fixture.stage.showNextMessage();
        QVERIFY(fixture.host.visible);
        QVERIFY(fixture.stage.playing());
        QCOMPARE(fixture.player.calls.mid(fixture.player.calls.size() - 3),
                 QStringList({"SetVariable _root.mess Szia!", "SetVariable _root.holdEnd 0",
                              "SetVariable _root.anim 21"}));
        QCOMPARE(fixture.player.calls.mid(0, 5),
                 QStringList({"SAlign middle", "AllowScriptAccess sameDomain", "Quality2 high",
                              "BGColor #010203", "WMode transparent"}));

        fixture.player.sendCommand(QStringLiteral("animend"));
        QCOMPARE(fixture.player.calls.last(), QStringLiteral("SetVariable _root.anim 0"));
        QVERIFY(fixture.stage.playing());
        QVERIFY(!fixture.stage.hideable());
        QVERIFY(fixture.host.visible);

        fixture.player.sendCommand(QStringLiteral("AnimEnd"));
        QVERIFY(!fixture.stage.playing());
        QVERIFY(fixture.stage.hideable());
        QVERIFY(!fixture.host.visible);

        const int callsBefore = fixture.player.calls.size();
        fixture.player.sendCommand(QStringLiteral("animend"));
        QCOMPARE(fixture.player.calls.size(), callsBefore);
        QCOMPARE(fixture.host.hides, 2);
        QVERIFY(!fixture.stage.playing());
    }

    void animationAndHideable_data() {
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("played");
        QTest::addColumn<bool>("hideable");

        QTest::newRow("reminder") << 70 << 1 << 70 << false;
        QTest::newRow("name day") << 70 << 4 << 71 << false;
        QTest::newRow("birthday reminder") << 70 << 7 << 72 << false;
        QTest::newRow("birthday wish") << 72 << 7 << 72 << false;
        QTest::newRow("random trick") << 22 << -1 << 22 << true;
        QTest::newRow("greeting") << 9 << -1 << 9 << true;
    }

    void animationAndHideable() {
        QFETCH(int, queued);
        QFETCH(int, category);
        QFETCH(int, played);
        QFETCH(bool, hideable);
        StageFixture fixture;
        fixture.queue.queueMessage(QString(), queued, category, false);
        fixture.stage.showNextMessage();
        QCOMPARE(fixture.stage.currentAnimation(), played);
        QCOMPARE(fixture.stage.hideable(), hideable);
        QCOMPARE(fixture.player.calls.last(),
                 QStringLiteral("SetVariable _root.anim %1").arg(played));
    }

    void waitsWhileBusyOrFullScreen() {
        StageFixture fixture;
        fixture.queue.queueMessage(QStringLiteral("első"), 70, 1, true);
        fixture.queue.queueMessage(QStringLiteral("második"), 70, 1, false);
        fixture.host.fullScreenInFront = true;
        fixture.stage.showNextMessage();
        QVERIFY(!fixture.stage.playing());
        QCOMPARE(fixture.queue.size(), std::size_t(2));

        fixture.host.fullScreenInFront = false;
        fixture.stage.showNextMessage();
        QVERIFY(fixture.player.calls.contains(QStringLiteral("SetVariable _root.holdEnd 1")));
        fixture.stage.showNextMessage();
        QCOMPARE(fixture.queue.size(), std::size_t(1));

        // The hide command of the tray menu acts exactly as the movie's "animend".
        fixture.stage.sfFlashFSCommand(QStringLiteral("animend"), QString());
        fixture.stage.sfFlashFSCommand(QStringLiteral("animend"), QString());
        fixture.stage.showNextMessage();
        QCOMPARE(fixture.player.calls.last(), QStringLiteral("SetVariable _root.anim 70"));
        QVERIFY(fixture.queue.isEmpty());
    }

    void otherCommandsAreIgnored() {
        StageFixture fixture;
        fixture.queue.queueMessage(QString(), 21, -1, false);
        fixture.stage.showNextMessage();
        fixture.player.sendCommand(QStringLiteral("quit"));
        QCOMPARE(fixture.stage.currentAnimation(), 21);
    }
};

QTEST_GUILESS_MAIN(MascotStageTest)
#include "tst_mascot_stage.moc"
