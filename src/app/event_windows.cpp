/*
 * Owns the event windows and builds all of them together on first use, wiring them to each other
 * and to the runtime, the protection and the main window through hooks. Tray commands and the
 * editor's export and import buttons check Protection before showing a window modally, and a
 * window that is already showing is only raised. The runtime's events-changed hook refreshes
 * whichever of the editor and the view is visible.
 */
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

// Declared in the order they are made: each is destroyed before those it
// refers to.
struct EventWindows::Windows {
    // Members are destroyed in reverse order, so exportDialog goes first and datePicker, which the
    // event dialog and the editor hold, goes last.
    std::unique_ptr<TGetDate> datePicker;
    std::unique_ptr<TEvent> eventDialog;
    std::unique_ptr<TEventEditor> eventEditor;
    std::unique_ptr<TEventView> eventView;
    std::unique_ptr<TDBExport> exportDialog;
};

// Parented to the main window, so it is deleted along with it.
EventWindows::EventWindows(TMain& mainWindow, MascotRuntime& mascotRuntime, Protection& lock,
                           const UserAccount& userAccount, const Clock& programClock)
    : QObject(&mainWindow)
    , window(mainWindow)
    , runtime(mascotRuntime)
    , protection(lock)
    , account(userAccount)
    , clock(programClock) {
    runtime.setEventsChangedHook([this] {
        // Before any window exists, a change to the events builds nothing and refreshes nothing.
        if (!made)
            return;
        if (made->eventEditor->isVisible())
            made->eventEditor->FillEventsList();
        if (made->eventView->isVisible()) {
            made->eventView->FillViewList();
            made->eventView->MarkEventDays();
        }
    });
    window.trayHooks().openEventEditor = [this] { pmMEventEditorClick(); };
    window.trayHooks().openEventView = [this] { pmMEventViewClick(); };
}

EventWindows::~EventWindows() = default;

EventWindows::Windows& EventWindows::windows() {
    // Built once and then returned on every later call. The order matters: the event dialog takes
    // the date picker, the editor takes the dialog and the picker, and the view's opener takes the
    // editor and the view.
    if (made)
        return *made;
    auto built = std::make_unique<Windows>();
    built->datePicker = std::make_unique<TGetDate>(clock, currentProgramFolder());
    built->eventDialog = std::make_unique<TEvent>(
        runtime.eventTable(), clock, *built->datePicker,
        TEvent::Hooks{
            .pauseTimer = [this] { return window.pauseEventTimer(); },
            .resumeTimer = [this](bool wasRunning) { window.resumeEventTimer(wasRunning); },
            .shutDownAndExit = [] { EndProgramAfterFatalError(); },
        });
    built->eventEditor = std::make_unique<TEventEditor>(
        runtime.eventTable(), clock, *built->eventDialog, *built->datePicker,
        TEventEditor::Hooks{
            .userName = [this] { return runtime.userName(); },
            .editingAllowed = [this] { return protection.granted(ProtectedFunction::EditEvents); },
        });
    built->eventView = std::make_unique<TEventView>(runtime.eventTable(), clock,
                                                    [this] { return runtime.userName(); });
    built->exportDialog = std::make_unique<TDBExport>(runtime.eventTable(),
                                                      [this] { return ResolveUserName(account); });
    built->eventView->setEditorOpener(eventEditorOpener(*built->eventEditor, *built->eventView));
    built->eventEditor->setExportHandler([this] { bbExportClick(); });
    built->eventEditor->setImportHandler([this] { bbImportClick(); });
    built->exportDialog->setCalendarExport([this](const QString& fileName) {
        exportCalendarFile(runtime.eventTable(), fileName, clock);
    });
    // Set only after all five windows and their wiring are complete, so a constructor that throws
    // leaves nothing half-built, and the next call tries again.
    made = std::move(built);
    return *made;
}

void EventWindows::pmMEventEditorClick() {
    // Tray commands are ignored while Protection is waiting for a password.
    if (protection.isAsking())
        return;
    TEventEditor& editor = *windows().eventEditor;
    // A window that is already showing is raised without asking for permission again. Opening the
    // editor needs only ViewEvents, and editing is checked separately through the editingAllowed
    // hook.
    if (!editor.isVisible() && !protection.granted(ProtectedFunction::ViewEvents))
        return;
    showModal(editor);
}

void EventWindows::pmMEventViewClick() {
    if (protection.isAsking())
        return;
    TEventView& view = *windows().eventView;
    if (!view.isVisible() && !protection.granted(ProtectedFunction::ViewEvents))
        return;
    showModal(view);
}

void EventWindows::bbExportClick() {
    TDBExport& dialog = *windows().exportDialog;
    // Exporting needs EditEvents, unlike opening the editor or the view.
    if (!dialog.isVisible() && !protection.granted(ProtectedFunction::EditEvents))
        return;
    showModal(dialog);
}

void EventWindows::bbImportClick() {
    // importFromEditor does the import. These steps give it the permission check, a file chooser
    // parented to the editor, the timer pause and resume, maintenance, and the refresh afterwards.
    importFromEditor(
        runtime.eventTable(), SettingsFile(runtime.settingsPath()),
        ImportSteps{
            .mayEdit = [this] { return protection.granted(ProtectedFunction::EditEvents); },
            .chooseFile =
                [this](const QString& startPath) {
                    return chooseImportFile(windows().eventEditor.get(), startPath);
                },
            .pauseTimer = [this] { return window.pauseEventTimer(); },
            .resumeTimer = [this](bool wasRunning) { window.resumeEventTimer(wasRunning); },
            .runMaintenance = [this] { runtime.runMaintenance(); },
            .refreshWindows =
                [this] {
                    // The editor's filter lists are always rebuilt, but the view is refreshed only
                    // while it is showing.
                    windows().eventEditor->RefreshFilterLists();
                    if (windows().eventView->isVisible())
                        windows().eventView->FormShow();
                },
            .clock = &clock,
        });
}
