#include "app/event_windows.h"

#include "app/main_window.h"
#include "app/mascot_runtime.h"
#include "app/program_paths.h"
#include "app/protection.h"
#include "app/shutdown.h"
#include "browse/calendar_file.h"
#include "browse/database_import.h"
#include "browse/date_picker.h"
#include "browse/event_dialog.h"
#include "browse/event_editor.h"
#include "browse/event_view.h"
#include "browse/export_dialog.h"
#include "browse/import_file_dialog.h"
#include "platform/platform_services.h"
#include "settings/settings_file.h"
#include "settings/user_name.h"

namespace {

// A command whose window is showing already brings it to the front;
// otherwise the window is shown modally.
void showModal(QDialog& dialog) {
    if (dialog.isVisible()) {
        dialog.raise();
        dialog.activateWindow();
        return;
    }
    dialog.exec();
}

} // namespace

EventWindows::EventWindows(TMain& mainWindow, MascotRuntime& mascotRuntime, Protection& lock,
                           const UserAccount& account, const Clock& programClock)
    : QObject(&mainWindow)
    , window(mainWindow)
    , runtime(mascotRuntime)
    , protection(lock)
    , clock(programClock)
    , datePicker(new TGetDate(clock, currentProgramFolder()))
    , eventDialog(new TEvent(
          runtime.eventTable(), clock, *datePicker,
          TEvent::Hooks{
              .pauseTimer = [this] { return window.pauseEventTimer(); },
              .resumeTimer = [this](bool wasRunning) { window.resumeEventTimer(wasRunning); },
              .shutDownAndExit = [] { EndProgramAfterFatalError(); },
          }))
    , eventEditor(new TEventEditor(
          runtime.eventTable(), clock, *eventDialog, *datePicker,
          TEventEditor::Hooks{
              .userName = [this] { return runtime.userName(); },
              .editingAllowed =
                  [this] { return protection.granted(ProtectedFunction::EditEvents); },
          }))
    , eventView(new TEventView(runtime.eventTable(), clock,
                               [&mascotRuntime] { return mascotRuntime.userName(); }))
    , exportDialog(
          new TDBExport(runtime.eventTable(), [&account] { return ResolveUserName(account); })) {
    runtime.setEventsChangedHook([this] {
        if (eventEditor->isVisible())
            eventEditor->FillEventsList();
        if (eventView->isVisible()) {
            eventView->FillViewList();
            eventView->MarkEventDays();
        }
    });
    eventView->setEditorOpener(eventEditorOpener(*eventEditor, *eventView));
    eventEditor->setExportHandler([this] { bbExportClick(); });
    eventEditor->setImportHandler([this] { bbImportClick(); });
    exportDialog->setCalendarExport([this](const QString& fileName) {
        exportCalendarFile(runtime.eventTable(), fileName, clock);
    });
    window.trayHooks().openEventEditor = [this] { pmMEventEditorClick(); };
    window.trayHooks().openEventView = [this] { pmMEventViewClick(); };
}

EventWindows::~EventWindows() {
    delete exportDialog;
    delete eventView;
    delete eventEditor;
    delete eventDialog;
    delete datePicker;
}

void EventWindows::pmMEventEditorClick() {
    if (protection.isAsking())
        return;
    if (!eventEditor->isVisible() && !protection.granted(ProtectedFunction::ViewEvents))
        return;
    showModal(*eventEditor);
}

void EventWindows::pmMEventViewClick() {
    if (protection.isAsking())
        return;
    if (!eventView->isVisible() && !protection.granted(ProtectedFunction::ViewEvents))
        return;
    showModal(*eventView);
}

void EventWindows::bbExportClick() {
    if (!exportDialog->isVisible() && !protection.granted(ProtectedFunction::EditEvents))
        return;
    showModal(*exportDialog);
}

void EventWindows::bbImportClick() {
    importFromEditor(
        runtime.eventTable(), SettingsFile(runtime.settingsPath()),
        ImportSteps{
            .mayEdit = [this] { return protection.granted(ProtectedFunction::EditEvents); },
            .chooseFile =
                [this](const QString& startPath) {
                    return chooseImportFile(eventEditor, startPath);
                },
            .pauseTimer = [this] { return window.pauseEventTimer(); },
            .resumeTimer = [this](bool wasRunning) { window.resumeEventTimer(wasRunning); },
            .runMaintenance = [this] { runtime.runMaintenance(); },
            .refreshWindows =
                [this] {
                    eventEditor->RefreshFilterLists();
                    if (eventView->isVisible())
                        eventView->FormShow();
                },
            .clock = &clock,
        });
}
