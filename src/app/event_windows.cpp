#include "app/event_windows.h"

#include "app/main_window.h"
#include "app/mascot_runtime.h"
#include "app/program_paths.h"
#include "app/protection.h"
#include "app/shutdown.h"
#include "browse/date_picker.h"
#include "browse/event_dialog.h"
#include "browse/event_editor.h"

EventWindows::EventWindows(TMain& mainWindow, MascotRuntime& runtime, Protection& lock,
                           const Clock& clock)
    : QObject(&mainWindow)
    , window(mainWindow)
    , protection(lock)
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
              .userName = [&runtime] { return runtime.userName(); },
              .editingAllowed =
                  [this] { return protection.granted(ProtectedFunction::EditEvents); },
          })) {
    runtime.setEventsChangedHook([this] {
        if (eventEditor->isVisible())
            eventEditor->FillEventsList();
    });
    window.trayHooks().openEventEditor = [this] { pmMEventEditorClick(); };
}

EventWindows::~EventWindows() {
    delete eventEditor;
    delete eventDialog;
    delete datePicker;
}

void EventWindows::pmMEventEditorClick() {
    if (protection.isAsking())
        return;
    if (!eventEditor->isVisible() && !protection.granted(ProtectedFunction::ViewEvents))
        return;
    if (eventEditor->isVisible()) {
        eventEditor->raise();
        eventEditor->activateWindow();
        return;
    }
    eventEditor->exec();
}
