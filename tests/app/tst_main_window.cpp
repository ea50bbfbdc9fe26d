/*
 * Tests the tray-driven main window TMain over a fake platform and a fake clock. MainWindowFixture
 * prepares a temporary data folder whose settings already hold a name and birthday, builds the
 * window, and replaces database opening and the engine tick with counters. StartedProgram also
 * swaps the stage hooks for recording lambdas, starts the window and runs its first tick. Tests
 * call the timer handler, pmMainPopup and the click handlers directly, then read the popup's
 * non-separator actions as captions or as a mask of '1' and '0' per item. MessageRecorder captures
 * messages, and its answers script the exit question.
 */
#include "app/main_window.h"

#include "settings/get_name_window.h"
#include "settings/ini_file.h"
#include "settings/language_file.h"
#include "support/fake_clock.h"
#include "support/fake_platform.h"
#include "support/message_recorder.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A main window over fakes whose data folder already holds the personal
// data, so the first tick runs without a dialog.
class MainWindowFixture {
public:
    MainWindowFixture() {
        // The settings are written before TMain is built, so the start-up finds a name and
        // birthday and never opens the personal-data dialog.
        dataFolder = home.filePath(QStringLiteral("data/"));
        QDir().mkpath(dataFolder);
        IniFile settings(dataFolder + QStringLiteral("settings.ini"));
        settings.writeString(QStringLiteral("ORDER"), QStringLiteral("Name"),
                             QStringLiteral("Anna"));
        settings.writeString(QStringLiteral("ORDER"), QStringLiteral("Birthday"),
                             QStringLiteral("1980.01.01"));
        main = std::make_unique<TMain>(platform.services, clock, dataFolder);
        // Both hooks are replaced before start, so the first tick counts the database opening
        // instead of doing it, and later ticks count engine runs.
        main->startupHooks().openDatabase = [this](const QString&) { ++databaseOpened; };
        main->engineTick() = [this] { ++engineTicks; };
    }
    // Releases the language the start-up or the test set, so later tests begin without one.
    ~MainWindowFixture() { releaseCurrentLanguage(); }

    // Declared first, so it is destroyed last, after the window built over its data folder.
    QTemporaryDir home;
    QString dataFolder;
    FakePlatform platform;
    FakeClock clock;
    std::unique_ptr<TMain> main;
    int databaseOpened = 0;
    int engineTicks = 0;
};

// Separators are dropped so that list positions match the positions in the captions list and in
// the enabled masks.
QList<QAction*> menuItems(const QMenu& menu) {
    QList<QAction*> items;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator())
            items.append(action);
    }
    return items;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void stayOnTopWithoutTaskbarEntry();
    void firstTickRunsTheStartupThenTheEngine();
    void menuCaptionsComeFromTheLanguageFile_data();
    void menuCaptionsComeFromTheLanguageFile();
    void onlyExitIsOffered();
    void openWindowsGreyItems_data();
    void openWindowsGreyItems();
    void stageCommands();
    void documentsOpen_data();
    void documentsOpen();
    void exitQuestionDoesNotWait();
    void exitAnsweredNoKeepsRunning();
    void exitAnsweredYesShutsDown();
};

void MainWindowTest::stayOnTopWithoutTaskbarEntry() {
    MainWindowFixture fixture;
    const Qt::WindowFlags flags = fixture.main->windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::FramelessWindowHint);
    // Compared after masking, because Qt::Tool shares bits with other window types and a plain bit
    // test would also pass for them.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!fixture.main->isVisible());
    QCOMPARE(fixture.main->size(), QSize(400, 300));
    QCOMPARE(fixture.main->trayIcon->toolTip(), QStringLiteral("Vombrel e-Tirnel"));
    QVERIFY(!fixture.main->trayIcon->icon().isNull());
    // Every menu item must have an icon; the object name in the failure message identifies the
    // item.
    for (const QAction* item : menuItems(*fixture.main->pmMain))
        QVERIFY2(!item->icon().isNull(), qPrintable(item->objectName()));
}

