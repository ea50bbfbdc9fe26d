/*
 * Builds the hidden main window with its tray icon and menu, and drives the program's timer. Ticks
 * reach the program in two phases. The first timeout, firstTickInterval after start(), runs the
 * start-up sequence once. After that each tick calls the engine hook, either straight from the
 * timer or, once gateEngineTicks has been called, through the tick gate, which queues gatedTick.
 * Each time the menu is about to show, its items are enabled from the windows that are showing and
 * from the tray hooks; clicks go to those hooks or to the program's own dialogs. The registered
 * teardown steps run at shutdown.
 */
#include "app/main_window.h"

#include "app/app_icon.h"
#include "app/command_line.h"
#include "app/tray_menu.h"
#include "platform/platform_services.h"
#include "platform/tick_gate.h"
#include "settings/about_window.h"
#include "settings/get_name_window.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "settings/options_window.h"
#include "settings/user_name.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QRandomGenerator>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// The language-file section that holds the menu captions read in pmMainPopup.
const QString popupSection = QStringLiteral("MAIN POPUP");

// A window of the program, by its form name, is showing.
bool isFormShowing(const char* formName) {
    // Matches the objectName, in the way TMain sets its own to "TMain". Only visible top-level
    // widgets count, so a dialog that exists but is hidden does not.
    const QString name = QString::fromLatin1(formName);
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&name](const QWidget* window) {
        return window->isVisible() && window->objectName() == name;
    });
}

// Counts every event the main thread handles for the tick gate: after any of
// them the next tick runs, since it may have changed what is due.
class ActivityWatch final : public QObject {
public:
    explicit ActivityWatch(TickGate& tickGate)
        : gate(tickGate) {}

    // Returns false, so every event still reaches its target; the filter only watches.
    bool eventFilter(QObject*, QEvent*) override {
        gate.noteActivity();
        return false;
    }

private:
    TickGate& gate;
};

} // namespace

TMain::TMain(PlatformServices& platformServices, const Clock& appClock, QString dataDirOverride,
             QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    , tEventTimer(new QTimer(this))
    , pmMain(new QMenu(this))
    , trayIcon(new QSystemTrayIcon(this))
    , services(platformServices)
    , clock(appClock)
    , dataDir(std::move(dataDirOverride)) {
    setObjectName(QStringLiteral("TMain"));
    setWindowTitle(QStringLiteral("Vombrel e-Tirnel"));
    // Off screen until the stage places it, so nothing flashes.
    setGeometry(-2000, 0, 400, 300);
    // Showing the window does not take focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);

    tEventTimer->setObjectName(QStringLiteral("tEventTimer"));
    // Starts at the first-tick interval. runStartup stops this timer, and later ticks come from
    // engineTickInterval or from the gate.
    tEventTimer->setInterval(firstTickInterval);
    connect(tEventTimer, &QTimer::timeout, this, &TMain::tEventTimerTimer);

    pmMain->setObjectName(QStringLiteral("pmMain"));
    // Each item gets its object name and icon here; its caption is set in pmMainPopup from the
    // language file.
    const auto addItem = [this](const char* name, const char* image) {
        QAction* action = pmMain->addAction(menuIcon(QString::fromLatin1(image)), QString());
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    pmMEventEditor = addItem("pmMEventEditor", "event-editor");
    pmMEventView = addItem("pmMEventView", "event-view");
    pmMain->addSeparator();
    pmMShowAnim = addItem("pmMShowAnim", "random-mascot");
    pmMHideAnim = addItem("pmMHideAnim", "hide-animation");
    pmMain->addSeparator();
    pmMOptions = addItem("pmMOptions", "options");
    pmMain->addSeparator();
    pmMAbout = addItem("pmMAbout", "about");
    pmMAboutBox = pmMain->addAction(applicationIcon(), QString());
    pmMAboutBox->setObjectName(QStringLiteral("pmMAboutBox"));
    pmMNews = addItem("pmMNews", "news");
    pMMUpdate = addItem("pMMUpdate", "update");
    pmMain->addSeparator();
    pmMExit = addItem("pmMExit", "exit");
    connect(pmMain, &QMenu::aboutToShow, this, &TMain::pmMainPopup);
    // Queued, so the menu has closed before a window or question opens.
    const auto onClick = [this](QAction* item, void (TMain::*handler)()) {
        connect(item, &QAction::triggered, this, handler, Qt::QueuedConnection);
    };
    onClick(pmMEventEditor, &TMain::pmMEventEditorClick);
    onClick(pmMEventView, &TMain::pmMEventViewClick);
    onClick(pmMShowAnim, &TMain::pmMShowAnimClick);
    onClick(pmMHideAnim, &TMain::pmMHideAnimClick);
    onClick(pmMOptions, &TMain::pmMOptionsClick);
    onClick(pmMAbout, &TMain::pmMAboutClick);
    onClick(pmMAboutBox, &TMain::pmMAboutBoxClick);
    onClick(pmMNews, &TMain::pmMNewsClick);
    onClick(pMMUpdate, &TMain::pMMUpdateClick);
    onClick(pmMExit, &TMain::pmMExitClick);
    // Called once here so the items have captions and states before the menu first opens; the
    // aboutToShow connection refreshes them each time after that.
    pmMainPopup();

    trayIcon->setObjectName(QStringLiteral("trayIcon"));
    trayIcon->setIcon(applicationIcon());
    trayIcon->setToolTip(QStringLiteral("Vombrel e-Tirnel"));
    // A right click opens the menu by itself; a left double click opens it
    // too, a single left click does nothing.
    trayIcon->setContextMenu(pmMain);
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    pmMain->popup(QCursor::pos());
            });

    teardown.stopTimer = [this] { pauseEventTimer(); };
    teardown.releaseLanguage = [] { releaseCurrentLanguage(); };
    teardown.removeTrayIcon = [this] { trayIcon->hide(); };
    // ShutDownCore runs CoreTeardown through this registration; the destructor clears it, so a
    // shutdown after this window is gone does not call into it.
    registerCoreShutdown([this] { CoreTeardown(); });
}

