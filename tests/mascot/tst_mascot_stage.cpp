/*
 * Tests MascotStage with a FakeMoviePlayer, a real MessageQueue and FakeStageHost, which stands in
 * for the window system with settable screens, a full-screen flag and steps that can be deferred.
 * StageFixture loops every command the fake player raises back into sfFlashFSCommand, so
 * sendCommand takes the same path as a movie's animend. A message goes from queueMessage through
 * showNextMessage into the player's recorded calls; a first animend starts closing animation 0 and
 * a second ends it and hides the window. Placement rows cover corners on the first screen listed
 * and keptOnScreen for a place the user chose.
 */
#include "engine/message_queue.h"
#include "mascot/mascot_stage.h"
#include "support/fake_movie_player.h"

#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Two monitors side by side as a desk has them: the primary 1280 x 800 one
// on the left with a 30-pixel panel, a 1024 x 768 one on the right with a
// panel of its own.
const ScreenArea deskLeft{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 770)};
const ScreenArea deskRight{QRect(1280, 0, 1024, 768), QRect(1280, 0, 1024, 738)};

class FakeStageHost final : public StageHost {
public:
    // A 1280 x 1024 screen with a 30-pixel bottom panel.
    QList<ScreenArea> areas{{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 994)}};
    // Starts far off every screen so a test can tell whether the stage moved the window.
    QPoint topLeft = QPoint(-2000, 0);
    bool visible = false;
    bool fullScreenInFront = false;
    // Counts each hideWindow call, also one that finds the window already hidden.
    int hides = 0;
    // Steps run at once unless held back.
    bool holdBack = false;
    std::vector<std::function<void()>> heldSteps;

    QList<ScreenArea> screens() const override { return areas; }
    QSize windowSize() const override { return QSize(400, 300); }
    void moveWindow(const QPoint& point) override { topLeft = point; }
    void showWindow() override { visible = true; }
    void hideWindow() override {
        visible = false;
        ++hides;
    }
    bool isFullScreenProgramInFront() const override { return fullScreenInFront; }
    // Runs the step at once, or keeps it for runHeldSteps while holdBack is set, which lets a test
    // act between a message being taken and being shown.
    void later(std::function<void()> step) override {
        if (holdBack)
            heldSteps.push_back(std::move(step));
        else
            step();
    }
    void runHeldSteps() {
        // std::exchange empties the list before the steps run, so a step that defers again lands
        // in a fresh list for the next call instead of the one being walked.
        for (const auto& step : std::exchange(heldSteps, {}))
            step();
    }
};

struct StageFixture {
    FakeMoviePlayer player;
    MessageQueue queue;
    FakeStageHost host;
    // The stage is given player, queue and host, so it is declared after them: members are built
    // in declaration order and destroyed in reverse.
    MascotStage stage{player, queue, host};

    StageFixture() {
        // Feeds the fake player's commands back into the stage, as a movie's FS commands reach it.
        player.setOnFSCommand([this](const QString& command, const QString& args) {
            stage.sfFlashFSCommand(command, args);
        });
    }
};

} // namespace

