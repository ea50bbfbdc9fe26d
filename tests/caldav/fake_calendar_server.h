/*
 * Keeps a calendar collection in memory so the sync tests can run without a network. The objects
 * map holds each href's ETag and raw bytes. list reports only ETags, fetch returns the bytes for
 * the hrefs asked, and write applies creates, replacements and removals under an If-Match check.
 * putEvent stands in for another client editing the same collection. titles decodes every stored
 * object so a test can compare the server's contents with the local table. One version counter
 * feeds both write and putEvent, so no two stored versions share an ETag.
 */
#pragma once

#include "caldav/calendar_server.h"
#include "caldav/sync_error.h"
#include "ical/ical_mapping.h"
#include "store/title_display.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

// A collection in memory. Every write gives the object a new ETag; failAfter
// makes the writes after that many fail, as a server that goes away (0: the
// listing too); delay makes each listing take that long, as a slow network.
// Calendar objects are written and read in zone, at now.
class FakeServer : public CalendarServer {
public:
    FakeServer(QTimeZone timeZone, QDateTime moment)
        : zone(std::move(timeZone))
        , now(std::move(moment)) {}

    // One stored calendar object: the ETag handed out when it was last written, and the encoded
    // bytes as written.
    struct Stored {
        QString etag;
        QByteArray data;
    };
    std::map<QString, Stored> objects;
    // Negative disables the failure; writesSeen keeps counting across calls, so a test resets it
    // before arming this.
    int failAfter = -1;
    int writesSeen = 0;
    std::chrono::milliseconds delay{0};

    QString collectionId() override { return QStringLiteral("https://cal.example/u/events/"); }
    RemoteListing list(const QString&) override {
        std::this_thread::sleep_for(delay);
        if (failAfter == 0)
            throw SyncError(QStringLiteral("NoConnection"), QStringLiteral("gone"));
        RemoteListing listing;
        for (const auto& [href, object] : objects)
            listing.etags[href] = object.etag;
        return listing;
    }
    // Hrefs not in the map are skipped without error, so the result can be shorter than the
    // request and holds only what is still stored.
    std::vector<RemoteObject> fetch(const std::vector<QString>& hrefs) override {
        std::vector<RemoteObject> found;
        for (const QString& href : hrefs)
            if (const auto object = objects.find(href); object != objects.end())
                found.push_back({href, object->second.etag, object->second.data});
        return found;
    }
    std::vector<QString> write(const std::vector<RemoteWrite>& writes) override {
        std::vector<QString> etags;
        for (const RemoteWrite& change : writes) {
            // The check comes before the increment. With failAfter 2, the first two writes are
            // applied and stay applied, and the third throws, leaving the collection half-updated.
            if (failAfter >= 0 && writesSeen >= failAfter)
                throw SyncError(QStringLiteral("NoConnection"), QStringLiteral("gone"));
            ++writesSeen;
            const auto object = objects.find(change.href);
            const QString current = object != objects.end() ? object->second.etag : QString();
            // Each write must name the ETag it last saw, or an empty one for a new href. The
            // single exception is removing an href that is already gone, which passes with any
            // ifMatch and yields an empty ETag.
            if (current != change.ifMatch && !(change.remove && object == objects.end()))
                throw SyncError(QStringLiteral("ChangedMeanwhile"), QStringLiteral("412"));
            if (change.remove) {
                objects.erase(change.href);
                etags.emplace_back();
            } else {
                etags.push_back(put(change.href, change.data));
            }
        }
        return etags;
    }
    QString hrefForUid(const QString& uid) override { return "/u/events/" + uid + ".ics"; }

    QString put(const QString& href, const QByteArray& data) {
        // Pre-increment makes the first ETag "1" in quotes, the next "2", and so on; storing the
        // same bytes again still changes the ETag.
        const QString etag = QStringLiteral("\"%1\"").arg(++version);
        objects[href] = {etag, data};
        return etag;
    }
    // What another client does: adds or replaces the event under its UID.
    QString putEvent(const CalendarEvent& event) {
        return put(hrefForUid(event.uid), calendarObject(event, zone, now));
    }
    // Every event of every object counts, so one object with two events adds two titles; sorting
    // makes the list order-independent for comparisons.
    std::vector<QString> titles() const {
        std::vector<QString> result;
        for (const auto& [href, object] : objects)
            for (const CalendarEvent& event : readCalendar(object.data, now, zone).events)
                result.push_back(titleForEditing(event.record.title));
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    QTimeZone zone;
    QDateTime now;
    int version = 0;
};