TMain::~TMain() {
    registerCoreShutdown({});
}

void TMain::start() {
    trayIcon->show();
    // Set again so that the next timeout runs the start-up rather than an engine tick.
    firstTick = true;
    tEventTimer->setInterval(firstTickInterval);
    tEventTimer->start();
}

bool TMain::pauseEventTimer() {
    // Counts as running if either the plain timer or the gate runs, since after gateEngineTicks
    // engine ticks come only through the gate.
    const bool wasRunning = tEventTimer->isActive() || (tickGate && tickGate->isRunning());
    tEventTimer->stop();
    if (tickGate)
        tickGate->setRunning(false);
    return wasRunning;
}

void TMain::resumeEventTimer(bool wasRunning) {
    if (!wasRunning)
        return;
    // Before the start-up the timer has to fire the first tick again; after it, ticks restart
    // through the gate or at the 1000 ms interval.
    if (firstTick)
        tEventTimer->start();
    else
        startEngineTicks();
}

void TMain::gateEngineTicks() {
    // The wake-up is posted as a queued call, so gatedTick runs from the event loop and not inside
    // the gate's own call.
    tickGate = std::make_unique<TickGate>(
        [this] { QMetaObject::invokeMethod(this, &TMain::gatedTick, Qt::QueuedConnection); },
        *services.processList);
    activityWatch = std::make_unique<ActivityWatch>(*tickGate);
    // A filter on the application object sees every event sent to any object on this thread.
    QCoreApplication::instance()->installEventFilter(activityWatch.get());
}

void TMain::startEngineTicks() {
    // With a gate the timer is not restarted: the gate alone decides when the next tick comes.
    if (tickGate) {
        tickGate->setRunning(true);
        return;
    }
    tEventTimer->setInterval(engineTickInterval);
    tEventTimer->start();
}

void TMain::gatedTick() {
    // beginTick and endTick bracket each woken tick, even one where the gate was stopped in the
    // meantime; in that case the hook is skipped.
    tickGate->beginTick();
    if (tickGate->isRunning() && engineTickHook)
        engineTickHook();
    tickGate->endTick();
}

