/*
 * Drives LottiePlayer and its helpers through SetVariable for the text, the hold flag and the
 * animation number, through Movie, Stop and mouse input on its window. PlayerFixture builds a
 * shown or hidden 400 x 300 player on a fixture movie, shortens reading times and collects each
 * FSCommand as "command|args", so tests wait on that list for the animend that ends a message.
 * Free functions are tested directly: parseMovieDocument on edited copies of the fixture JSON,
 * readingTimeMs, messageRichText and SpeechBubble layout. Messages meant for the user go through
 * MessageRecorder and trace lines through a temporary sink, so neither reaches its usual output.
 */
#include "mascot/lottie_player.h"
#include "mascot/movie_document.h"
#include "mascot/speech_bubble.h"
#include "platform/trace.h"
#include "settings/message_dialog.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <functional>

namespace {

// Resolves the fixture through QFINDTESTDATA, which looks beside the test binary and in the source
// tree and returns an empty string when it finds nothing.
QString fixtureMovie() {
    return QFINDTESTDATA("fixtures/placeholder_movie.json");
}

// Parses the fixture into an object that callers may edit; a missing file stops the run with
// qFatal rather than letting every data row fail for an unrelated reason.
QJsonObject fixtureObject() {
    QFile file(fixtureMovie());
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the fixture movie is missing");
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Returns the fixture as compact JSON after change has edited it, so each data row differs from
// the valid fixture only in the field under test; an empty lambda gives the fixture unchanged.
QByteArray fixtureWith(const std::function<void(QJsonObject&)>& change) {
    QJsonObject movie = fixtureObject();
    change(movie);
    return QJsonDocument(movie).toJson(QJsonDocument::Compact);
}

// The fixture with one more marker "9" at start for length frames.
QByteArray withMarker(double start, double length) {
    // The marker is appended after the fixture's own. The fixture has no marker "9" of its own,
    // since playing "9" on it falls back to "talk".
    return fixtureWith([=](QJsonObject& movie) {
        QJsonArray markers = movie[QStringLiteral("markers")].toArray();
        markers.append(QJsonObject{{QStringLiteral("cm"), QStringLiteral("9")},
                                   {QStringLiteral("tm"), start},
                                   {QStringLiteral("dr"), length}});
        movie[QStringLiteral("markers")] = markers;
    });
}

// Writes bytes under the temporary directory and returns the path. A short write is fatal, since a
// truncated file would read as an unreadable movie and the fallback rows would pass for the wrong
// reason.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a fixture file");
    return path;
}

// Swaps in a presenter that records each text and answers Ok at once, so nothing modal opens
// during a test; the destructor puts back the presenter it replaced. It must exist before the code
// that reports, and outlive it.
class MessageRecorder {
public:
    MessageRecorder()
        : previous(installMessagePresenter([this](const QString& text, MsgKind, int) {
            texts.append(text);
            return MsgResult::Ok;
        })) {}
    ~MessageRecorder() { installMessagePresenter(previous); }
    QStringList texts;

private:
    // The presenter installMessagePresenter handed back, restored on destruction.
    MessagePresenter previous;
};

// A player on the fixture movie, shown at the stage's size, recording the
// commands it raises. Reading times are short so nothing waits long.
struct PlayerFixture {
    // The player is always constructed with the fixture movie, which the fallback tests show is
    // what it keeps when Movie fails; the movie asked for is loaded last, once size and callbacks
    // are in place.
    explicit PlayerFixture(const QString& movie = fixtureMovie(), bool show = true)
        : player(fixtureMovie()) {
        // Any text waits 150 ms and no text none, where readingTimeMs would give 2060 ms for a
        // single character.
        player.setReadingTime([](int characters) { return characters > 0 ? 150 : 0; });
        // Window masks are tested on a hidden player: the offscreen
        // platform warns about every mask it is given.
        player.setCompositingProbe([show] { return show; });
        // Joins command and arguments with '|', so an animend without arguments is recorded as
        // "animend|".
        player.setOnFSCommand([this](const QString& command, const QString& args) {
            commands.append(command + QLatin1Char('|') + args);
        });
        player.resize(400, 300);
        if (show)
            player.show();
        player.Movie(movie);
    }

    // Sets the variables in the order the stage uses, text, hold flag, then animation number;
    // tests read the chosen marker right after this returns, so setting the animation is what
    // starts playback.
    void sendMessage(const QString& text, const QString& holdEnd, const QString& animation) {
        player.SetVariable(QStringLiteral("_root.mess"), text);
        player.SetVariable(QStringLiteral("_root.holdEnd"), holdEnd);
        player.SetVariable(QStringLiteral("_root.anim"), animation);
    }

