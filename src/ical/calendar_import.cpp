/*
 * Imports iCalendar text into the event table and lists the table's events for export. Import
 * parses with readCalendar, then sorts each event into a change (a UID the table already holds) or
 * an addition. It applies both in a single applyChanges call, whose callback stores the UIDs of
 * the added rows.
 */
#include "ical/calendar_import.h"

#include "ical/ical_mapping.h"
#include "store/event_table.h"
#include "store/event_uids.h"

#include <QSet>

CalendarImportReport importCalendar(EventTable& table, const QByteArray& text, const QDateTime& now,
                                    const QTimeZone& zone) {
    const CalendarReading reading = readCalendar(text, now, zone);
    CalendarImportReport report;
    report.takenAsOneOff = reading.takenAsOneOff;
    report.refused = reading.refused;

    EventTable::ChangeSet changes;
    std::vector<QString> addedUids;
    QSet<QString> seen;
    for (const CalendarEvent& event : reading.events) {
        // An empty UID, or one already seen earlier in this text, gets a new UID. For example,
        // with two events carrying UID A, the first keeps A and the second gets a fresh UID, so it
        // is added.
        const bool fresh = event.uid.isEmpty() || seen.contains(event.uid);
        const QString uid = fresh ? newUid() : event.uid;
        seen.insert(uid);
        // Fresh UIDs are never looked up, because no stored event can hold them.
        const std::optional<qint64> held = fresh ? std::nullopt : eventIdByUid(table, uid);
        if (held) {
            EventRecord record = event.record;
            record.id = *held;
            changes.changed.push_back(record);
        } else {
            changes.added.push_back(event.record);
            addedUids.push_back(uid);
        }
    }
    table.applyChanges(changes,
                       [&addedUids](SqliteDatabase& database, const std::vector<qint64>& ids) {
                           // Pairs ids with addedUids by position, so it relies on ids coming in
                           // the same order as changes.added.
                           for (std::size_t index = 0; index < ids.size(); ++index)
                               writeEventUid(database, ids[index], addedUids[index]);
                       });
    // The counts come from the prepared change set; the reader's refused and one-off counts were
    // copied earlier.
    report.added = static_cast<int>(changes.added.size());
    report.changed = static_cast<int>(changes.changed.size());
    return report;
}

std::vector<CalendarEvent> calendarEventsOf(EventTable& table) {
    const std::map<qint64, QString> uids = allEventUids(table);
    std::vector<CalendarEvent> events;
    events.reserve(static_cast<std::size_t>(table.totalCount()));
    for (const EventRecord& record : table.allRecords())
        if (isSharedEvent(record))
            events.push_back({uids.at(record.id), record});
    return events;
}
