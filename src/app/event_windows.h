#pragma once

#include <QObject>

#include <memory>

class Clock;
class MascotRuntime;
class Protection;
class TEvent;
class TEventEditor;
class TDBExport;
class TEventView;
class TGetDate;
class TMain;
class UserAccount;

// The windows in which the user sees and manages events: the event editor,
// the event dialog and the date picker they share, the event view, and the
// export dialog with the editor's import. Joined to the running program's
// event table and to the tray menu's event-editor and event-view entries;
// lives as long as the main window. The windows are made when the user
// first opens one of them.
class EventWindows : public QObject {
    Q_OBJECT
public:
    EventWindows(TMain& window, MascotRuntime& runtime, Protection& protection,
                 const UserAccount& account, const Clock& clock);
    ~EventWindows() override;

    // The tray menu's event-editor entry: behind the password when viewing
    // events is protected.
    void pmMEventEditorClick();
    // The tray menu's event-view entry, behind the same password.
    void pmMEventViewClick();
    // The editor's Export and Import, behind the password for editing events.
    void bbExportClick();
    void bbImportClick();

private:
    struct Windows;
    // The windows, made on the first call.
    Windows& windows();

    TMain& window;
    MascotRuntime& runtime;
    Protection& protection;
    const UserAccount& account;
    const Clock& clock;
    std::unique_ptr<Windows> made;
};
