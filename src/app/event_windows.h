#pragma once

#include <QObject>

class Clock;
class MascotRuntime;
class Protection;
class TEvent;
class TEventEditor;
class TGetDate;
class TMain;

// The windows in which the user manages events: the event editor, the event
// dialog and the date picker they share. Joined to the running program's
// event table and to the tray menu's event-editor entry; lives as long as
// the main window.
class EventWindows : public QObject {
    Q_OBJECT
public:
    EventWindows(TMain& window, MascotRuntime& runtime, Protection& protection, const Clock& clock);
    ~EventWindows() override;

    TEventEditor& editor() { return *eventEditor; }

    // The tray menu's event-editor entry: behind the password when viewing
    // events is protected.
    void pmMEventEditorClick();

private:
    TMain& window;
    Protection& protection;
    TGetDate* datePicker;
    TEvent* eventDialog;
    TEventEditor* eventEditor;
};