void TMain::tEventTimerTimer() {
    // The first timeout after start() runs the start-up and nothing else.
    if (firstTick) {
        runStartup();
        return;
    }
    if (engineTickHook)
        engineTickHook();
}

void TMain::runStartup() {
    // Cleared and the timer stopped first, so the nested loop of the personal-data dialog cannot
    // run the sequence a second time from another timeout.
    firstTick = false;
    tEventTimer->stop();
    hide();

    StartupEnvironment environment;
    environment.clock = &clock;
    environment.programPath = QCoreApplication::applicationFilePath();
    environment.programFolder = currentProgramFolder();
    environment.dataFolder =
        resolveDataFolder(*services.userAccount, dataDir, environment.programFolder);
    // Asked only when the sequence needs it. The dialog is made once and reused, filled in with
    // the account's user name, and a cancel returns no data.
    environment.askPersonalData = [this]() -> std::optional<PersonalData> {
        if (!getName)
            getName = std::make_unique<TGetName>();
        getName->prepare(ResolveUserName(*services.userAccount));
        if (getName->exec() != QDialog::Accepted)
            return std::nullopt;
        return PersonalData{getName->userName(), getName->birthday()};
    };
    state = runStartupSequence(environment, hooks);

    // A fatal database failure has ended the program already.
    if (isCoreShutDown())
        return;
    startEngineTicks();
    setEnabled(true);
}

void TMain::pmMainPopup() {
    // Each caption comes from its key in MAIN POPUP; when the language file lacks the key, the
    // Hungarian text is used.
    const auto caption = [](const char* key, const char* defaultText) {
        return languageText(popupSection, QString::fromLatin1(key), QString::fromUtf8(defaultText));
    };
    pmMEventEditor->setText(caption("EventEditorText", "Esemény szerkesztő"));
    pmMEventView->setText(caption("EventViewText", "Esemény nézet"));
    pmMShowAnim->setText(caption("ShowAnimText", "Véletlen Plimbo"));
    pmMHideAnim->setText(caption("HideAnimText", "Animáció elrejtése"));
    pmMOptions->setText(caption("OptionsText", "Beállítások"));
    pmMAbout->setText(caption("AboutText", "Programról"));
    pmMAboutBox->setText(caption("AboutBoxText", "Névjegy"));
    pmMNews->setText(caption("NewsText", "Vombrel hírek"));
    pMMUpdate->setText(caption("UpdateText", "Frissítések"));
    pmMExit->setText(caption("ExitText", "Kilépés"));
    updateMenuStates();
}

void TMain::updateMenuStates() {
    TrayConditions conditions;
    conditions.personalDataShowing = isFormShowing("TGetName");
    conditions.setPasswordShowing = isFormShowing("TPassword");
    conditions.eventEditorShowing = isFormShowing("TEventEditor");
    conditions.eventViewShowing = isFormShowing("TEventView");
    conditions.eventDialogShowing = isFormShowing("TEvent");
    conditions.askPasswordShowing = isFormShowing("TGetPassword");
    // The exit question has no window to find, so its flag is used instead.
    conditions.exitQuestionShowing = exitQuestionOpen;
    // A missing playing hook counts as not playing, and a missing hideable hook counts as
    // hideable.
    conditions.stagePlaying = tray.stagePlaying && tray.stagePlaying();
    conditions.stageHideable = !tray.stageHideable || tray.stageHideable();
    const TrayItemStates states = trayItemStates(conditions);

    // Before the start-up has run there is no stage, folder or window to
    // open: only Exit is offered.
    const bool started = startupDone();
    pmMEventEditor->setEnabled(started && states.eventEditor && tray.openEventEditor);
    pmMEventView->setEnabled(started && states.eventView && tray.openEventView);
    pmMShowAnim->setEnabled(started && states.showAnim && tray.playAnimation);
    pmMHideAnim->setEnabled(started && states.hideAnim && tray.hideAnimation);
    pmMOptions->setEnabled(started && states.options);
    pmMAbout->setEnabled(started && states.help);
    pmMAboutBox->setEnabled(started && states.aboutBox);
    pmMNews->setEnabled(started && states.news);
    pMMUpdate->setEnabled(started && states.update);
    // Exit depends only on the tray states, so the program can be left before the start-up has
    // run.
    pmMExit->setEnabled(states.exit);
}

