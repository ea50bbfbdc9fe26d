/*
 * Widget-free rules behind the event view: Monday-to-Sunday week bounds from ISO day numbers, the
 * set of dates that hold events, and the list rows for a date range. eventViewRows walks the table
 * itself, inside a ViewSettingsGuard, with filtering off and the list sort order set, and formats
 * each row with the regional date and time and the expanded title.
 */
#include "browse/event_view_rules.h"

#include "settings/regional_formats.h"
#include "store/event_table.h"
#include "store/title_display.h"
#include "store/view_settings_guard.h"

QDate WeekStart(const QDate& date) {
    if (!date.isValid())
        return date;
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. A Wednesday (3) moves back 2 days and
    // forward 4; a Sunday moves back 6 and stays put for the end.
    return date.addDays(1 - date.dayOfWeek());
}

QDate WeekEnd(const QDate& date) {
    if (!date.isValid())
        return date;
    return date.addDays(7 - date.dayOfWeek());
}

QSet<QDate> eventDays(const EventTable& table) {
    QSet<QDate> days;
    // Records with invalid dates are skipped, and repeated dates collapse in the set.
    for (const EventRecord& record : table.allRecords())
        if (record.date.isValid())
            days.insert(record.date);
    return days;
}

std::vector<EventViewRow> eventViewRows(EventTable& table, const QDate& first, const QDate& last,
                                        const QString& userName) {
    std::vector<EventViewRow> rows;
    // A first date later than last passes this check, but no record can fall in it, so no rows
    // come back.
    if (!first.isValid() || !last.isValid() || !table.isActive())
        return rows;
    // Walking the whole table in list order, unfiltered, keeps the editor's
    // filter and title search out of the view without touching them.
    const ViewSettingsGuard guard(table);
    // The guard is built before the filter and sort change, so what it holds is the caller's
    // state.
    table.setFiltered(false);
    table.setSortFields(QLatin1StringView(eventListOrder));
    for (table.first(); !table.eof(); table.next()) {
        const EventRecord& record = table.current();
        // Both ends are inclusive.
        if (record.date < first || record.date > last)
            continue;
        rows.push_back({record.id, formatShortDate(record.date), formatLongTime(record.time),
                        expandTitleForList(record.title, record.date, record.time, userName)});
    }
    return rows;
}
