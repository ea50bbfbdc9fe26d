#pragma once

#include "app/shutdown.h"
#include "app/startup_sequence.h"

#include <QWidget>

#include <functional>

class Clock;
class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class TGetName;
struct PlatformServices;

// The hidden main window. It owns the engine timer, the tray icon and its
// menu, and (once the stage is built) is the window the mascot plays in:
// frameless, stay-on-top, no taskbar entry, never shown by itself.
class TMain : public QWidget {
    Q_OBJECT
public:
    TMain(PlatformServices& services, const Clock& clock, TGetName& getName,
          QString dataDirOverride = {}, QWidget* parent = nullptr);
    ~TMain() override;

    // Shows the tray icon and starts the timer: the first tick, 3 seconds
    // later, runs the start-up sequence.
    void start();

    // Filled by the parts that join the start-up and the teardown.
    StartupHooks& startupHooks() { return hooks; }
    // The teardown hooks; stopTimer, releaseLanguage and removeTrayIcon are
    // the main window's own and are set already.
    ShutdownSteps& shutdownSteps() { return teardown; }
    // Every tick after the start-up runs this (the reminder engine).
    std::function<void()>& engineTick() { return engineTickHook; }

    // A long step (loading the movie, a scan that moves records) stops the
    // engine timer so no tick runs inside it; resumeEventTimer restarts it
    // only when pauseEventTimer found it running.
    bool pauseEventTimer();
    void resumeEventTimer(bool wasRunning);

    const StartupState& startupState() const { return state; }
    bool startupDone() const { return !firstTick; }

    QTimer* tEventTimer;
    QMenu* pmMain;
    QSystemTrayIcon* trayIcon;
    QAction* pmMEventEditor;
    QAction* pmMEventView;
    QAction* pmMShowAnim;
    QAction* pmMHideAnim;
    QAction* pmMOptions;
    QAction* pmMAbout;
    QAction* pmMNews;
    QAction* pMMUpdate;
    QAction* pmMExit;

    void tEventTimerTimer();
    void pmMainPopup();
    void pmMExitClick();

    inline static constexpr int firstTickInterval = 3000;
    inline static constexpr int engineTickInterval = 1000;

protected:
    void closeEvent(QCloseEvent* event) override; // FormClose

private:
    void runStartup();
    void updateMenuStates();
    void CoreTeardown();

    PlatformServices& services;
    const Clock& clock;
    TGetName& getName;
    QString dataDir;
    StartupHooks hooks;
    ShutdownSteps teardown;
    std::function<void()> engineTickHook;
    StartupState state;
    bool firstTick = true;
};
