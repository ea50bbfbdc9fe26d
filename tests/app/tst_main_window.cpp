#include "app/main_window.h"

#include "settings/get_name_window.h"
#include "settings/ini_file.h"
#include "settings/language_file.h"
#include "support/fake_clock.h"
#include "support/fake_platform.h"
#include "support/message_recorder.h"

#include <QAction>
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
        dataFolder = home.filePath(QStringLiteral("data/"));
        QDir().mkpath(dataFolder);
        IniFile settings(dataFolder + QStringLiteral("settings.ini"));
        settings.writeString(QStringLiteral("ORDER"), QStringLiteral("Name"),
                             QStringLiteral("Anna"));
        settings.writeString(QStringLiteral("ORDER"), QStringLiteral("Birthday"),
                             QStringLiteral("1980.01.01"));
        main = std::make_unique<TMain>(platform.services, clock, getName, dataFolder);
        main->startupHooks().openDatabase = [this](const QString&) { ++databaseOpened; };
        main->engineTick() = [this] { ++engineTicks; };
    }
    ~MainWindowFixture() { releaseCurrentLanguage(); }

    QTemporaryDir home;
    QString dataFolder;
    FakePlatform platform;
    FakeClock clock;
    TGetName getName;
    std::unique_ptr<TMain> main;
    int databaseOpened = 0;
    int engineTicks = 0;
};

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
    void menuCaptionsComeFromTheLanguageFile();
    void onlyExitIsOffered();
    void exitAnsweredNoKeepsRunning();
    void exitAnsweredYesShutsDown();
};

void MainWindowTest::stayOnTopWithoutTaskbarEntry() {
    MainWindowFixture fixture;
    const Qt::WindowFlags flags = fixture.main->windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::FramelessWindowHint);
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!fixture.main->isVisible());
    QCOMPARE(fixture.main->size(), QSize(400, 300));
    QCOMPARE(fixture.main->trayIcon->toolTip(), QStringLiteral("Vombrel e-Tirnel"));
    QVERIFY(!fixture.main->trayIcon->icon().isNull());
    for (const QAction* item : menuItems(*fixture.main->pmMain))
        QVERIFY2(!item->icon().isNull(), qPrintable(item->objectName()));
}

void MainWindowTest::firstTickRunsTheStartupThenTheEngine() {
    MainWindowFixture fixture;
    TMain& main = *fixture.main;
    QVERIFY(!main.tEventTimer->isActive());
    main.start();
    QVERIFY(main.tEventTimer->isActive());
    QCOMPARE(main.tEventTimer->interval(), TMain::firstTickInterval);
    QCOMPARE(TMain::firstTickInterval, 3000);

    main.tEventTimerTimer();
    QVERIFY(main.startupDone());
    QCOMPARE(fixture.databaseOpened, 1);
    QCOMPARE(fixture.engineTicks, 0);
    QCOMPARE(main.startupState().userName, QStringLiteral("Anna"));
    QCOMPARE(main.startupState().paths.dataFolder, fixture.dataFolder);
    QVERIFY(main.tEventTimer->isActive());
    QCOMPARE(main.tEventTimer->interval(), 1000);

    main.tEventTimerTimer();
    main.tEventTimerTimer();
    QCOMPARE(fixture.engineTicks, 2);
    QCOMPARE(fixture.databaseOpened, 1);
}

void MainWindowTest::menuCaptionsComeFromTheLanguageFile() {
    MainWindowFixture fixture;
    const QString path = fixture.home.filePath(QStringLiteral("ENGLISH.lng"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[MAIN POPUP]\nEventEditorText=Event editor\nExitText=E&xit\n");
    file.close();
    setCurrentLanguage(path);
    fixture.main->pmMainPopup();
    QStringList captions;
    for (const QAction* item : menuItems(*fixture.main->pmMain))
        captions.append(item->text());
    QCOMPARE(captions,
             (QStringList{"Event editor", "Esemény nézet", "Véletlen Plimbo", "Animáció elrejtése",
                          "Beállítások", "Programról", "Vombrel hírek", "Frissítések", "E&xit"}));
}

void MainWindowTest::onlyExitIsOffered() {
    MainWindowFixture fixture;
    TMain& main = *fixture.main;
    main.pmMainPopup();
    for (const QAction* item : menuItems(*main.pmMain))
        QCOMPARE(item->isEnabled(), item == main.pmMExit);
    // While the personal-data dialog asks, Exit is greyed too.
    fixture.getName.show();
    main.pmMainPopup();
    QVERIFY(!main.pmMExit->isEnabled());
    fixture.getName.hide();
}

void MainWindowTest::exitAnsweredNoKeepsRunning() {
    MessageRecorder recorder;
    recorder.answers = {MsgResult::No};
    MainWindowFixture fixture;
    TMain& main = *fixture.main;
    main.start();
    main.pmMExitClick();
    QCOMPARE(recorder.texts(), QStringList{"Biztos, hogy kilépsz a programból?"});
    QCOMPARE(recorder.messages.front().kind, MsgKind::Confirmation);
    QCOMPARE(recorder.messages.front().buttons, MsgButton::Yes | MsgButton::No);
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
    main.shutdownSteps().closeDatabase = [&hooksRun] { hooksRun.append("closeDatabase"); };
    main.shutdownSteps().stopMovie = [&hooksRun] { hooksRun.append("stopMovie"); };
    main.start();
    main.tEventTimerTimer();
    QVERIFY(!currentLanguage().path().isEmpty());
    main.pmMExitClick();
    QVERIFY(isCoreShutDown());
    QVERIFY(!main.tEventTimer->isActive());
    QVERIFY(!main.trayIcon->isVisible());
    QVERIFY(currentLanguage().path().isEmpty());
    QCOMPARE(hooksRun, (QStringList{"closeDatabase", "stopMovie"}));
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
