/*
 * Talks to a CalDAV server through one HTTP session: finds the calendar collection to use, lists
 * its objects with their ETags, fetches their data, and writes or deletes them. discover runs the
 * lookup once, from the well-known address or the server root through the user's principal and
 * calendar home to the calendar that matches the account, and caches the result in collection.
 * list, fetch, write, hrefForUid and collectionId call discover first, and the helpers they use
 * read collection without checking it. Object hrefs come back as fully encoded absolute paths, so
 * server names and locally built names compare equal. HTTP answers that are not expected become
 * SyncError exceptions carrying a code, a message for the user and a detail text.
 */
#include "caldav/caldav_client.h"

#include "caldav/server_address.h"
#include "caldav/sync_error.h"

#include <algorithm>

namespace {

// propfind makes at most six requests for one address, the first plus up to five redirects, then
// gives up with no answer.
constexpr int redirectLimit = 5;
// Objects read with one calendar-multiget, and writes sent side by side.
constexpr size_t fetchBatch = 500;
constexpr size_t writeBatch = 64;

// 304 is not included: only statuses that send the request elsewhere count.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// RemoveUserInfo keeps a user name or password in the URL out of error details.
QString requestText(const HttpRequest& request) {
    return QString::fromLatin1(request.method) + u' ' + request.url.toString(QUrl::RemoveUserInfo);
}

// A collection URL needs its trailing slash so that relative hrefs resolve inside it: "x.ics"
// against "/cal/work" gives "/cal/x.ics", against "/cal/work/" gives "/cal/work/x.ics".
QString withSlash(QString path) {
    if (!path.endsWith(u'/'))
        path.append(u'/');
    return path;
}

// Throws the SyncError that an HTTP answer other than one of the expected
// statuses stands for: no connection, refused user name or password, the
// object changed meanwhile, or another refusal.
void requireStatus(const HttpReply& reply, const HttpRequest& request,
                   std::initializer_list<int> expected) {
    if (std::find(expected.begin(), expected.end(), reply.status) != expected.end())
        return;
    // Status 0 is taken as no HTTP answer at all; the session's error text becomes the detail.
    if (reply.status == 0)
        throw SyncError(QStringLiteral("NoConnection"),
                        QStringLiteral("Nem sikerült kapcsolódni a naptárkiszolgálóhoz!"),
                        reply.errorText);
    const QString detail =
        QStringLiteral("%1: HTTP %2").arg(requestText(request)).arg(reply.status);
    if (reply.status == 401 || reply.status == 403)
        throw SyncError(QStringLiteral("Refused"),
                        QStringLiteral("A naptárkiszolgáló nem fogadta el a felhasználónevet vagy "
                                       "a jelszót!"),
                        detail);
    // 412 answers a failed If-Match or If-None-Match condition, the kind write sends.
    if (reply.status == 412)
        throw SyncError(QStringLiteral("ChangedMeanwhile"),
                        QStringLiteral("Egy esemény megváltozott a kiszolgálón szinkronizálás "
                                       "közben; a következő szinkronizálás pótolja."),
                        detail);
    throw SyncError(QStringLiteral("ServerError"),
                    QStringLiteral("A naptárkiszolgáló hibát jelzett!"), detail);
}

} // namespace

CalDavClient::CalDavClient(CalDavAccount caldavAccount, int timeoutMs)
    : account(std::move(caldavAccount))
    , timeout(timeoutMs)
    , session(openHttpSession()) {
    // The Basic header is built once: for user "a" and password "b" it is "Basic YTpi". With no
    // user name it stays empty.
    if (!account.user.isEmpty())
        authorization = "Basic " + (account.user + u':' + account.password).toUtf8().toBase64();
}

HttpReply CalDavClient::send(const HttpRequest& request) {
    // Uses the same exchange path as a batch, with one request.
    return sendAll({request}).front();
}

std::vector<HttpReply> CalDavClient::sendAll(const std::vector<HttpRequest>& requests) {
    return session->exchange(requests, authorization, timeout);
}

