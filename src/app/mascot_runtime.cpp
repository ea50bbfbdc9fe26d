/*
 * Joins the mascot player, its stage, the reminder engine and the event database to the hidden
 * main window. The constructor only fills the main window's start-up, tray, options and teardown
 * hooks with steps on this object. The start-up sequence later calls them to create the player and
 * stage, load the descriptor and movie files, place the stage, set the engine state and open the
 * database, which builds the event scan. After that, each engine tick runs in tick(). Engine,
 * stage, scan and tray share one message queue, engine state and set of descriptor tables.
 */
#include "app/mascot_runtime.h"

#include "app/descriptor_file.h"
#include "app/main_window.h"
#include "app/quiet_plan.h"
#include "app/shutdown.h"
#include "engine/greetings.h"
#include "engine/running_programs.h"
#include "mascot/lottie_player.h"
#include "platform/clock.h"
#include "platform/freed_memory.h"
#include "platform/fullscreen_check.h"
#include "platform/platform_services.h"
#include "platform/trace.h"
#include "platform/window_hints.h"
#include "settings/message_dialog.h"
#include "settings/options_window.h"
#include "settings/settings_file.h"
#include "settings/stage_corner.h"
#include "store/event_database.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

// The main window is resized to this when the stage is placed.
constexpr QSize stageSize(400, 300);

} // namespace

MainWindowStageHost::MainWindowStageHost(TMain& mainWindow, const ScreenInfo& screens)
    : window(mainWindow)
    , screenInfo(screens) {}

QList<ScreenArea> MainWindowStageHost::screens() const {
    return screenInfo.screens();
}

QSize MainWindowStageHost::windowSize() const {
    return window.size();
}

void MainWindowStageHost::moveWindow(const QPoint& topLeft) {
    window.move(topLeft);
}

void MainWindowStageHost::showWindow() {
    // Kept out of the taskbar before it is shown; winId() creates the native window if it does not
    // exist yet.
    keepOutOfTaskbar(window.winId());
    window.show();
    window.raise();
}

void MainWindowStageHost::later(std::function<void()> step) {
    // Runs the step from the event loop once the current call returns, and traces steps that take
    // a millisecond or more.
    QTimer::singleShot(0, &window, [step = std::move(step)] {
        QElapsedTimer duration;
        duration.start();
        step();
        if (const qint64 elapsed = duration.elapsed(); elapsed >= 1 && traceEnabled())
            traceLine(QStringLiteral("stage %1 ms").arg(elapsed));
    });
}

void MainWindowStageHost::hideWindow() {
    // The player puts its canvas away as it is hidden.
    window.hide();
    returnFreedMemory();
}

bool MainWindowStageHost::isFullScreenProgramInFront() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen there is nothing to cover, so no full-screen program is reported.
    if (!screen)
        return false;
    // The screen size is scaled to device pixels, e.g. 1920×1080 at ratio 1.5 gives 2880×1620.
    const QList<quintptr> ownWindows{window.winId()};
    return isFullScreenWindowActive(ownWindows,
                                    screen->geometry().size() * screen->devicePixelRatio());
}

