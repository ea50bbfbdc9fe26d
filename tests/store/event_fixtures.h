/*
 * Builds EventRecord values for store tests. Each builder starts from sampleRecord, so only the
 * fields a test cares about differ from it.
 */
#pragma once

#include "store/event_record.h"

#include <QDate>
#include <QTime>

// A valid record for tests: a one-off event on 2026-05-04 at 10:00 without
// warning lead, entered on 2026-05-01 at 09:00.
inline EventRecord sampleRecord(const QString& title = QStringLiteral("Fogorvos"),
                                const QDate& date = QDate(2026, 5, 4),
                                const QTime& time = QTime(10, 0)) {
    EventRecord record;
    record.title = title;
    record.category = QStringLiteral("1");
    record.date = date;
    record.time = time;
    record.repeatDayNr = 1;
    record.important = true;
    record.deleteTime = 15;
    record.admonishDate = QDate(2026, 5, 1);
    record.admonishTime = QTime(9, 0);
    // The original date and time start equal to the scheduled ones.
    record.originalDate = date;
    record.originalTime = time;
    return record;
}

// Takes the record by value and returns that copy with the id set.
inline EventRecord withId(EventRecord record, qint64 id) {
    record.id = id;
    return record;
}

inline EventRecord repeating(RepeatKind kind, const QDate& date, const QTime& time,
                             int repeatDayNr = 1, const QString& selectedDays = {}) {
    // Every field not set below keeps its sample value; repeat stores the RepeatKind as an int.
    EventRecord record = sampleRecord(QStringLiteral("Ismétlődő"), date, time);
    record.repeat = static_cast<int>(kind);
    record.repeatDayNr = repeatDayNr;
    record.selectedDays = selectedDays;
    return record;
}