void TMain::pmMEventEditorClick() {
    if (tray.openEventEditor)
        tray.openEventEditor();
}

void TMain::pmMEventViewClick() {
    if (tray.openEventView)
        tray.openEventView();
}

void TMain::pmMShowAnimClick() {
    // bounded(n) draws from 0 to n − 1; if randomMascotChoices were 4, index would be 0, 1, 2 or
    // 3.
    const int index = int(QRandomGenerator::global()->bounded(randomMascotChoices));
    if (tray.playAnimation)
        tray.playAnimation(randomMascotAnimation(index));
}

void TMain::pmMHideAnimClick() {
    if (tray.hideAnimation)
        tray.hideAnimation();
}

void TMain::pmMOptionsClick() {
    // The password and hook steps are copied in only when the dialog is first made, so they have
    // to be filled before the first opening.
    if (!options) {
        options = std::make_unique<TOptions>();
        options->password() = optionsPasswordSteps;
        options->hooks() = optionsHookSteps;
    }
    // The environment is refreshed at every opening, since the folders are known only after the
    // start-up.
    OptionsEnvironment& environment = options->environment();
    environment.programFolder = state.paths.programFolder;
    environment.dataFolder = state.paths.dataFolder;
    environment.autostart = services.autostart.get();
    environment.resolveUserName = [this] { return ResolveUserName(*services.userAccount); };
    options->openOptions();
}

void TMain::pmMAboutClick() {
    // The help file is looked up from the program folder and the current language file's path.
    openDocument(helpFilePath(state.paths.programFolder, currentLanguage().path()));
}

void TMain::pmMAboutBoxClick() {
    if (!about) {
        about = std::make_unique<TAbout>();
        about->setPicture(applicationIcon());
        about->setVersion(programVersion());
        about->setAddressOpener([this](const QString& address) { openDocument(address); });
    }
    about->openAbout();
}

void TMain::pmMNewsClick() {
    openDocument(state.newsUrl);
}

void TMain::pMMUpdateClick() {
    openDocument(state.updateUrl);
}

void TMain::openDocument(const QString& fileOrAddress) {
    // Anything that does not look like an address is taken as a local file.
    const bool isFile = !looksLikeAddress(fileOrAddress);
    // A missing help file is reported here: the desktop's handler may
    // start and fail where nobody sees it.
    const bool opened = !(isFile && !QFileInfo::exists(fileOrAddress)) && services.opener &&
                        services.opener->open(fileOrAddress);
    if (!opened)
        showErrorMessage(QStringLiteral("OpenDocument"),
                         QStringLiteral("Nem sikerült megnyitni a fájlt vagy a weboldalt!"),
                         fileOrAddress);
}

void TMain::pmMExitClick() {
    // A second click while the question is open is ignored, and the item stays greyed until the
    // answer comes.
    if (exitQuestionOpen)
        return;
    exitQuestionOpen = true;
    pmMExit->setEnabled(false);
    const QString question = languageText(QStringLiteral("MAIN"), QStringLiteral("ExitQuest"),
                                          QStringLiteral("Biztos, hogy kilépsz a programból?"));
    // Asked without a loop of its own, so the tray keeps answering meanwhile.
    askQuestionLater(question, [this](bool leave) {
        exitQuestionOpen = false;
        pmMExit->setEnabled(true);
        if (leave)
            close();
    });
}

void TMain::closeEvent(QCloseEvent* event) {
    // Exit, and the termination-signal handler wired in main, both end the program here through
    // close().
    ShutDownCore();
    event->accept();
    QCoreApplication::quit();
}

void TMain::CoreTeardown() {
    runShutdownSteps(teardown);
}