QUrl CalDavClient::urlOfPath(const QString& path) const {
    // Needs collection set by discover; an absolute path replaces the collection's path, a
    // relative one is resolved under it.
    return collection->url.resolved(QUrl(path, QUrl::TolerantMode));
}

QString CalDavClient::normalHref(const QString& href) const {
    // Turns any href into a fully encoded absolute path, so "x.ics" and "/cal/work/x.ics" from the
    // server give the same key.
    return urlOfPath(href).path(QUrl::FullyEncoded);
}

// url is updated to the final address after redirects, so callers resolve relative hrefs in the
// answer against it. Nothing is returned for 404, 405 or 501, for a body that cannot be parsed, or
// after too many redirects; any other failure throws.
std::optional<DavMultistatus> CalDavClient::propfind(QUrl& url, int depth,
                                                     const QStringList& davProperties,
                                                     const QStringList& caldavProperties) {
    for (int hop = 0; hop <= redirectLimit; ++hop) {
        const HttpRequest request{"PROPFIND",
                                  url,
                                  propfindBody(davProperties, caldavProperties),
                                  {{"Depth", QByteArray::number(depth)},
                                   {"Content-Type", "application/xml; charset=utf-8"}}};
        const HttpReply reply = send(request);
        if (isRedirect(reply.status) && reply.location.isValid()) {
            // Each redirect target is checked before it is followed.
            requireSafeAddress(reply.location);
            url = reply.location;
            continue;
        }
        if (reply.status == 404 || reply.status == 405 || reply.status == 501)
            return std::nullopt;
        requireStatus(reply, request, {207});
        return parseMultistatus(reply.body);
    }
    return std::nullopt;
}

void CalDavClient::discover() {
    // Cached: once a collection is found, later calls send nothing.
    if (collection)
        return;
    const QUrl server = checkedServerAddress(account.server);
    const QStringList principalProperty{QStringLiteral("current-user-principal")};
    QUrl principalUrl;
    // The well-known address is tried first, then the server address itself; the first answer that
    // names a principal ends the search.
    for (QUrl start : {server.resolved(QUrl(QStringLiteral("/.well-known/caldav"))), server}) {
        const std::optional<DavMultistatus> answer = propfind(start, 0, principalProperty, {});
        if (!answer)
            continue;
        for (const DavResource& resource : answer->resources) {
            if (!resource.principal.isEmpty()) {
                principalUrl = start.resolved(QUrl(resource.principal, QUrl::TolerantMode));
                break;
            }
        }
        if (principalUrl.isValid())
            break;
    }
    // Without a principal, the server address itself is listed as the calendar home.
    QUrl homeUrl = principalUrl.isValid() ? principalUrl : server;
    if (principalUrl.isValid()) {
        if (const std::optional<DavMultistatus> answer =
                propfind(principalUrl, 0, {}, {QStringLiteral("calendar-home-set")})) {
            // If several resources name a home, the last one wins.
            for (const DavResource& resource : answer->resources)
                if (!resource.calendarHome.isEmpty())
                    homeUrl =
                        principalUrl.resolved(QUrl(resource.calendarHome, QUrl::TolerantMode));
        }
    }
    const QStringList calendarProperties{QStringLiteral("resourcetype"),
                                         QStringLiteral("displayname"),
                                         QStringLiteral("supported-report-set")};
    // Depth 1 lists the home's children; no answer leaves found empty and ends in the NoCollection
    // error below.
    std::optional<DavMultistatus> answer = propfind(homeUrl, 1, calendarProperties, {});
    std::vector<Calendar> found;
    for (const DavResource& resource : answer ? answer->resources : std::vector<DavResource>{}) {
        if (!resource.resourceTypes.contains(QStringLiteral("calendar")))
            continue;
        // syncReports records whether the server offers sync-collection, which list uses to choose
        // how it lists.
        found.push_back({homeUrl.resolved(QUrl(withSlash(resource.href), QUrl::TolerantMode)),
                         resource.displayName,
                         resource.reports.contains(QStringLiteral("sync-collection"))});
    }
    const QString wanted = account.collection.trimmed();
    const auto matches = [&](const Calendar& calendar) {
        // An empty setting accepts the first calendar found.
        if (wanted.isEmpty())
            return true;
        const QString path = calendar.url.path();
        // The last path segment: for "/dav/cal/work/", section(-2, -2) gives "work".
        const QString name = path.section(u'/', -2, -2);
        return name == wanted || withSlash(path) == withSlash(wanted) ||
               calendar.displayName.compare(wanted, Qt::CaseInsensitive) == 0;
    };
    // The first match in the server's order is the one used.
    const auto match = std::find_if(found.begin(), found.end(), matches);
    if (match == found.end()) {
        QStringList names;
        for (const Calendar& calendar : found)
            names.append(calendar.displayName.isEmpty() ? calendar.url.path()
                                                        : calendar.displayName);
        // The detail lists every calendar found, by display name or else by path, so the setting
        // can be corrected.
        throw SyncError(QStringLiteral("NoCollection"),
                        QStringLiteral("A naptárkiszolgálón nincs ilyen naptár!"),
                        wanted + QStringLiteral(": ") + names.join(QStringLiteral(", ")));
    }
    collection = *match;
}