MascotRuntime::MascotRuntime(TMain& mainWindow, PlatformServices& platformServices,
                             const Clock& runtimeClock)
    : QObject(&mainWindow)
    , window(mainWindow)
    , services(platformServices)
    , clock(runtimeClock)
    , host(mainWindow, *platformServices.screen)
    , engine(
          runtimeClock, queue, engineState, tables,
          ReminderEngine::Steps{
              // A failed settings write has been noted by settings() and is
              // reported after the tick; the engine goes on meanwhile.
              .runMaintenance = [this] { runScan(); },
              .showNextMessage =
                  [this] {
                      if (stage)
                          stage->showNextMessage();
                  },
              .birthdayCheck =
                  [this] {
                      // A failed write is swallowed here; settingsWrites has noted it and shows it
                      // once the tick is over.
                      try {
                          birthdayCheck(queue, clock, engineState, settings());
                      } catch (const IniWriteError&) {
                      }
                  },
              .isProgramRunning = [this](const QString& name) { return isProgramRunning(name); },
              .drawNumber =
                  [](int maximum) { return int(QRandomGenerator::global()->bounded(maximum + 1)); },
          }) {
    // The player draws with real transparency; the window must be made
    // translucent before it first exists.
    window.setAttribute(Qt::WA_TranslucentBackground);
    // The window takes no focus, so a shown mascot does not take the keyboard from the program in
    // use.
    window.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    StartupHooks& hooks = window.startupHooks();
    hooks.createMoviePlayer = [this] { createMoviePlayer(); };
    // The engine starts with the sequence's current time as its last date.
    hooks.startEngine = [this](const QDateTime& now) { engineState.lastDate = now; };
    hooks.loadAnimationFiles = [this](const StartupState& startup, const SettingsFile& settings) {
        // Reads FileName from the given section and falls back to the default, e.g. EVENTS falls
        // back to Plimbo.red.
        const auto fileName = [&settings](const char* section, const char* defaultName) {
            return dataFileName(settings.readText(QLatin1StringView(section),
                                                  QStringLiteral("FileName"),
                                                  QLatin1StringView(defaultName)),
                                QLatin1StringView(defaultName));
        };
        loadAnimationFiles(startup, fileName("EVENTS", "Plimbo.red"),
                           fileName("ANIMATION", "Plimbo.swf"));
    };
    hooks.placeStage = [this](const StartupState& startup) {
        // The player, if it exists, fills the resized window. A saved custom place is applied
        // after the corner, so it wins when both are set.
        window.resize(stageSize);
        if (player)
            player->setGeometry(window.rect());
        if (stage && startup.corner)
            stage->placeStage(*startup.corner);
        if (stage && startup.customPlace)
            stage->placeStageAt(*startup.customPlace);
    };
    hooks.applyEngineState = [this](const StartupState& startup) {
        engineState.randomEnabled = startup.randomAnimation;
        engineState.halfRandom = startup.halfRandomAnimation;
        engineState.birthdayEnabled = startup.birthdayMessage;
        engineState.userName = startup.userName;
        engineState.birthday = startup.birthday;
    };
    hooks.queueGreeting = [this](const StartupState&) { buildGreeting(queue, clock, engineState); };
    hooks.checkBirthday = [this](const StartupState&) {
        birthdayCheck(queue, clock, engineState, settings());
    };
    hooks.setRandomBase = [this](quint32 ticks) { engineState.randomBase = ticks; };
    hooks.openDatabase = [this](const QString& path) { openDatabase(path); };
    // Each tick after the start-up lands in tick().
    window.engineTick() = [this] { tick(); };

    TrayHooks& tray = window.trayHooks();
    tray.stagePlaying = [this] { return stage && stage->playing(); };
    tray.stageHideable = [this] { return !stage || stage->hideable(); };
    tray.playAnimation = [this](int animation) {
        queue.queueMessage(QString(), animation, -1, false);
    };
    tray.hideAnimation = [this] {
        if (stage)
            stage->sfFlashFSCommand(QStringLiteral("animend"), QString());
    };

    OptionsHooks& options = window.optionsHooks();
    options.placeStage = [this](StageCorner corner) {
        if (stage)
            stage->placeStage(corner);
    };
    options.applyRandomAnimation = [this](bool randomAnimation, bool halfRandomAnimation) {
        engineState.randomEnabled = randomAnimation;
        engineState.halfRandom = halfRandomAnimation;
    };
    options.applyPersonalData = [this](const QString& userName, const QDate& birthday) {
        engineState.userName = userName;
        engineState.birthday = birthday;
    };
    options.birthdayCheck = [this] {
        // Unlike settings(), this file has no write note, so its failure is not collected for
        // showPending.
        birthdayCheck(queue, clock, engineState, SettingsFile(settingsPath()));
    };

    ShutdownSteps& teardown = window.shutdownSteps();
    teardown.clearDescriptorTables = [this] { tables.clear(); };
    teardown.closeDatabase = [this] { table.close(); };
    teardown.stopMovie = [this] {
        if (player)
            player->Stop();
    };

    followScreens();
}

MascotRuntime::~MascotRuntime() = default;

QString MascotRuntime::settingsPath() const {
    // dataFolder is empty until loadAnimationFiles or openDatabase sets it; before that the path
    // is just the file name.
    return dataFolder + QLatin1StringView(settingsFileName);
}

