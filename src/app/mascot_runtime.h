#pragma once

#include "engine/descriptor_tables.h"
#include "engine/engine_state.h"
#include "engine/message_queue.h"
#include "engine/reminder_engine.h"
#include "mascot/mascot_stage.h"
#include "platform/process_list.h"
#include "settings/settings_file.h"
#include "settings/settings_write_report.h"
#include "store/event_scan.h"
#include "store/event_table.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class LottiePlayer;
class TMain;
struct PlatformServices;
struct StartupState;

// The main window as the stage's window: the mascot plays in it.
class MainWindowStageHost final : public StageHost {
public:
    MainWindowStageHost(TMain& window, const ScreenInfo& screens);
    QList<ScreenArea> screens() const override;
    QSize windowSize() const override;
    void moveWindow(const QPoint& topLeft) override;
    void showWindow() override;
    void later(std::function<void()> step) override;
    void hideWindow() override;
    bool isFullScreenProgramInFront() const override;

private:
    TMain& window;
    const ScreenInfo& screenInfo;
};

// Everything the running program plays and keeps: the message queue, the
// engine with its descriptor tables, the stage with the movie player, the
// event table and its scan. Joined to the main window's start-up, tick and
// teardown; lives as long as the main window.
class MascotRuntime : public QObject {
    Q_OBJECT
public:
    MascotRuntime(TMain& window, PlatformServices& services, const Clock& clock);
    ~MascotRuntime() override;

    // The event table the event windows work on; open once the start-up
    // has opened the database.
    EventTable& eventTable() { return table; }
    const QString& userName() const { return engineState.userName; }
    // Called after a scan step changed events, to refresh open windows.
    void setEventsChangedHook(std::function<void()> hook) { eventsChanged = std::move(hook); }
    // Run maintenance outside a tick (after an import); a failed write of
    // the database ends the program, as in a tick.
    void runMaintenance();
    // settings.ini in the data folder.
    QString settingsPath() const;

private:
    void createMoviePlayer();
    void followScreens();
    void keepDraggedPlace();
    void loadAnimationFiles(const StartupState& startup, const QString& descriptorFile,
                            const QString& movieFile);
    void showMovie(const QString& path);
    void openDatabase(const QString& path);
    void tick();
    bool isProgramRunning(const QString& programName);
    void endOnDatabaseFailure(const std::function<void()>& step);
    // One maintenance step of the scan; a failed settings write is noted by
    // settings() and reported after the step, while the program goes on.
    void runScan();
    // settings.ini, its writes noted for the failure report.
    SettingsFile settings();

    TMain& window;
    PlatformServices& services;
    const Clock& clock;
    QString dataFolder;
    QString programFolder;

    MessageQueue queue;
    EngineState engineState;
    DescriptorTables tables;
    MainWindowStageHost host;
    LottiePlayer* player = nullptr;
    std::unique_ptr<MascotStage> stage;
    ReminderEngine engine;
    EventTable table;
    std::unique_ptr<EventScan> scan;
    std::optional<ProcessSnapshot> runningPrograms; // taken once per tick
    bool firstTick = true;
    std::function<void()> eventsChanged;
    SettingsWriteReport settingsWrites;
};