void MainWindowTest::firstTickRunsTheStartupThenTheEngine() {
    MainWindowFixture fixture;
    TMain& main = *fixture.main;
    // The timer stays idle until start; building the window does not schedule anything.
    QVERIFY(!main.tEventTimer->isActive());
    main.start();
    QVERIFY(main.tEventTimer->isActive());
    QCOMPARE(main.tEventTimer->interval(), TMain::firstTickInterval);
    QCOMPARE(TMain::firstTickInterval, 3000);

    // The first tick runs the start-up instead of the engine: the database opens once, the engine
    // count stays 0, and the timer switches from 3000 ms to 1000 ms.
    main.tEventTimerTimer();
    QVERIFY(main.startupDone());
    QCOMPARE(fixture.databaseOpened, 1);
    QCOMPARE(fixture.engineTicks, 0);
    QCOMPARE(main.startupState().userName, QStringLiteral("Anna"));
    QCOMPARE(main.startupState().paths.dataFolder, fixture.dataFolder);
    QVERIFY(main.tEventTimer->isActive());
    QCOMPARE(main.tEventTimer->interval(), 1000);

    // Later ticks go only to the engine, and the database is not opened a second time.
    main.tEventTimerTimer();
    main.tEventTimerTimer();
    QCOMPARE(fixture.engineTicks, 2);
    QCOMPARE(fixture.databaseOpened, 1);
}

void MainWindowTest::menuCaptionsComeFromTheLanguageFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("captions");
    // The built-in captions in menu order, shown for every key the language file lacks.
    const QStringList defaults{
        "Esemény szerkesztő", "Esemény nézet", "Véletlen Plimbo", "Animáció elrejtése",
        "Beállítások",        "Programról",    "Névjegy",         "Vombrel hírek",
        "Frissítések",        "Kilépés"};
    QStringList partial = defaults;
    partial.first() = QStringLiteral("Event editor");
    partial.last() = QStringLiteral("E&xit");
    // Only two keys are given, so items one and ten take the file's text (the ampersand kept as
    // written) and the other eight keep their defaults.
    QTest::newRow("partial section")
        << QByteArray("[MAIN POPUP]\nEventEditorText=Event editor\nExitText=E&xit\n") << partial;
    // Other sections do not count; without [MAIN POPUP] every caption is the default.
    QTest::newRow("no MAIN POPUP section")
        << QByteArray("[MAIN]\nExitQuest=Leave?\n[OPTIONS FORM]\nCaptionText=Options\n")
        << defaults;
}