SettingsFile MascotRuntime::settings() {
    // Each write through this file reports success or failure to settingsWrites, which keeps
    // failures until showPending.
    return SettingsFile(settingsPath(),
                        [this](bool succeeded) { settingsWrites.noteWrite(succeeded); });
}

void MascotRuntime::followScreens() {
    // The stage moves along when screens come, go or change size, when
    // another screen becomes the primary one, and when panels change a work
    // area. Qt may still be settling its list of screens when it tells of a
    // change, so the stage is placed once that signal has been handled.
    auto placeAgain = [this] {
        QTimer::singleShot(0, this, [this] {
            if (stage)
                stage->placeAgain();
        });
    };
    auto watch = [this, placeAgain](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, placeAgain);
        connect(screen, &QScreen::availableGeometryChanged, this, placeAgain);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // A screen that is added gets watched as well, and the stage is placed again at once.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [watch, placeAgain](QScreen* screen) {
        watch(screen);
        placeAgain();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, placeAgain);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, placeAgain);
}

void MascotRuntime::keepDraggedPlace() {
    // The dragged-to position becomes the custom place; if the stage keeps none, nothing is saved.
    stage->placeStageAt(window.pos());
    const std::optional<QPoint> place = stage->customPlace();
    if (!place)
        return;
    try {
        writeCustomStagePlace(SettingsFile(settingsPath()), *place);
    } catch (const IniWriteError&) {
        // Shown at once, since this runs from a drag and not inside a tick.
        showErrorMessage(QStringLiteral("SettingsSave"),
                         QStringLiteral("Nem sikerült kimenteni a beállításokat!"), settingsPath());
    }
}

void MascotRuntime::createMoviePlayer() {
    // Set here, before loadAnimationFiles and showMovie use it.
    programFolder = currentProgramFolder();
    // The player is a child of the main window, so Qt deletes it together with the window.
    player = new LottiePlayer(pristineMoviePath(programFolder), &window);
    player->setGeometry(window.rect());
    // A context-menu request in the player opens the tray menu at that position.
    connect(player, &LottiePlayer::contextMenuRequested, &window,
            [this](const QPoint& position) { window.pmMain->popup(position); });
    connect(player, &LottiePlayer::movedByUser, this, &MascotRuntime::keepDraggedPlace);
    // The stage shares the queue with the engine and the tray, and reaches the window through the
    // host.
    stage = std::make_unique<MascotStage>(*player, queue, host);
    player->setOnFSCommand([this](const QString& command, const QString& args) {
        stage->sfFlashFSCommand(command, args);
    });
}

void MascotRuntime::loadAnimationFiles(const StartupState& startup, const QString& descriptorFile,
                                       const QString& movieFile) {
    dataFolder = startup.paths.dataFolder;
    // The running-program snapshot is dropped, so the next check takes a new one.
    runningPrograms.reset();
    loadDescriptor(dataFolder + descriptorFile, programFolder, tables,
                   [this] { engine.resetEntryStates(); });
    const bool timerWasRunning = window.pauseEventTimer();
    loadMovie(dataFolder + movieFile, programFolder,
              [this](const QString& path) { showMovie(path); });
    window.resumeEventTimer(timerWasRunning);
}

void MascotRuntime::showMovie(const QString& path) {
    // Before createMoviePlayer there is no stage or player, and the movie is not shown.
    if (!stage)
        return;
    window.hide();
    stage->preparePlayer();
    player->Movie(path);
    stage->resetAfterMovieLoad();
}

