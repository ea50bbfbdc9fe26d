#pragma once

#include "caldav/caldav_client.h"
#include "caldav/calendar_sync.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class QWidget;

// The running program's sync with the calendar server of the settings: at
// start and every 15 minutes while a server is set. The snapshot and the
// storing of the outcome are short steps with the database here; the talk
// with the server (and with the secret store) runs in a thread of its own,
// so a tick of the engine never waits for the network. A failure is shown
// as a tray message; the next sync picks up.
class CalendarSyncRunner : public QObject {
    Q_OBJECT
public:
    using ShowFailure = std::function<void(const QString& title, const QString& text)>;
    // Makes the server a sync talks to, in the sync's thread; the program's
    // is a CalDavClient.
    using ServerFactory = std::function<std::shared_ptr<CalendarServer>(const CalDavAccount&)>;

    CalendarSyncRunner(EventTable& table, ShowFailure showFailure, ServerFactory makeServer,
                       QObject* parent = nullptr);
    ~CalendarSyncRunner() override;

    // Starts the schedule with a sync now; call it once the database is
    // open. The server is read from the settings file before each sync.
    void start(const QString& settingsFile);
    // A sync now, unless one is running or no server is set.
    void syncNow();
    bool isRunning() const { return worker != nullptr; }
    // A password typed in the options: used from now on in this session and
    // put into the secret store by the next sync.
    void takePassword(const QString& password);

    inline static constexpr int interval = 15 * 60 * 1000;
    // After the events changed under a sync, it is run again this soon.
    inline static constexpr int retryInterval = 60 * 1000;

signals:
    // A sync ended (stored, failed or to be run again).
    void finished();

private:
    struct Result;
    void workerDone(const std::shared_ptr<Result>& result);
    void askPassword(const QString& server, const QString& user);

    EventTable& table;
    QString settingsPath;
    ShowFailure showFailure;
    ServerFactory makeServer;
    QTimer schedule;
    QThread* worker = nullptr;
    // The password asked for this session, and whether it should also go to
    // the secret store; a refusal to give one is not asked again.
    std::optional<QString> sessionPassword;
    bool storeSessionPassword = false;
    bool passwordRefused = false;
    QWidget* passwordDialog = nullptr;
};
