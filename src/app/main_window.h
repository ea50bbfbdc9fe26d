#pragma once

#include "app/shutdown.h"
#include "app/startup_sequence.h"
#include "settings/options_window.h"

#include <QWidget>

#include <functional>
#include <memory>

class Clock;
class TAbout;
class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class TGetName;
class TickGate;
struct PlatformServices;

// What the tray menu asks of the rest of the program; the wiring fills it.
// An item whose command is missing stays greyed.
struct TrayHooks {
    std::function<bool()> stagePlaying;
    std::function<bool()> stageHideable;
    // Queues an animation with no text, as the random mascot plays it.
    std::function<void(int animation)> playAnimation;
    // Closes the playing animation as if the movie had ended it.
    std::function<void()> hideAnimation;
    std::function<void()> openEventEditor;
    std::function<void()> openEventView;
};

// The hidden main window. It owns the engine timer, the tray icon and its
// menu, and (once the stage is built) is the window the mascot plays in:
// frameless, stay-on-top, no taskbar entry, never shown by itself.
class TMain : public QWidget {
    Q_OBJECT
public:
    TMain(PlatformServices& services, const Clock& clock, QString dataDirOverride = {},
          QWidget* parent = nullptr);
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
    TrayHooks& trayHooks() { return tray; }
    // What the options dialog asks of the rest of the program; it takes
    // them when it is first opened.
    OptionsPassword& optionsPassword() { return optionsPasswordSteps; }
    OptionsHooks& optionsHooks() { return optionsHookSteps; }

    // A long step (loading the movie, a scan that moves records) stops the
    // engine timer so no tick runs inside it; resumeEventTimer restarts it
    // only when pauseEventTimer found it running.
    bool pauseEventTimer();
    void resumeEventTimer(bool wasRunning);

    // From now on the ticks after the start-up come through a tick gate,
    // which wakes this thread only for a tick that may act; the engine tells
    // it after each tick what the next ones can do.
    void gateEngineTicks();
    TickGate* engineTickGate() const { return tickGate.get(); }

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
    QAction* pmMAboutBox;
    QAction* pmMNews;
    QAction* pMMUpdate;
    QAction* pmMExit;

    void tEventTimerTimer();
    void pmMainPopup();
    void pmMEventEditorClick();
    void pmMEventViewClick();
    void pmMShowAnimClick();
    void pmMHideAnimClick();
    void pmMOptionsClick();
    void pmMAboutClick();
    void pmMAboutBoxClick();
    void pmMNewsClick();
    void pMMUpdateClick();
    void pmMExitClick();

    inline static constexpr int firstTickInterval = 3000;
    inline static constexpr int engineTickInterval = 1000;

protected:
    void closeEvent(QCloseEvent* event) override; // FormClose

private:
    void runStartup();
    void startEngineTicks();
    void gatedTick();
    void updateMenuStates();
    void openDocument(const QString& fileOrAddress);
    void CoreTeardown();

    PlatformServices& services;
    const Clock& clock;
    QString dataDir;
    StartupHooks hooks;
    ShutdownSteps teardown;
    std::function<void()> engineTickHook;
    std::unique_ptr<TickGate> tickGate;
    // Tells the gate about every event this thread handles; declared after
    // it, so it goes first.
    std::unique_ptr<QObject> activityWatch;
    TrayHooks tray;
    StartupState state;
    bool firstTick = true;
    bool exitQuestionOpen = false;
    OptionsPassword optionsPasswordSteps;
    OptionsHooks optionsHookSteps;
    // Windows of their own, not children of the stage: a message they raise
    // must leave the tray menu answering. Each is made when it is first
    // opened.
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TAbout> about;
    std::unique_ptr<TGetName> getName;
};