void MascotRuntime::openDatabase(const QString& path) {
    // The data folder follows the database and gets a trailing slash so settingsPath can append
    // the file name, e.g. /a/b/events.db gives /a/b/.
    dataFolder = QFileInfo(path).absolutePath() + u'/';
    try {
        openEventDatabase(table, path, clock, [] { EndProgramAfterFatalError(); });
    } catch (const FatalDatabaseError&) {
        return; // reported, and the program is ending
    }
    // Records are sorted by date, then time, then title.
    table.setSortFields(QStringLiteral("Date;Time;Title"));
    // The scan exists only after a successful open; tick, runScan and the quiet plan check for it
    // before use.
    scan = std::make_unique<EventScan>(
        table, clock,
        EventScan::Hooks{
            .queueMessage =
                [this](const QString& text, int animation, int category, bool holdEnd) {
                    queue.queueMessage(text, animation, category, holdEnd);
                },
            .userName = [this] { return engineState.userName; },
            .pauseTimer = [this] { return window.pauseEventTimer(); },
            .resumeTimer = [this](bool wasRunning) { window.resumeEventTimer(wasRunning); },
            .eventsChanged =
                [this] {
                    if (eventsChanged)
                        eventsChanged();
                },
            .cannotAdvance =
                [](const EventRecord& record) {
                    traceLine(QStringLiteral("cannot advance %1").arg(record.id));
                },
        });
}

void MascotRuntime::endOnDatabaseFailure(const std::function<void()>& step) {
    // A plain DatabaseError is reported with the save message and ends the program; a
    // FatalDatabaseError has been reported already and is only swallowed.
    try {
        step();
    } catch (const FatalDatabaseError&) {
        // Reported, and the program is ending.
    } catch (const DatabaseError&) {
        // A write of the scan that fails is fatal, as every failed save is.
        showDatabaseMessage(databaseSaveMessage, table.path());
        EndProgramAfterFatalError();
    }
}

void MascotRuntime::tick() {
    QElapsedTimer duration;
    duration.start();
    // Processor time of this thread at the start, compared with its value at the end for the
    // trace.
    const qint64 cpuAtStart = threadCpuMicroseconds();
    TickGate* gate = window.engineTickGate();
    // Whatever the gate passed over is given to the scan before the engine runs, but only once a
    // scan exists.
    if (const std::optional<qint64> passedOver = gate ? gate->takePassedOver() : std::nullopt;
        passedOver && scan)
        scan->notePassedStep(*passedOver);
    // Each tick starts without a snapshot; isProgramRunning takes one on its first use.
    runningPrograms.reset();
    endOnDatabaseFailure([this] { engine.tick(); });
    // The first tick has walked every record and planned; what the start-up
    // and that walk used is not needed again.
    if (std::exchange(firstTick, false))
        returnFreedMemory();
    // Failed settings writes of this tick are shown only after the engine has finished.
    settingsWrites.showPending(settingsPath());
    window.setEnabled(true);
    // Last, so that every event the tick itself handled counts before it.
    if (gate) {
        const QDateTime now = clock.now();
        // The quiet plan combines the engine's quiet span with the scan's quiet-until time and its
        // next verify write; without a scan both are empty.
        gate->planQuiet(planQuietTicks(
            now, engine.quietSpan(now), scan ? scan->quietUntilLocal() : std::nullopt,
            scan ? std::optional<qint64>(scan->nextLastVerifyWrite()) : std::nullopt));
    }
    // How long the ticks take, and how much of that on the processor (the
    // rest is waiting: for the disk, or for the processor itself), is seen
    // from outside through the trace; a tick of less than a millisecond is
    // not worth a line.
    if (const qint64 elapsed = duration.elapsed(); elapsed >= 1 && traceEnabled())
        traceLine(QStringLiteral("tick %1 ms, cpu %2 ms")
                      .arg(elapsed)
                      .arg((threadCpuMicroseconds() - cpuAtStart) / 1000));
}

void MascotRuntime::runScan() {
    try {
        // Before the database opens there is no scan, and maintenance does nothing.
        if (scan)
            scan->runMaintenance(settings());
    } catch (const IniWriteError&) {
        // Noted by settings(); reported once the step is over.
    }
}

void MascotRuntime::runMaintenance() {
    // Unlike the engine's runMaintenance step, which runs inside the tick's failure handling, this
    // wraps the scan itself and shows pending settings failures at once.
    endOnDatabaseFailure([this] { runScan(); });
    settingsWrites.showPending(settingsPath());
}

bool MascotRuntime::isProgramRunning(const QString& programName) {
    // One look at the running programs serves every program-start entry of
    // a tick, instead of a walk of /proc per entry.
    if (!runningPrograms)
        runningPrograms = takeProcessSnapshot(*services.processList);
    // Each name is looked up in the one snapshot of the current tick.
    return snapshotHoldsProgram(*runningPrograms, programName);
}