class MascotStageTest : public QObject {
    Q_OBJECT

private slots:
    // The 400 x 300 window is placed against the work area: on 1280 x 994 the right edge gives
    // 1280 - 400 = 880 and the bottom 994 - 300 = 694. The first screen listed is used, so with
    // deskRight first bottom right is (1280 + 1024 - 400, 738 - 300) = (1904, 438).
    void placement_data() {
        QTest::addColumn<QList<ScreenArea>>("screens");
        QTest::addColumn<StageCorner>("corner");
        QTest::addColumn<QPoint>("expected");

        const QList<ScreenArea> single{{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 994)}};
        QTest::newRow("top left") << single << StageCorner::TopLeft << QPoint(0, 0);
        QTest::newRow("top right") << single << StageCorner::TopRight << QPoint(880, 0);
        QTest::newRow("bottom left") << single << StageCorner::BottomLeft << QPoint(0, 694);
        QTest::newRow("bottom right") << single << StageCorner::BottomRight << QPoint(880, 694);
        QTest::newRow("primary of two, bottom right")
            << QList<ScreenArea>{deskLeft, deskRight} << StageCorner::BottomRight
            << QPoint(880, 470);
        QTest::newRow("primary on the right, bottom right")
            << QList<ScreenArea>{deskRight, deskLeft} << StageCorner::BottomRight
            << QPoint(1904, 438);
        QTest::newRow("primary on the right, top left")
            << QList<ScreenArea>{deskRight, deskLeft} << StageCorner::TopLeft << QPoint(1280, 0);
    }

    void placement() {
        QFETCH(QList<ScreenArea>, screens);
        QFETCH(StageCorner, corner);
        QFETCH(QPoint, expected);
        StageFixture fixture;
        fixture.host.areas = screens;
        fixture.stage.placeStage(corner);
        QCOMPARE(fixture.host.topLeft, expected);
        QCOMPARE(fixture.stage.corner(), corner);
    }

    // A dropped window is kept inside the work area of the screen holding more of it: at x 1000 it
    // covers 280 pixels of the left screen and 120 of the right, so it goes to 880; at 1100 it is
    // 180 to 220 and goes to 1280. Overlapping no screen, as at x 2400 past 2304 or y 800 below
    // both, gives no place.
    void placeOfTheUsersOwn_data() {
        QTest::addColumn<QPoint>("dropped");
        QTest::addColumn<QPoint>("kept"); // (-1, -1): on no screen

        QTest::newRow("inside the primary") << QPoint(300, 200) << QPoint(300, 200);
        QTest::newRow("inside the second screen") << QPoint(1500, 100) << QPoint(1500, 100);
        QTest::newRow("over the panel") << QPoint(300, 600) << QPoint(300, 470);
        QTest::newRow("across both, mostly left") << QPoint(1000, 100) << QPoint(880, 100);
        QTest::newRow("across both, mostly right") << QPoint(1100, 100) << QPoint(1280, 100);
        QTest::newRow("in the gap below the shorter screen")
            << QPoint(1500, 600) << QPoint(1500, 438);
        QTest::newRow("off the desktop's right edge") << QPoint(2200, -50) << QPoint(1904, 0);
        QTest::newRow("on no screen") << QPoint(2400, 100) << QPoint(-1, -1);
        QTest::newRow("below every screen") << QPoint(1500, 800) << QPoint(-1, -1);
    }

    void placeOfTheUsersOwn() {
        QFETCH(QPoint, dropped);
        QFETCH(QPoint, kept);
        const std::optional<QPoint> place =
            keptOnScreen(dropped, QSize(400, 300), {deskLeft, deskRight});
        QCOMPARE(place.value_or(QPoint(-1, -1)), kept);
    }

    // A place the user chose is clamped first, replayed by placeAgain while its screen exists and
    // replaced by the corner while it does not, without being forgotten; choosing a corner clears
    // it.
    void placeOfTheUsersOwnFollowsTheScreens() {
        StageFixture fixture;
        fixture.host.areas = {deskLeft, deskRight};
        fixture.stage.placeStage(StageCorner::TopLeft);
        fixture.stage.placeStageAt(QPoint(1500, 600));
        QCOMPARE(fixture.host.topLeft, QPoint(1500, 438));
        QCOMPARE(fixture.stage.customPlace().value_or(QPoint()), QPoint(1500, 438));

        // The monitor holding it goes: the corner serves, also for the next message.
        fixture.host.areas = {deskLeft};
        fixture.stage.placeAgain();
        QCOMPARE(fixture.host.topLeft, QPoint(0, 0));
        fixture.queue.queueMessage(QStringLiteral("Szia!"), 21, -1, false);
        // Moved away by hand so the comparison shows showNextMessage placed the window again.
        fixture.host.topLeft = QPoint(-2000, 0);
        fixture.stage.showNextMessage();
        QCOMPARE(fixture.host.topLeft, QPoint(0, 0));

        // It comes back: so does the place.
        fixture.host.areas = {deskLeft, deskRight};
        fixture.stage.placeAgain();
        QCOMPARE(fixture.host.topLeft, QPoint(1500, 438));

        // A corner chosen gives the place up.
        fixture.stage.placeStage(StageCorner::BottomRight);
        QVERIFY(!fixture.stage.customPlace());
        QCOMPARE(fixture.host.topLeft, QPoint(880, 470));
    }

    // Before the message the stage sets up the player with five calls in a fixed order; the
    // message itself is the last three SetVariable calls, text, hold flag, then animation.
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

        // The first animend starts closing animation 0 and keeps the window up and not hideable;
        // the second, matched regardless of case, ends the message and hides the window.
        fixture.player.sendCommand(QStringLiteral("animend"));
        QCOMPARE(fixture.player.calls.last(), QStringLiteral("SetVariable _root.anim 0"));
        QVERIFY(fixture.stage.playing());
        QVERIFY(!fixture.stage.hideable());
        QVERIFY(fixture.host.visible);

        fixture.player.sendCommand(QStringLiteral("AnimEnd"));
        QVERIFY(!fixture.stage.playing());
        QVERIFY(fixture.stage.hideable());
        QVERIFY(!fixture.host.visible);

        // A further animend with nothing playing makes no player call and adds no hide to the two
        // already counted.
        const int callsBefore = fixture.player.calls.size();
        fixture.player.sendCommand(QStringLiteral("animend"));
        QCOMPARE(fixture.player.calls.size(), callsBefore);
        QCOMPARE(fixture.host.hides, 2);
        QVERIFY(!fixture.stage.playing());
    }

    // Reminders queued as 70 play a category-specific animation, 71 for category 4 and 72 for
    // category 7, and are not hideable; category -1 messages play as queued and may be hidden.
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

    // With a full-screen program in front nothing leaves the queue; afterwards the held first
    // message plays, and showNextMessage during it leaves the second queued until two animends
    // have closed and ended the first.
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

    // The message is taken in the tick and shows after it; closed in between
    // (the tray's hide), it never shows.
    void messageShowsAfterTheTickUnlessClosedMeanwhile() {
        StageFixture fixture;
        // Defers the host's steps so the test can act between taking the message and showing it.
        fixture.host.holdBack = true;
        fixture.queue.queueMessage(QStringLiteral("Szia!"), 21, -1, false);
        fixture.stage.showNextMessage();
        QVERIFY(fixture.queue.isEmpty());
        QVERIFY(fixture.stage.playing());
        QVERIFY(!fixture.host.visible);
        // Nothing reaches the player or the window until the deferred step runs, though the queue
        // is already empty and the stage counts as playing.
        QVERIFY(fixture.player.calls.isEmpty());
        fixture.host.runHeldSteps();
        QVERIFY(fixture.host.visible);
        QCOMPARE(fixture.player.calls.last(), QStringLiteral("SetVariable _root.anim 21"));

        fixture.player.sendCommand(QStringLiteral("animend"));
        fixture.player.sendCommand(QStringLiteral("animend"));
        fixture.queue.queueMessage(QStringLiteral("Viszlát!"), 22, -1, false);
        fixture.stage.showNextMessage();
        // Closing before the deferred step runs drops the message: the step then sets nothing, and
        // the last call stays the closing animation 0.
        fixture.stage.sfFlashFSCommand(QStringLiteral("animend"), QString());
        fixture.host.runHeldSteps();
        QVERIFY(!fixture.player.calls.contains(QStringLiteral("SetVariable _root.mess Viszlát!")));
        QCOMPARE(fixture.player.calls.last(), QStringLiteral("SetVariable _root.anim 0"));
    }

    // An unknown command leaves the current animation as it was.
    void otherCommandsAreIgnored() {
        StageFixture fixture;
        fixture.queue.queueMessage(QString(), 21, -1, false);
        fixture.stage.showNextMessage();
        fixture.player.sendCommand(QStringLiteral("quit"));
        QCOMPARE(fixture.stage.currentAnimation(), 21);
    }
};

// No widgets are involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(MascotStageTest)
#include "tst_mascot_stage.moc"
