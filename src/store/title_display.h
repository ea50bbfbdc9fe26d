#pragma once

#include "settings/regional_formats.h"

#include <QDate>
#include <QString>
#include <QTime>

// The display form of an event's title in lists: every markup tag ("<B>",
// "</B>", "<BR>", anything from a "<" to the next ">") becomes one space;
// "$NSD" and "$NSG" are removed; "$USERNAME" becomes userName, "$YEAR",
// "$DAY", "$HOUR" and "$MINUTE" the event's numbers and "$MONTH" the long
// name of its month. Tokens are replaced once, in one pass, so a value that
// itself holds a token stays as it is.
QString expandTitleForList(const QString& title, const QDate& date, const QTime& time,
                           const QString& userName,
                           const RegionalFormats& formats = regionalFormats());

// The same on one line: line breaks (CR LF, CR or LF) between lines become
// spaces too; the one that ends the last line is dropped.
QString titleOnOneLine(const QString& title, const QDate& date, const QTime& time,
                       const QString& userName, const RegionalFormats& formats = regionalFormats());

// The stored title (every line followed by CR LF) as plain text with LF
// between lines and none after the last, as the text box and calendars show
// it; and back.
QString titleForEditing(const QString& stored);
QString storedTitle(const QString& edited);
