#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One resource of a WebDAV multi-status answer, with the properties the
// client asks for. Only properties reported with a 2xx status are filled.
struct DavResource {
    QString href;   // as the server wrote it
    int status = 0; // the resource's own status (a removed member in a sync report), 0 when none
    QString etag;
    QByteArray calendarData;
    QString displayName;
    QStringList resourceTypes; // local names of the resource type's elements
    QString principal;         // current-user-principal
    QString calendarHome;      // calendar-home-set
    QStringList reports;       // local names of the supported reports
};

struct DavMultistatus {
    std::vector<DavResource> resources;
    QString syncToken;
};

// Reads a 207 Multi-Status body; nullopt when it is not well-formed XML with
// a DAV: multistatus root.
std::optional<DavMultistatus> parseMultistatus(const QByteArray& body);

// The number in a status line such as "HTTP/1.1 404 Not Found"; 0 when none.
int statusCode(const QString& statusLine);

// Request bodies.
QByteArray propfindBody(const QStringList& davProperties, const QStringList& caldavProperties);
QByteArray calendarQueryBody();
QByteArray syncCollectionBody(const QString& syncToken);
QByteArray calendarMultigetBody(const std::vector<QString>& hrefs);