    // A point where the figure is drawn now.
    QPoint figurePoint() const {
        // Walks the current frame from the bottom-right corner upward in 4-pixel steps and returns
        // the first fully opaque pixel outside the bubble, which lies on the figure; (-1, -1)
        // means no opaque pixel was found.
        const QImage& frame = player.frame();
        for (int y = frame.height() - 1; y >= 0; y -= 4)
            for (int x = frame.width() - 1; x >= 0; x -= 4)
                if (qAlpha(frame.pixel(x, y)) == 255 && !player.bubble().contains({x, y}))
                    return {x, y};
        return {-1, -1};
    }

    LottiePlayer player;
    QStringList commands;
};

// What the fixture records for the movie's end-of-message command, which carries no arguments.
const QString animEnd = QStringLiteral("animend|");

} // namespace

class LottiePlayerTest : public QObject {
    Q_OBJECT

private slots:
    // Each row edits one field of the valid fixture and names the error parseMovieDocument must
    // return. The 18000 and 18001 frame rows pin the frame-count limit exactly; width 2001, height
    // 0, a width given as text and frame rates 0 and 121 are refused.
    void validatesDocuments_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<MovieDocumentError>("error");

        QTest::newRow("fine document")
            << fixtureWith([](QJsonObject&) {}) << MovieDocumentError::None;
        QTest::newRow("bad JSON") << QByteArray("{\"layers\": [") << MovieDocumentError::NotJson;
        QTest::newRow("array at the top") << QByteArray("[{}]") << MovieDocumentError::NotJson;
        QTest::newRow("no layers")
            << fixtureWith([](QJsonObject& m) { m.remove(QStringLiteral("layers")); })
            << MovieDocumentError::NotLottie;
        // A start frame of 5 is refused; the fallback test shows 10 is refused too.
        QTest::newRow("ip 5") << fixtureWith([](QJsonObject& m) { m[QStringLiteral("ip")] = 5; })
                              << MovieDocumentError::BadStartFrame;
        QTest::newRow("width 2001")
            << fixtureWith([](QJsonObject& m) { m[QStringLiteral("w")] = 2001; })
            << MovieDocumentError::BadSize;
        QTest::newRow("height 0") << fixtureWith([](QJsonObject& m) { m[QStringLiteral("h")] = 0; })
                                  << MovieDocumentError::BadSize;
        QTest::newRow("size as text")
            << fixtureWith([](QJsonObject& m) { m[QStringLiteral("w")] = QStringLiteral("400"); })
            << MovieDocumentError::BadSize;
        QTest::newRow("frame rate 0")
            << fixtureWith([](QJsonObject& m) { m[QStringLiteral("fr")] = 0; })
            << MovieDocumentError::BadFrameRate;
        QTest::newRow("frame rate 121")
            << fixtureWith([](QJsonObject& m) { m[QStringLiteral("fr")] = 121; })
            << MovieDocumentError::BadFrameRate;
        QTest::newRow("18000 frames")
            << fixtureWith([](QJsonObject& m) { m[QStringLiteral("op")] = 18000; })
            << MovieDocumentError::None;
        QTest::newRow("too many frames")
            << fixtureWith([](QJsonObject& m) { m[QStringLiteral("op")] = 18001; })
            << MovieDocumentError::BadFrameCount;
        // Frame 30 is beyond the fixture's frames, so a marker may not start there. One starting
        // at 25 and running 10 frames is kept but cut so it ends within the movie, which
        // validatesDocuments checks for every marker.
        QTest::newRow("marker starting after the last frame")
            << withMarker(30, 2) << MovieDocumentError::BadMarker;
        QTest::newRow("marker at a negative frame")
            << withMarker(-1, 2) << MovieDocumentError::BadMarker;
        QTest::newRow("marker running past the end is cut")
            << withMarker(25, 10) << MovieDocumentError::None;
        // An out-point a hair below 30 is accepted, a position this close to a whole frame
        // counting as that frame.
        QTest::newRow("positions near whole frames")
            << fixtureWith([](QJsonObject& m) { m[QStringLiteral("op")] = 29.9999987; })
            << MovieDocumentError::None;
        // A name of 2 * 1024 * 1024 characters pushes the document over the size limit whatever
        // else it holds.
        QTest::newRow("over 2 MB") << fixtureWith([](QJsonObject& m) {
            m[QStringLiteral("nm")] = QString(2 * 1024 * 1024, QLatin1Char('x'));
        }) << MovieDocumentError::TooLarge;
    }

    // For accepted rows the document must keep at least five markers, each inside totalFrames, and
    // marker "70" must still start at frame 12 and run 6 frames, so no edit of another field
    // disturbs it.
    void validatesDocuments() {
        QFETCH(QByteArray, json);
        QFETCH(MovieDocumentError, error);
        const MovieDocumentResult result = parseMovieDocument(json);
        QCOMPARE(result.error, error);
        QCOMPARE(result.document.has_value(), error == MovieDocumentError::None);
        if (result.document) {
            QVERIFY(result.document->markers.size() >= 5);
            for (const MovieMarker& marker : result.document->markers)
                QVERIFY(marker.startFrame + marker.frameCount <= result.document->totalFrames);
            QCOMPARE(result.document->marker(QStringLiteral("70"))->startFrame, 12);
            QCOMPARE(result.document->marker(QStringLiteral("70"))->frameCount, 6);
        }
    }

    // Animation numbers are matched to markers by numeric value, so "070" finds "70"; a number
    // without a marker, or text that is not a number, plays the "talk" marker.
    void playsTheMarkerOfTheNumber_data() {
        QTest::addColumn<QString>("animation");
        QTest::addColumn<QString>("marker");

        QTest::newRow("reminder") << "70"
                                  << "70";
        QTest::newRow("greeting") << "21"
                                  << "21";
        QTest::newRow("closing") << "0"
                                 << "0";
        QTest::newRow("leading zero") << "070"
                                      << "70";
        QTest::newRow("number without a marker plays talk") << "9"
                                                            << "talk";
        QTest::newRow("not a number plays talk") << "wave"
                                                 << "talk";
    }

    // Started on a shown player, a message plays and renders at once with its bubble up and no
    // command yet; after the 150 ms reading time and the animation it sends animend and goes Idle,
    // no longer rendering.
    void playsTheMarkerOfTheNumber() {
        QFETCH(QString, animation);
        PlayerFixture fixture;
        fixture.sendMessage(QStringLiteral("Szia!"), QStringLiteral("0"), animation);
        QTEST(fixture.player.currentMarker(), "marker");
        QCOMPARE(fixture.player.phase(), LottiePlayer::Phase::Playing);
        QVERIFY(fixture.player.isRendering());
        QVERIFY(!fixture.player.bubble().isEmpty());
        QVERIFY(fixture.commands.isEmpty());

        QTRY_COMPARE(fixture.commands, QStringList{animEnd});
        QCOMPARE(fixture.player.phase(), LottiePlayer::Phase::Idle);
        QVERIFY(!fixture.player.isRendering());
        // Exactly once: nothing follows on its own.
        QTest::qWait(400);
        QCOMPARE(fixture.commands, QStringList{animEnd});
    }

    // Replaces the fixture's reading time with one that records its argument and waits nothing, so
    // the recorded list shows how the text was measured.
    void readingTimeFollowsTheText() {
        PlayerFixture fixture;
        QList<int> asked;
        fixture.player.setReadingTime([&](int characters) {
            asked.append(characters);
            return 0;
        });
        // Without its tags the text is "Jó reggelt!", 11 characters counting the space and ó as
        // one each.
        fixture.sendMessage(QStringLiteral("<B>Jó</B> reggelt!"), QStringLiteral("0"),
                            QStringLiteral("21"));
        QTRY_COMPARE(fixture.commands.size(), 1);
        // Markup does not count as reading.
        QCOMPARE(asked, QList<int>{11});
    }

    // Expected milliseconds from readingTimeMs: no characters means no wait, and 1024 characters
    // already reach the 20000 ms cap.
    void readingTime_data() {
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("no text, no wait") << 0 << 0;
        QTest::newRow("one character") << 1 << 2060;
        QTest::newRow("100 characters") << 100 << 8000;
        QTest::newRow("long texts are capped") << 1024 << 20000;
    }

    void readingTime() {
        QFETCH(int, characters);
        QTEST(readingTimeMs(characters), "milliseconds");
    }

    void heldMessageWaitsForAClick_data() {
        QTest::addColumn<bool>("onBubble");
        QTest::newRow("click on the bubble") << true;
        QTest::newRow("click on the figure") << false;
    }

    // holdEnd "1" keeps the message up after its animation until a left click on the bubble or the
    // figure; a click elsewhere, and a right click that only emits contextMenuRequested, leave it
    // held.
    void heldMessageWaitsForAClick() {
        QFETCH(bool, onBubble);
        PlayerFixture fixture;
        fixture.sendMessage(QStringLiteral("Fontos!"), QStringLiteral("1"), QStringLiteral("70"));
        // Holding starts only after the reading time and the animation, so the test waits for it.
        QTRY_COMPARE(fixture.player.phase(), LottiePlayer::Phase::Holding);
        // The calm idle loops meanwhile.
        QCOMPARE(fixture.player.currentMarker(), QStringLiteral("hold"));
        QVERIFY(fixture.player.isRendering());
        QTest::qWait(500);
        QVERIFY(fixture.commands.isEmpty());
        QVERIFY(!fixture.player.bubble().isEmpty());

        // A click beside the figure and the bubble changes nothing.
        QTest::mouseClick(&fixture.player, Qt::LeftButton, {}, QPoint(3, 297));
        QCOMPARE(fixture.player.phase(), LottiePlayer::Phase::Holding);
        // Neither does a right click, which asks for the menu.
        QSignalSpy menu(&fixture.player, &LottiePlayer::contextMenuRequested);
        // The centre of the bubble's box is a point surely inside the bubble.
        const QPoint bubblePoint = fixture.player.bubble().boxRect().center();
        QTest::mouseClick(&fixture.player, Qt::RightButton, {}, bubblePoint);
        QCOMPARE(menu.size(), 1);
        QVERIFY(fixture.commands.isEmpty());

        // hits() must agree the target belongs to the player before the click is sent, so a
        // failure points at hit testing rather than at release.
        const QPoint target = onBubble ? bubblePoint : fixture.figurePoint();
        QVERIFY(fixture.player.hits(target));
        // Release is handled synchronously: animend is recorded by the time mouseClick returns.
        QTest::mouseClick(&fixture.player, Qt::LeftButton, {}, target);
        QCOMPARE(fixture.commands, QStringList{animEnd});
        QCOMPARE(fixture.player.phase(), LottiePlayer::Phase::Idle);
        QVERIFY(!fixture.player.isRendering());
    }

    // A press and release on the bubble counts as a click when the pointer moved less than the
    // drag distance, as with (1, 1); (40, -25) is a drag that moves the window and leaves the
    // message held.
    void onlyAClickReleasesAHeldMessage_data() {
        QTest::addColumn<QPoint>("movedBy");
        QTest::addColumn<bool>("released");
        QTest::newRow("a click") << QPoint(0, 0) << true;
        QTest::newRow("a twitch below the drag distance") << QPoint(1, 1) << true;
        QTest::newRow("a drag") << QPoint(40, -25) << false;
    }

    void onlyAClickReleasesAHeldMessage() {
        QFETCH(QPoint, movedBy);
        QFETCH(bool, released);
        PlayerFixture fixture;
        fixture.sendMessage(QStringLiteral("Fontos!"), QStringLiteral("1"), QStringLiteral("70"));
        QTRY_COMPARE(fixture.player.phase(), LottiePlayer::Phase::Holding);
        QSignalSpy moved(&fixture.player, &LottiePlayer::movedByUser);
        const QPoint windowBefore = fixture.player.pos();
        const QPoint press = fixture.player.bubble().boxRect().center();
        const QPoint globalPress = fixture.player.mapToGlobal(press);

        QTest::mousePress(&fixture.player, Qt::LeftButton, {}, press);
        // The pointer moves in two steps, the window following it.
        for (const QPoint& step : {movedBy / 2, movedBy}) {
            // Each move is built from the press's global position plus the step and mapped to
            // local coordinates only now, since the window may already have followed the previous
            // step and a fixed local point would mean a different place.
            const QPoint global = globalPress + step;
            QMouseEvent move(QEvent::MouseMove, fixture.player.mapFromGlobal(global), global,
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&fixture.player, &move);
        }
        QTest::mouseRelease(&fixture.player, Qt::LeftButton, {},
                            fixture.player.mapFromGlobal(globalPress + movedBy));

        // A click sends animend and leaves the window where it was; a drag emits movedByUser once,
        // moves the window by exactly the pointer's travel and sends nothing.
        QCOMPARE(fixture.commands, released ? QStringList{animEnd} : QStringList());
        QCOMPARE(moved.size(), released ? 0 : 1);
        QCOMPARE(fixture.player.pos(), released ? windowBefore : windowBefore + movedBy);
        if (!released) {
            // Held still: the next click releases it.
            QCOMPARE(fixture.player.phase(), LottiePlayer::Phase::Holding);
            QTest::mouseClick(&fixture.player, Qt::LeftButton, {},
                              fixture.player.bubble().boxRect().center());
            QCOMPARE(fixture.commands, QStringList{animEnd});
        }
    }

    // The replaced handler answers the first animend by setting only _root.anim to "0". The
    // closing must start at once with an empty bubble, reusing neither the old text nor holdEnd
    // "1", so a second command arrives without another click.
    void eachAnimationUsesUpTheMessage() {
        PlayerFixture fixture;
        fixture.sendMessage(QStringLiteral("Fontos!"), QStringLiteral("1"), QStringLiteral("70"));
        // The stage answers "animend" with the closing, setting only the animation.
        fixture.player.setOnFSCommand([&](const QString& command, const QString&) {
            fixture.commands.append(command);
            // Only the first command triggers the closing; answering later ones would start it
            // again.
            if (fixture.commands.size() == 1)
                fixture.player.SetVariable(QStringLiteral("_root.anim"), QStringLiteral("0"));
        });
        QTRY_COMPARE(fixture.player.phase(), LottiePlayer::Phase::Holding);
        QTest::mouseClick(&fixture.player, Qt::LeftButton, {},
                          fixture.player.bubble().boxRect().center());
        QCOMPARE(fixture.player.currentMarker(), QStringLiteral("0"));
        QVERIFY(fixture.player.bubble().isEmpty());
        // The closing neither shows the old text nor holds.
        QTRY_COMPARE(fixture.commands.size(), 2);
    }

    // Hidden and reported as composited, the player draws nothing yet still reaches animend on
    // time. Shown, hide and show stop and resume rendering, and Stop ends it without sending
    // animend.
    void rendersOnlyWhileShown() {
        PlayerFixture fixture(fixtureMovie(), false);
        fixture.player.setCompositingProbe([] { return true; });
        fixture.sendMessage(QString(), QStringLiteral("0"), QStringLiteral("70"));
        QVERIFY(!fixture.player.isRendering());
        // The animation still ends on time.
        QTRY_COMPARE(fixture.commands, QStringList{animEnd});

        fixture.player.show();
        fixture.sendMessage(QString(), QStringLiteral("1"), QStringLiteral("70"));
        QVERIFY(fixture.player.isRendering());
        QTRY_COMPARE(fixture.player.phase(), LottiePlayer::Phase::Holding);
        fixture.player.hide();
        QVERIFY(!fixture.player.isRendering());
        fixture.player.show();
        QVERIFY(fixture.player.isRendering());
        // The 300 ms wait that follows finds no second animend, so Stop ends playback silently.
        fixture.player.Stop();
        QVERIFY(!fixture.player.isRendering());
        QTest::qWait(300);
        QCOMPARE(fixture.commands, QStringList{animEnd});
    }

    void aHiddenPlayerLetsGoOfItsCanvasAndShowsTheSameAgain() {
        // Without a "hold" marker a held message keeps the last pose of its
        // animation. Hidden, the player holds no canvas; shown again, it
        // shows that pose and the bubble as before, still holding.
        QTemporaryDir dir;
        // Drops each marker named "hold", so the message's own last pose stays while holding.
        const QByteArray movie = fixtureWith([](QJsonObject& m) {
            QJsonArray kept;
            for (const QJsonValue marker : m[QStringLiteral("markers")].toArray())
                if (marker[QStringLiteral("cm")] != QStringLiteral("hold"))
                    kept.append(marker);
            m[QStringLiteral("markers")] = kept;
        });
        PlayerFixture fixture(writeFile(dir, QStringLiteral("no-hold.json"), movie));
        fixture.sendMessage(QStringLiteral("Fontos!"), QStringLiteral("1"), QStringLiteral("70"));
        QTRY_COMPARE(fixture.player.phase(), LottiePlayer::Phase::Holding);
        // copy() keeps the pose and bubble pixels independent of the images the player owns.
        const QImage pose = fixture.player.frame().copy();
        const QImage bubble = fixture.player.bubble().image().copy();
        QVERIFY(!pose.isNull() && !bubble.isNull());

        fixture.player.hide();
        // A null frame shows the canvas was released while hidden.
        QVERIFY(fixture.player.frame().isNull());
        fixture.player.show();
        QCOMPARE(fixture.player.frame(), pose);
        QCOMPARE(fixture.player.bubble().image(), bubble);
        QCOMPARE(fixture.player.phase(), LottiePlayer::Phase::Holding);
        QVERIFY(fixture.commands.isEmpty());
    }

    void aFrameOnScreenIsNotRenderedAgain() {
        // A one-frame animation shows its frame when it starts and again
        // when it ends; the second time must neither render nor paint.
        QTemporaryDir dir;
        // withMarker(12, 1) gives marker "9" a single frame, which animation "9" then plays.
        PlayerFixture fixture(writeFile(dir, QStringLiteral("one.json"), withMarker(12, 1)));
        fixture.sendMessage(QString(), QStringLiteral("0"), QStringLiteral("9"));
        // cacheKey changes whenever an image is replaced or written to, so an equal key after
        // animend shows the frame was not rendered again.
        const qint64 rendered = fixture.player.frame().cacheKey();
        QTRY_COMPARE(fixture.commands, QStringList{animEnd});
        QCOMPARE(fixture.player.frame().cacheKey(), rendered);
    }

    // Content that is not JSON, and valid JSON with a refused start frame, are each reported once;
    // a file that does not exist is not reported. Every row must leave the player with the movie
    // it was constructed with.
    void unreadableMovieFallsBackToThePristineOne_data() {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<bool>("reported");
        QTest::newRow("not JSON") << QByteArray("FWS\x09 old movie") << true;
        QTest::newRow("frames start at 10")
            << fixtureWith([](QJsonObject& m) { m[QStringLiteral("ip")] = 10; }) << true;
        QTest::newRow("missing file") << QByteArray() << false;
    }

    void unreadableMovieFallsBackToThePristineOne() {
        QFETCH(QByteArray, content);
        QFETCH(bool, reported);
        QTemporaryDir dir;
        // A row with empty content gets a path where no file is written, so Movie meets a missing
        // file.
        const QString path = content.isEmpty()
                                 ? dir.filePath(QStringLiteral("Plimbo.swf"))
                                 : writeFile(dir, QStringLiteral("Plimbo.swf"), content);
        // Installed before the fixture, because the report is raised while the fixture's
        // constructor loads the movie.
        MessageRecorder messages;
        PlayerFixture fixture(path);
        // The expected report is the fixed text followed by the failed path in parentheses.
        QCOMPARE(messages.texts,
                 reported
                     ? QStringList{QStringLiteral("Nem sikerült betölteni az animációs file-t! (") +
                                   path + QLatin1Char(')')}
                     : QStringList());
        QVERIFY(fixture.player.hasMovie());
        fixture.sendMessage(QString(), QStringLiteral("0"), QStringLiteral("21"));
        // Marker "21" playing shows the fallback is the fixture movie, not an empty player.
        QCOMPARE(fixture.player.currentMarker(), QStringLiteral("21"));
    }

    // When both the constructor's path and the loaded file fail, the player has no movie and
    // reports once, for the broken file only, since missing files go unreported. A message must
    // still end with animend, sent later rather than from inside SetVariable.
    void withoutAnyMovieMessagesStillEnd() {
        QTemporaryDir dir;
        // A lone "{" is not valid JSON.
        const QString broken = writeFile(dir, QStringLiteral("broken.json"), "{");
        MessageRecorder messages;
        LottiePlayer player(dir.filePath(QStringLiteral("missing.ori")));
        QStringList commands;
        player.setOnFSCommand(
            [&](const QString& command, const QString&) { commands.append(command); });
        player.setReadingTime([](int) { return 0; });
        player.Movie(broken);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(!player.hasMovie());
        player.SetVariable(QStringLiteral("_root.mess"), QStringLiteral("Még itt vagyok"));
        // holdEnd is never set here, and the message still ends without a click.
        player.SetVariable(QStringLiteral("_root.anim"), QStringLiteral("70"));
        QVERIFY(commands.isEmpty());
        QTRY_COMPARE(commands, QStringList{QStringLiteral("animend")});
    }

    // Routes trace lines into a list. The fixture lives in an inner block, so everything it does,
    // destruction included, happens before the previous sink and the disabled state are restored.
    void tracesEveryCall() {
        QStringList lines;
        setTraceEnabled(true);
        const TraceSink previous =
            installTraceSink([&](const QString& line) { lines.append(line); });
        {
            PlayerFixture fixture;
            fixture.player.SAlign(QStringLiteral("middle"));
            fixture.sendMessage(QStringLiteral("Első sor<BR>második"), QStringLiteral("0"),
                                QStringLiteral("21"));
            QTRY_COMPARE(fixture.commands.size(), 1);
            fixture.player.SetVariable(QStringLiteral("_root.mess"), QString());
            fixture.player.Stop();
        }
        installTraceSink(previous);
        setTraceEnabled(false);
        // The list is exact: setup through setReadingTime, setCompositingProbe, resize and show
        // leaves no line, nor does destruction. An empty value traces as the bare "SetVariable
        // _root.mess" without a trailing space, and markup is traced as given.
        QCOMPARE(
            lines,
            (QStringList{QStringLiteral("Movie ") + fixtureMovie(), QStringLiteral("SAlign middle"),
                         QStringLiteral("SetVariable _root.mess Első sor<BR>második"),
                         QStringLiteral("SetVariable _root.holdEnd 0"),
                         QStringLiteral("SetVariable _root.anim 21"),
                         QStringLiteral("FSCommand animend"),
                         QStringLiteral("SetVariable _root.mess"), QStringLiteral("Stop")}));
    }

    // Hidden, where the fixture's probe reports no compositor, the player shapes its window to the
    // bubble and the figure and leaves out the empty corner at (3, 297). Changing the probe takes
    // effect at once, and switching back gives the same shape.
    void shapesTheWindowWithoutACompositor() {
        PlayerFixture fixture(fixtureMovie(), false);
        fixture.sendMessage(QStringLiteral("Szia!"), QStringLiteral("1"), QStringLiteral("70"));
        QVERIFY(fixture.player.isMasked());
        const QRegion mask = fixture.player.windowShape();
        QVERIFY(mask.contains(fixture.player.bubble().boxRect().center()));
        QVERIFY(mask.contains(fixture.figurePoint()));
        QVERIFY(!mask.contains(QPoint(3, 297)));

        fixture.player.setCompositingProbe([] { return true; });
        QVERIFY(!fixture.player.isMasked());
        fixture.player.setCompositingProbe([] { return false; });
        QVERIFY(fixture.player.isMasked());
        QCOMPARE(fixture.player.windowShape(), mask);
        fixture.player.setCompositingProbe([] { return true; });
        QVERIFY(fixture.player.windowShape().isEmpty());

        // Given while the window is hidden, the shape reaches the native
        // window as it shows; the widget itself stays unmasked, so that its
        // painting is not clipped to the outline.
        fixture.player.setCompositingProbe([] { return false; });
        fixture.player.show();
        // show() creates the native window, so windowHandle is checked only after it.
        QVERIFY(fixture.player.windowHandle());
        QCOMPARE(fixture.player.windowHandle()->mask(), mask);
        QVERIFY(fixture.player.mask().isEmpty());
    }

    // B and BR tags, in either case, survive as lower-case markup; every other tag, loose
    // ampersand and entity is escaped to show as typed, and a half-formed "<B" is escaped around
    // the BR inside it.
    void richTextKeepsOnlyTheMarkup_data() {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("html");
        QTest::newRow("bold and break") << "<B>Ma</B><BR>este"
                                        << "<b>Ma</b><br>este";
        QTest::newRow("lower case markup") << "<b>x</b><br>"
                                           << "<b>x</b><br>";
        QTest::newRow("other tags shown as typed")
            << "<i>a</i> <img src=x> & &amp;"
            << "&lt;i&gt;a&lt;/i&gt; &lt;img src=x&gt; &amp; &amp;amp;";
        QTest::newRow("broken markup") << "<B<BR>>"
                                       << "&lt;B<br>&gt;";
    }

    void richTextKeepsOnlyTheMarkup() {
        QFETCH(QString, markup);
        QFETCH(QString, html);
        // Only the text between the paragraph's opening '>' and "</p>" is compared, so the
        // document around it does not matter; on failure the whole output is printed.
        QVERIFY2(messageRichText(markup).contains(QLatin1Char('>') + html + QStringLiteral("</p>")),
                 qPrintable(messageRichText(markup)));
    }

    // On a 400 x 300 canvas a few lines fit beside the figure at full size, 1024 characters need a
    // wider box and a smaller font, and 4000 also need scrolling.
    void bubbleStaysReadable_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("besideTheFigure");
        QTest::addColumn<bool>("fullSize");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("short") << 20 << true << true << false;
        QTest::newRow("a few lines") << 120 << true << true << false;
        QTest::newRow("1024 characters") << 1024 << false << false << false;
        QTest::newRow("4000 characters") << 4000 << false << false << true;
    }

    void bubbleStaysReadable() {
        QFETCH(int, length);
        QFETCH(bool, besideTheFigure);
        QFETCH(bool, fullSize);
        QFETCH(bool, scrolls);
        const QString words =
            QStringLiteral("Holnap délelőtt tíz órakor fogorvos, ne felejtsd el! ");
        QString text;
        // Repeats the sentence until long enough, then cuts it to exactly length characters, which
        // may end on a space.
        while (text.size() < length)
            text += words;
        text.truncate(length);

        SpeechBubble bubble;
        bubble.setCanvasSize(QSize(400, 300));
        bubble.setText(text);
        QVERIFY(QRect(0, 0, 400, 300).contains(bubble.boundingRect()));
        // A box ending before x = 220 counts as beside the figure.
        QCOMPARE(bubble.boxRect().right() < 220, besideTheFigure);
        QCOMPARE(bubble.pointSize() == SpeechBubble::basePointSize, fullSize);
        QVERIFY(bubble.pointSize() >= SpeechBubble::minimumPointSize);
        QCOMPARE(bubble.isScrollable(), scrolls);
        // Leading and trailing spaces, such as one left by the cut, are not counted.
        QCOMPARE(bubble.characterCount(), text.trimmed().size());
        if (scrolls) {
            // scrollBy answers whether the offset moved: one wheel step moves by exactly that
            // much, a huge step stops at the bottom so one more pixel cannot move, and a huge
            // negative step returns to 0.
            QVERIFY(bubble.scrollBy(bubble.wheelStep()));
            QCOMPARE(bubble.scrollOffset(), bubble.wheelStep());
            QVERIFY(bubble.scrollBy(1000000));
            QVERIFY(!bubble.scrollBy(1));
            QVERIFY(bubble.scrollBy(-1000000));
            QCOMPARE(bubble.scrollOffset(), 0);
        }
    }

    void tailPointsAtTheHead_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("a greeting") << 18;
        QTest::newRow("a few lines") << 120;
        QTest::newRow("a tall box beside the head") << 250;
        QTest::newRow("a box reaching over the head") << 400;
    }

    // Uses the animation under VOMBREL_SOURCE_DIR rather than the fixture, with a held greeting,
    // and checks for each box size that the tail tip ends within 10 pixels of the head and outside
    // the box.
    void tailPointsAtTheHead() {
        QFETCH(int, length);
        QString text;
        while (text.size() < length)
            text += QStringLiteral("Holnap tíz órakor fogorvos, ne felejtsd el! ");
        PlayerFixture fixture(qEnvironmentVariable("VOMBREL_SOURCE_DIR") +
                              QStringLiteral("/resources/animation.ori"));
        fixture.sendMessage(text.left(length), QStringLiteral("1"), QStringLiteral("21"));
        const SpeechBubble& bubble = fixture.player.bubble();
        QVERIFY(QRect(0, 0, 400, 300).contains(bubble.boundingRect()));

        // Every animation starts on the rest pose: its first frame shows the
        // head as the upper half of the figure's opaque pixels.
        const QImage& frame = fixture.player.frame();
        QList<QPoint> figure;
        // Rows are scanned top to bottom, so figure.first() is the topmost opaque pixel and
        // figure.last() the bottommost.
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (qAlpha(frame.pixel(x, y)) == 255)
                    figure.append({x, y});
        QVERIFY(!figure.isEmpty());
        // Halfway between top and bottom: with the figure spanning rows 40 to 280, pixels at row
        // 160 or above count as head.
        const int headBottom = (figure.first().y() + figure.last().y()) / 2;
        const QPoint tip = bubble.tailTip();
        double nearest = 1e9;
        for (const QPoint& pixel : std::as_const(figure))
            if (pixel.y() <= headBottom)
                nearest = std::min(nearest, std::hypot(pixel.x() - tip.x(), pixel.y() - tip.y()));
        QVERIFY2(nearest <= 10,
                 qPrintable(QStringLiteral("the tail ends at (%1, %2), %3 px from the head")
                                .arg(tip.x())
                                .arg(tip.y())
                                .arg(nearest)));
        QVERIFY(!bubble.boxRect().contains(tip));
    }
};

// Creates a QApplication, which the player's widgets need.
QTEST_MAIN(LottiePlayerTest)
#include "tst_lottie_player.moc"
