/*
 * Runs calendar syncs on a timer and on demand, keeping the database steps on this object's thread
 * and the server and secret-store work on a QThread. syncNow reads the settings, takes a snapshot
 * of the event table and copies the session password. The worker then resolves a password, builds
 * the server through the factory and exchanges the snapshot, writing only into a shared Result.
 * When the thread finishes, a handler on this object's thread either asks for a password or passes
 * the Result to workerDone, which stores the outcome or shows the failure. Only one worker runs at
 * a time, because worker stays non-null until that handler clears it.
 */
#include "app/calendar_sync_runner.h"

#include "caldav/sync_error.h"
#include "platform/secret_store.h"
#include "settings/calendar_sync_settings.h"
#include "settings/language_file.h"
#include "settings/settings_file.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QThread>
#include <QTimeZone>

#include <utility>

// What the worker hands back: an outcome to store, a failure, or the need
// for a password.
struct CalendarSyncRunner::Result {
    std::optional<SyncOutcome> outcome;
    std::optional<SyncError> failure;
    bool needsPassword = false;
};

namespace {

// The tray title shared by every sync failure, taken from the language file's sync section, with
// the Hungarian text as the fallback.
QString failureTitle() {
    return languageText(syncTextSection(), QStringLiteral("Failed"),
                        QStringLiteral("A naptár szinkronizálása nem sikerült"));
}

} // namespace

CalendarSyncRunner::CalendarSyncRunner(EventTable& eventTable, ShowFailure failureShower,
                                       ServerFactory serverFactory, QObject* parent)
    : QObject(parent)
    , table(eventTable)
    , showFailure(std::move(failureShower))
    , makeServer(std::move(serverFactory)) {
    // Every tick of the schedule calls syncNow, which does nothing while a worker from an earlier
    // tick is still running.
    connect(&schedule, &QTimer::timeout, this, &CalendarSyncRunner::syncNow);
}

// Taking the thread out of the object tree keeps a QThread that is still running from being
// deleted together with this object.
CalendarSyncRunner::~CalendarSyncRunner() {
    // A worker still waiting for the server is left to end by itself: it
    // holds nothing of this object.
    if (worker != nullptr && !worker->wait(3000))
        worker->setParent(nullptr);
}

// The settings path has to be set before syncNow reads it. The timer starts first, so this sync
// runs at once and the next one runs an interval later.
void CalendarSyncRunner::start(const QString& settingsFile) {
    settingsPath = settingsFile;
    schedule.start(interval);
    syncNow();
}

// This also clears an earlier refusal, so a password missing later on may be asked for again.
void CalendarSyncRunner::takePassword(const QString& password) {
    sessionPassword = password;
    storeSessionPassword = true;
    passwordRefused = false;
}

void CalendarSyncRunner::syncNow() {
    // A running worker, an inactive table or a read-only table skips this sync; the schedule tries
    // again on its next tick.
    if (worker != nullptr || !table.isActive() || table.isReadOnly())
        return;
    // The settings are read again on every call, so a server changed in the options is used from
    // the next sync on.
    const CalendarSyncSettings settings = readCalendarSyncSettings(SettingsFile(settingsPath));
    if (!settings.isConfigured())
        return;
    // The worker and the finished handler each hold a copy of this pointer. The worker writes the
    // Result, and the handler reads it only after the thread has ended.
    auto result = std::make_shared<Result>();
    SyncSnapshot snapshot;
    // The snapshot is taken here, before any thread starts, so the worker never touches the table.
    // A database error ends this sync with a tray message and no worker.
    try {
        snapshot = takeSyncSnapshot(table);
    } catch (const DatabaseError& error) {
        showFailure(failureTitle(), QString::fromUtf8(error.what()));
        return;
    }
    const std::optional<QString> known = sessionPassword;
    // The exchange clears the flag, so the session password is written to the secret store by one
    // worker only.
    const bool storeKnown = std::exchange(storeSessionPassword, false);
    const QString mark = conflictMark();
    const QDateTime now = QDateTime::currentDateTime();
    // Everything is captured by copy, so the worker reads no member of this object.
    worker = QThread::create([=, makeServer = makeServer, snapshot = std::move(snapshot)] {
        try {
            std::optional<QString> password = known;
            // No user means an empty password. Otherwise the session password is used, or the
            // secret store is asked when there is none. A session password marked for storing is
            // written to the store before it is used.
            if (settings.user.isEmpty())
                password = QString();
            else if (!password)
                password = SecretStore::lookup(settings.server, settings.user);
            else if (storeKnown)
                SecretStore::store(settings.server, settings.user, *password);
            // With no password, the worker ends without contacting the server, and the finished
            // handler opens the password dialog.
            if (!password) {
                result->needsPassword = true;
                return;
            }
            const std::shared_ptr<CalendarServer> server =
                makeServer({settings.server, settings.user, *password, settings.collection});
            result->outcome =
                exchangeWithServer(snapshot, *server, now, QTimeZone::systemTimeZone(), mark);
        } catch (const SyncError& error) {
            result->failure = error;
        } catch (const std::exception& error) {
            result->failure = SyncError(QStringLiteral("ServerError"),
                                        QStringLiteral("A naptárkiszolgáló hibát jelzett!"),
                                        QString::fromUtf8(error.what()));
        }
    });
    worker->setParent(this);
    // The handler runs on this object's thread. Clearing worker is what lets the next syncNow
    // start, and deleteLater is used because the signal comes from the thread object itself.
    connect(worker, &QThread::finished, this, [this, result, settings] {
        worker->deleteLater();
        worker = nullptr;
        if (result->needsPassword)
            askPassword(settings.server, settings.user);
        else
            workerDone(result);
    });
    worker->start(QThread::LowPriority);
}

