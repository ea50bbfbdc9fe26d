#pragma once

#include <QString>
#include <QTextStream>

class EventTable;

// Writes every event of the table in "Date;Time;Title" order, one line each:
// date (short date format), time (long time format), category name, repeat
// name and the title as the event editor lists it, separated by tabs. The
// table's view, sort order and filter are left as they were.
void listEvents(EventTable& table, const QString& userName, QTextStream& out);

// The command-line listing: opens the database of the data folder for
// reading only (it works while the program runs), lists it and gives the
// exit code: 0, or 1 after reporting "DatabaseOpen" when the file cannot be
// read.
int listEventsCommand(const QString& dataFolder, QTextStream& out);
