#pragma once

#include "caldav/calendar_server.h"
#include "caldav/dav_multistatus.h"
#include "caldav/http_exchange.h"

#include <QUrl>

#include <memory>
#include <optional>

// Where to sync and as whom.
struct CalDavAccount {
    QString server; // the address the user typed
    QString user;
    QString password;
    QString collection; // a calendar's name, display name or path; empty: the first calendar
};

// A CalDAV collection over HTTP(S). On first use it finds the collection
// from the server address: /.well-known/caldav or the address itself gives
// the user's principal, the principal its calendar home, the home its
// calendars. It lists with sync-collection when the collection offers it,
// else with calendar-query, and reads objects with calendar-multiget.
// Blocks while it waits for the server; use it in one thread.
class CalDavClient : public CalendarServer {
public:
    explicit CalDavClient(CalDavAccount account, int timeoutMs = 30000);

    QString collectionId() override;
    RemoteListing list(const QString& syncToken) override;
    std::vector<RemoteObject> fetch(const std::vector<QString>& hrefs) override;
    std::vector<QString> write(const std::vector<RemoteWrite>& writes) override;
    QString hrefForUid(const QString& uid) override;

private:
    struct Calendar {
        QUrl url;
        QString displayName;
        bool syncReports = false;
    };

    void discover();
    HttpReply send(const HttpRequest& request);
    std::vector<HttpReply> sendAll(const std::vector<HttpRequest>& requests);
    // PROPFIND, following redirects; nullopt when the answer is no multi-status.
    std::optional<DavMultistatus> propfind(QUrl& url, int depth, const QStringList& davProperties,
                                           const QStringList& caldavProperties);
    DavMultistatus report(const QUrl& url, int depth, const QByteArray& body);
    std::optional<RemoteListing> syncCollection(const QString& syncToken);
    RemoteListing calendarQuery();
    QUrl urlOfPath(const QString& path) const;
    QString normalHref(const QString& href) const;

    CalDavAccount account;
    int timeout;
    QByteArray authorization;
    std::unique_ptr<HttpSession> session;
    std::optional<Calendar> collection;
};