void MainWindowTest::menuCaptionsComeFromTheLanguageFile() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, captions);
    MainWindowFixture fixture;
    const QString path = fixture.home.filePath(QStringLiteral("ENGLISH.lng"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // The language is installed before pmMainPopup because the popup reads its captions when it is
    // built.
    setCurrentLanguage(path);
    fixture.main->pmMainPopup();
    QStringList shown;
    for (const QAction* item : menuItems(*fixture.main->pmMain))
        shown.append(item->text());
    QCOMPARE(shown, captions);
}

void MainWindowTest::onlyExitIsOffered() {
    MainWindowFixture fixture;
    TMain& main = *fixture.main;
    // Before start the start-up has not run, so every item except Exit is greyed.
    main.pmMainPopup();
    for (const QAction* item : menuItems(*main.pmMain))
        QCOMPARE(item->isEnabled(), item == main.pmMExit);
    // While the personal-data dialog asks, Exit is greyed too.
    TGetName getName;
    // Showing the dialog is enough to grey Exit; it is never connected to the window in this test.
    getName.show();
    main.pmMainPopup();
    QVERIFY(!main.pmMExit->isEnabled());
}

void MainWindowTest::exitAnsweredNoKeepsRunning() {
    MessageRecorder recorder;
    // The recorder exists before the fixture, so it answers the exit question No.
    recorder.answers = {MsgResult::No};
    MainWindowFixture fixture;
    TMain& main = *fixture.main;
    main.start();
    main.pmMExitClick();
    QCOMPARE(recorder.texts(), QStringList{"Biztos, hogy kilépsz a programból?"});
    QCOMPARE(recorder.messages.front().kind, MsgKind::Confirmation);
    QCOMPARE(recorder.messages.front().buttons, MsgButton::Yes | MsgButton::No);
    // After No the timer keeps running, Exit is enabled again and the core is not shut down.
    QVERIFY(main.tEventTimer->isActive());
    QVERIFY(main.pmMExit->isEnabled());
    QVERIFY(!isCoreShutDown());
}

void MainWindowTest::exitAnsweredYesShutsDown() {
    MessageRecorder recorder;
    recorder.answers = {MsgResult::Yes};
    MainWindowFixture fixture;
    TMain& main = *fixture.main;
    QStringList hooksRun;
    // Only these two steps are recorded; the comparison below requires the database to close
    // before the movie stops.
    main.shutdownSteps().closeDatabase = [&hooksRun] { hooksRun.append("closeDatabase"); };
    main.shutdownSteps().stopMovie = [&hooksRun] { hooksRun.append("stopMovie"); };
    main.start();
    // One tick runs the start-up, which sets a language, so the empty path after Exit shows the
    // language was released.
    main.tEventTimerTimer();
    QVERIFY(!currentLanguage().path().isEmpty());
    main.pmMExitClick();
    QVERIFY(isCoreShutDown());
    QVERIFY(!main.tEventTimer->isActive());
    QVERIFY(!main.trayIcon->isVisible());
    QVERIFY(currentLanguage().path().isEmpty());
    QCOMPARE(hooksRun, (QStringList{"closeDatabase", "stopMovie"}));
}

namespace {

// The started program with a stage that plays as the test says.
struct StartedProgram : MainWindowFixture {
    // Stage state is read through the playing and hideable fields, so a test can change it between
    // two popups.
    StartedProgram() {
        TrayHooks& tray = main->trayHooks();
        tray.stagePlaying = [this] { return playing; };
        tray.stageHideable = [this] { return hideable; };
        tray.playAnimation = [this](int animation) { played.append(animation); };
        tray.hideAnimation = [this] { ++hidden; };
        tray.openEventEditor = [] {};
        tray.openEventView = [] {};
        // Start plus one tick completes the start-up; after that the menu shows its running state.
        main->start();
        main->tEventTimerTimer();
    }

    // Rebuilds the popup first, because enabled states are worked out there; "1110111111" means
    // only the fourth item is grey.
    QString enabledItems() {
        main->pmMainPopup();
        QString text;
        for (const QAction* item : menuItems(*main->pmMain))
            text += item->isEnabled() ? u'1' : u'0';
        return text;
    }

    bool playing = false;
    bool hideable = true;
    QList<int> played;
    int hidden = 0;
};

} // namespace

// Whichever window shows, by its form name, greys the items its rule names.
void MainWindowTest::openWindowsGreyItems_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("states");
    // With nothing open and the stage idle, only the fourth item, the one that follows playing and
    // hideable, is grey.
    QTest::newRow("nothing open") << ""
                                  << "1110111111";
    QTest::newRow("event editor") << "TEventEditor"
                                  << "1010111111";
    QTest::newRow("event view") << "TEventView"
                                << "0110111111";
    // Both this row and the password prompt grey only the tenth item, Exit.
    QTest::newRow("event dialog") << "TEvent"
                                  << "1110111110";
    QTest::newRow("password prompt") << "TGetPassword"
                                     << "1110111110";
    // The set-password dialog greys all ten items; the options window greys nothing beyond the
    // idle mask.
    QTest::newRow("set-password dialog") << "TPassword"
                                         << "0000000000";
    QTest::newRow("options") << "TOptions"
                             << "1110111111";
}