QString CalDavClient::collectionId() {
    discover();
    // Identifies the chosen collection without credentials.
    return collection->url.toString(QUrl::RemoveUserInfo);
}

DavMultistatus CalDavClient::report(const QUrl& url, int depth, const QByteArray& body) {
    const HttpRequest request{
        "REPORT",
        url,
        body,
        {{"Depth", QByteArray::number(depth)}, {"Content-Type", "application/xml; charset=utf-8"}}};
    const HttpReply reply = send(request);
    requireStatus(reply, request, {207});
    // Unlike in propfind, an unreadable answer here is an error rather than a missing resource.
    std::optional<DavMultistatus> answer = parseMultistatus(reply.body);
    if (!answer)
        throw SyncError(QStringLiteral("BadAnswer"),
                        QStringLiteral("A naptárkiszolgáló válasza nem olvasható!"),
                        requestText(request));
    return std::move(*answer);
}

std::optional<RemoteListing> CalDavClient::syncCollection(const QString& syncToken) {
    // Needs collection set; an empty token asks for the full listing.
    const HttpRequest request{"REPORT",
                              collection->url,
                              syncCollectionBody(syncToken),
                              {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}}};
    const HttpReply reply = send(request);
    // A token the server no longer knows: the caller lists from scratch.
    if (!syncToken.isEmpty() && (reply.status == 403 || reply.status == 409))
        return std::nullopt;
    // With an empty token, 403 or 409 reach requireStatus and throw, so nothing is returned only
    // for a non-empty token; list relies on this when it dereferences its retry.
    requireStatus(reply, request, {207});
    const std::optional<DavMultistatus> answer = parseMultistatus(reply.body);
    if (!answer)
        throw SyncError(QStringLiteral("BadAnswer"),
                        QStringLiteral("A naptárkiszolgáló válasza nem olvasható!"),
                        requestText(request));
    RemoteListing listing;
    // Marks the listing as changes since the token rather than a complete list.
    listing.sinceToken = !syncToken.isEmpty();
    listing.syncToken = answer->syncToken;
    // The collection itself can appear among the responses and is skipped.
    const QString own = normalHref(collection->url.path(QUrl::FullyEncoded));
    for (const DavResource& resource : answer->resources) {
        const QString href = normalHref(resource.href);
        if (href == own)
            continue;
        // A 404 entry is a removal; any other entry without an ETag is ignored.
        if (resource.status == 404)
            listing.removed.push_back(href);
        else if (!resource.etag.isEmpty())
            listing.etags[href] = resource.etag;
    }
    return listing;
}

