#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

// The objects of a calendar collection as a listing gives them. Hrefs are
// paths on the server in one normal form, so that they compare equal.
struct RemoteListing {
    std::map<QString, QString> etags; // href -> ETag
    std::vector<QString> removed;     // only with sinceToken
    // True when etags and removed hold only the changes since the token the
    // listing was asked with; false when etags holds every object.
    bool sinceToken = false;
    QString syncToken; // to ask with next time; empty when the server keeps none
};

struct RemoteObject {
    QString href;
    QString etag;
    QByteArray data;
};

// A write to the collection: a deletion, or a PUT of data that replaces the
// object with ETag ifMatch, or creates it when ifMatch is empty.
struct RemoteWrite {
    QString href;
    QByteArray data;
    QString ifMatch;
    bool remove = false;
};

// The calendar collection a sync talks to. Every failure throws SyncError.
class CalendarServer {
public:
    virtual ~CalendarServer() = default;
    // Names the collection, so that a sync state kept for another one is not used.
    virtual QString collectionId() = 0;
    // The objects and their ETags; given the token of an earlier listing, a
    // server that keeps tokens may answer only what changed since then.
    virtual RemoteListing list(const QString& syncToken) = 0;
    // The objects at hrefs; one that has gone meanwhile is left out.
    virtual std::vector<RemoteObject> fetch(const std::vector<QString>& hrefs) = 0;
    // Performs every write and gives the new ETag of each (empty for a
    // deletion or when the server sends none). Throws when any write failed,
    // after the others have been made.
    virtual std::vector<QString> write(const std::vector<RemoteWrite>& writes) = 0;
    // Where a new object with this UID goes.
    virtual QString hrefForUid(const QString& uid) = 0;
};