void MainWindowTest::openWindowsGreyItems() {
    QFETCH(QString, form);
    QFETCH(QString, states);
    StartedProgram program;
    // Only the object name and visibility matter to the rule; an empty name leaves the dialog
    // hidden, so no window is open.
    QDialog window;
    window.setObjectName(form);
    if (!form.isEmpty())
        window.show();
    QCOMPARE(program.enabledItems(), states);
}

void MainWindowTest::stageCommands() {
    StartedProgram program;
    TMain& main = *program.main;
    // Twenty draws, each of which must be one of the ten listed numbers; the test does not require
    // every number to appear.
    for (int draw = 0; draw < 20; ++draw)
        main.pmMShowAnimClick();
    QCOMPARE(program.played.size(), 20);
    for (const int animation : std::as_const(program.played))
        QVERIFY(QList<int>({1, 20, 10, 22, 23, 3, 4, 5, 6, 8}).contains(animation));

    // While playing, the third item greys and the fourth, hide, is enabled; clearing hideable
    // greys the fourth as well.
    program.playing = true;
    QCOMPARE(program.enabledItems(), QStringLiteral("1101111111"));
    main.pmMHideAnimClick();
    QCOMPARE(program.hidden, 1);
    program.hideable = false;
    QCOMPARE(program.enabledItems(), QStringLiteral("1100111111"));
}

void MainWindowTest::documentsOpen_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("message");
    // News and updates open their address through the platform opener and show no message; the
    // opened list must hold exactly that one address.
    QTest::newRow("news") << "pmMNews"
                          << "https://vombrel.example/"
                          << "";
    QTest::newRow("updates") << "pMMUpdate"
                             << "https://vombrel.example/plimbo"
                             << "";
    // No help folder lies beside the test program.
    QTest::newRow("missing help")
        << "pmMAbout"
        << ""
        << "Nem sikerült megnyitni a fájlt vagy a weboldalt! (%1help/Vombrel_e-Tirnel.html)";
}

void MainWindowTest::documentsOpen() {
    QFETCH(QString, item);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    MessageRecorder recorder;
    StartedProgram program;
    const QString programFolder = program.main->startupState().paths.programFolder;
    QAction* action = nullptr;
    // Found by object name, not caption; if no item matches, the QVERIFY below fails.
    for (QAction* candidate : menuItems(*program.main->pmMain)) {
        if (candidate->objectName() == item)
            action = candidate;
    }
    QVERIFY(action);
    // The popup is rebuilt so the enabled state is current before the trigger.
    program.main->pmMainPopup();
    QVERIFY(action->isEnabled());
    action->trigger();
    // Lets work queued by the trigger run before the opener and the messages are checked.
    QCoreApplication::processEvents();
    QCOMPARE(program.platform.opener->opened,
             opened.isEmpty() ? QStringList() : QStringList{opened});
    QCOMPARE(recorder.texts(),
             message.isEmpty() ? QStringList() : QStringList{message.arg(programFolder)});
}

// The question opens without a loop of its own: the menu answers meanwhile,
// its Exit greyed, and the answer arrives later.
void MainWindowTest::exitQuestionDoesNotWait() {
    StartedProgram program;
    TMain& main = *program.main;
    std::function<void(int)> answer;
    int asked = 0;
    // The previous presenter is kept and put back at the end, so later tests see the one that was
    // installed before.
    const LaterMessagePresenter previous = installLaterMessagePresenter(
        [&](const QString&, MsgKind, int, std::function<void(int)> done) {
            ++asked;
            answer = std::move(done);
        });
    main.pmMExitClick();
    QCOMPARE(asked, 1);
    // While the question is open, only Exit (last) and the idle hide item are grey.
    QCOMPARE(program.enabledItems(), QStringLiteral("1110111110"));
    main.pmMExitClick(); // a second Exit while the question is open asks nothing more
    QCOMPARE(asked, 1);
    // The answer arrives after the click has returned; No keeps the core running and enables Exit
    // again.
    answer(MsgResult::No);
    QVERIFY(!isCoreShutDown());
    QCOMPARE(program.enabledItems(), QStringLiteral("1110111111"));
    installLaterMessagePresenter(previous);
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