// Used for servers without sync-collection: a complete listing every time, with no token and no
// removals.
RemoteListing CalDavClient::calendarQuery() {
    RemoteListing listing;
    for (const DavResource& resource : report(collection->url, 1, calendarQueryBody()).resources)
        if (!resource.etag.isEmpty())
            listing.etags[normalHref(resource.href)] = resource.etag;
    return listing;
}

RemoteListing CalDavClient::list(const QString& syncToken) {
    discover();
    if (!collection->syncReports)
        return calendarQuery();
    if (std::optional<RemoteListing> changes = syncCollection(syncToken))
        return std::move(*changes);
    // A token the server rejected falls back to a full listing.
    return *syncCollection(QString());
}

std::vector<RemoteObject> CalDavClient::fetch(const std::vector<QString>& hrefs) {
    discover();
    std::vector<RemoteObject> objects;
    // Batches of 500: 1200 hrefs make three reports of 500, 500 and 200.
    for (size_t start = 0; start < hrefs.size(); start += fetchBatch) {
        const std::vector<QString> part(hrefs.begin() + qsizetype(start),
                                        hrefs.begin() +
                                            qsizetype(std::min(start + fetchBatch, hrefs.size())));
        // Objects without calendar data are dropped, so the result can be shorter than hrefs and
        // is matched by href, not by position.
        for (DavResource& resource :
             report(collection->url, 1, calendarMultigetBody(part)).resources)
            if (!resource.calendarData.isEmpty())
                objects.push_back({normalHref(resource.href), std::move(resource.etag),
                                   std::move(resource.calendarData)});
    }
    return objects;
}

std::vector<QString> CalDavClient::write(const std::vector<RemoteWrite>& writes) {
    discover();
    std::vector<QString> etags;
    std::optional<SyncError> failure;
    // Each batch of 64 goes out together; a failing reply does not stop later batches, and only
    // the first failure is thrown after all have been sent.
    for (size_t start = 0; start < writes.size(); start += writeBatch) {
        std::vector<HttpRequest> requests;
        for (size_t index = start; index < std::min(start + writeBatch, writes.size()); ++index) {
            const RemoteWrite& change = writes[index];
            HttpRequest request{change.remove ? QByteArray("DELETE") : QByteArray("PUT"),
                                urlOfPath(change.href),
                                change.data,
                                {}};
            if (!change.remove)
                request.headers.append(std::pair<QByteArray, QByteArray>(
                    "Content-Type", "text/calendar; charset=utf-8"));
            // A known ETag makes the write depend on the object being unchanged; a new object gets
            // If-None-Match: * so an existing one is not overwritten. A deletion without an ETag
            // is unconditional.
            if (!change.ifMatch.isEmpty())
                request.headers.append(
                    std::pair<QByteArray, QByteArray>("If-Match", change.ifMatch.toUtf8()));
            else if (!change.remove)
                request.headers.append(std::pair<QByteArray, QByteArray>("If-None-Match", "*"));
            requests.push_back(std::move(request));
        }
        const std::vector<HttpReply> replies = sendAll(requests);
        for (size_t index = 0; index < replies.size(); ++index) {
            // One entry per reply, pushed before the status check, so a failed write still takes
            // its place and the entries keep request order.
            etags.push_back(QString::fromUtf8(replies[index].etag));
            try {
                // A deletion of an object that has gone already has done its work.
                if (requests[index].method == "DELETE")
                    requireStatus(replies[index], requests[index], {200, 202, 204, 404});
                else
                    requireStatus(replies[index], requests[index], {200, 201, 204});
            } catch (const SyncError& error) {
                if (!failure)
                    failure = error;
            }
        }
    }
    if (failure)
        throw *failure;
    return etags;
}

QString CalDavClient::hrefForUid(const QString& uid) {
    discover();
    // The UID is percent-encoded under the collection's path, e.g. "a b" becomes "a%20b.ics".
    return normalHref(collection->url.path(QUrl::FullyEncoded) +
                      QString::fromLatin1(QUrl::toPercentEncoding(uid)) + QStringLiteral(".ics"));
}
