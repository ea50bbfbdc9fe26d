#pragma once

#include <QDate>
#include <QSet>
#include <QString>

#include <vector>

class EventTable;

// What the event view shows: one day, the Monday-to-Sunday week, or a free
// range of days.
enum class ViewMode { Day = 1, Week = 2, DateRange = 3 };

// The Monday on or before date, and the Sunday on or after it, whatever day
// the calendar starts its weeks with. An invalid date is given back as it is.
QDate WeekStart(const QDate& date);
QDate WeekEnd(const QDate& date);

// Every day that holds an event's next occurrence, whatever its category
// (hidden events too) and whatever the table's view shows.
QSet<QDate> eventDays(const EventTable& table);

// One line of the view's list, in the texts the grid shows.
struct EventViewRow {
    qint64 id = 0;
    QString date;  // regional short date
    QString time;  // regional long time
    QString title; // the display form of the title
};

// The events from first to last (both included) in date, time and title
// order, titles in their display form with userName for "$USERNAME". The
// table's filter and the editor's title search do not narrow it; the table's
// sort order, filtering state and cursor are left as they were. An invalid
// end gives no rows.
std::vector<EventViewRow> eventViewRows(EventTable& table, const QDate& first, const QDate& last,
                                        const QString& userName);
