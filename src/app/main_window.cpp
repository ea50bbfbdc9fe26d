#include "app/main_window.h"

#include "app/app_icon.h"
#include "platform/platform_services.h"
#include "settings/get_name_window.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "settings/user_name.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

const QString popupSection = QStringLiteral("MAIN POPUP");

} // namespace

TMain::TMain(PlatformServices& platformServices, const Clock& appClock, TGetName& getNameWindow,
             QString dataDirOverride, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    , tEventTimer(new QTimer(this))
    , pmMain(new QMenu(this))
    , trayIcon(new QSystemTrayIcon(this))
    , services(platformServices)
    , clock(appClock)
    , getName(getNameWindow)
    , dataDir(std::move(dataDirOverride)) {
    setObjectName(QStringLiteral("TMain"));
    setWindowTitle(QStringLiteral("Vombrel e-Tirnel"));
    // Off screen until the stage places it, so nothing flashes.
    setGeometry(-2000, 0, 400, 300);
    setAttribute(Qt::WA_ShowWithoutActivating);

    tEventTimer->setObjectName(QStringLiteral("tEventTimer"));
    tEventTimer->setInterval(firstTickInterval);
    connect(tEventTimer, &QTimer::timeout, this, &TMain::tEventTimerTimer);

    pmMain->setObjectName(QStringLiteral("pmMain"));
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
    pmMNews = addItem("pmMNews", "news");
    pMMUpdate = addItem("pMMUpdate", "update");
    pmMain->addSeparator();
    pmMExit = addItem("pmMExit", "exit");
    connect(pmMain, &QMenu::aboutToShow, this, &TMain::pmMainPopup);
    // Queued, so the menu has closed before the question opens.
    connect(pmMExit, &QAction::triggered, this, &TMain::pmMExitClick, Qt::QueuedConnection);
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

    teardown.stopTimer = [this] { tEventTimer->stop(); };
    teardown.releaseLanguage = [] { releaseCurrentLanguage(); };
    teardown.removeTrayIcon = [this] { trayIcon->hide(); };
    registerCoreShutdown([this] { CoreTeardown(); });
}

TMain::~TMain() {
    registerCoreShutdown({});
}

void TMain::start() {
    trayIcon->show();
    firstTick = true;
    tEventTimer->setInterval(firstTickInterval);
    tEventTimer->start();
}

bool TMain::pauseEventTimer() {
    const bool wasRunning = tEventTimer->isActive();
    tEventTimer->stop();
    return wasRunning;
}

void TMain::resumeEventTimer(bool wasRunning) {
    if (wasRunning)
        tEventTimer->start();
}

void TMain::tEventTimerTimer() {
    if (firstTick) {
        runStartup();
        return;
    }
    if (engineTickHook)
        engineTickHook();
}

void TMain::runStartup() {
    firstTick = false;
    tEventTimer->stop();
    hide();

    StartupEnvironment environment;
    environment.clock = &clock;
    environment.programPath = QCoreApplication::applicationFilePath();
    environment.programFolder = currentProgramFolder();
    environment.dataFolder =
        resolveDataFolder(*services.userAccount, dataDir, environment.programFolder);
    environment.askPersonalData = [this]() -> std::optional<PersonalData> {
        getName.prepare(ResolveUserName(*services.userAccount));
        if (getName.exec() != QDialog::Accepted)
            return std::nullopt;
        return PersonalData{getName.userName(), getName.birthday()};
    };
    state = runStartupSequence(environment, hooks);

    // A fatal database failure has ended the program already.
    if (isCoreShutDown())
        return;
    tEventTimer->setInterval(engineTickInterval);
    tEventTimer->start();
    setEnabled(true);
}

void TMain::pmMainPopup() {
    const auto caption = [](const char* key, const char* defaultText) {
        return languageText(popupSection, QString::fromLatin1(key), QString::fromUtf8(defaultText));
    };
    pmMEventEditor->setText(caption("EventEditorText", "Esemény szerkesztő"));
    pmMEventView->setText(caption("EventViewText", "Esemény nézet"));
    pmMShowAnim->setText(caption("ShowAnimText", "Véletlen Plimbo"));
    pmMHideAnim->setText(caption("HideAnimText", "Animáció elrejtése"));
    pmMOptions->setText(caption("OptionsText", "Beállítások"));
    pmMAbout->setText(caption("AboutText", "Programról"));
    pmMNews->setText(caption("NewsText", "Vombrel hírek"));
    pMMUpdate->setText(caption("UpdateText", "Frissítések"));
    pmMExit->setText(caption("ExitText", "Kilépés"));
    updateMenuStates();
}

void TMain::updateMenuStates() {
    // The commands behind the other items join the menu as their windows
    // are built; until then only Exit is offered.
    for (QAction* item : {pmMEventEditor, pmMEventView, pmMShowAnim, pmMHideAnim, pmMOptions,
                          pmMAbout, pmMNews, pMMUpdate})
        item->setEnabled(false);
    // While the personal-data dialog asks, nothing else may start.
    pmMExit->setEnabled(!getName.isVisible());
}

void TMain::pmMExitClick() {
    pmMExit->setEnabled(false);
    const QString question = languageText(QStringLiteral("MAIN"), QStringLiteral("ExitQuest"),
                                          QStringLiteral("Biztos, hogy kilépsz a programból?"));
    const bool leave = askQuestion(question);
    pmMExit->setEnabled(true);
    if (leave)
        close();
}

void TMain::closeEvent(QCloseEvent* event) {
    ShutDownCore();
    event->accept();
    QCoreApplication::quit();
}

void TMain::CoreTeardown() {
    runShutdownSteps(teardown);
}