void CalendarSyncRunner::workerDone(const std::shared_ptr<Result>& result) {
    // Forgetting the session password on "Refused" makes the next sync look in the secret store
    // again or ask the user.
    if (result->failure) {
        // A refused password is asked again in this session.
        if (result->failure->key() == QLatin1StringView("Refused"))
            sessionPassword.reset();
        showFailure(failureTitle(), result->failure->message());
    } else if (result->outcome) {
        try {
            // A false answer means the events changed under the sync, so another sync is scheduled
            // after retryInterval (one minute), apart from the 15-minute schedule.
            if (!applySyncOutcome(table, *result->outcome))
                QTimer::singleShot(retryInterval, this, &CalendarSyncRunner::syncNow);
        } catch (const DatabaseError& error) {
            showFailure(failureTitle(),
                        languageText(syncTextSection(), QStringLiteral("DatabaseFailed"),
                                     QStringLiteral("A szinkronizálás eredményét nem sikerült "
                                                    "az adatbázisba írni!")) +
                            QStringLiteral(" (") + QString::fromUtf8(error.what()) + u')');
        }
    }
    // Emitted in every case, including when the Result holds neither a failure nor an outcome.
    emit finished();
}

void CalendarSyncRunner::askPassword(const QString& server, const QString& user) {
    // Only one password dialog is open at a time, and none after the user cancelled one in this
    // session; in those cases the sync just ends.
    if (passwordRefused || passwordDialog != nullptr) {
        emit finished();
        return;
    }
    // The dialog has no parent. WA_DeleteOnClose deletes it when it closes, and its destroyed
    // signal clears passwordDialog so that a later ask can open a new one.
    auto* dialog = new QInputDialog();
    passwordDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("CalendarPassword"));
    dialog->setWindowTitle(server);
    dialog->setLabelText(languageText(syncTextSection(), QStringLiteral("PasswordPrompt"),
                                      QStringLiteral("Jelszó a naptárkiszolgálóhoz ($USER):"))
                             .replace(QLatin1StringView("$USER"), user));
    dialog->setTextEchoMode(QLineEdit::Password);
    // Accepting keeps the typed password for the session, marks it for the secret store and starts
    // a sync at once.
    connect(dialog, &QInputDialog::textValueSelected, this, [this](const QString& password) {
        sessionPassword = password;
        storeSessionPassword = true;
        syncNow();
    });
    // Only takePassword clears this flag again.
    connect(dialog, &QDialog::rejected, this, [this] { passwordRefused = true; });
    connect(dialog, &QObject::destroyed, this, [this] { passwordDialog = nullptr; });
    dialog->show();
    // Emitted as soon as the dialog shows, without waiting for an answer; a sync started from the
    // dialog emits its own finished.
    emit finished();
}
