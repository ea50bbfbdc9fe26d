#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

class LanguageFile;

// The date and time formats that every conversion without an explicit
// format follows. Set once from the language file at start-up.
struct RegionalFormats {
    QChar dateSeparator = u'.';
    QString shortDateFormat = QStringLiteral("yyyy.mm.dd");
    QString longDateFormat = QStringLiteral("yyyy mmmm d.");
    QChar timeSeparator = u':';
    QString shortTimeFormat = QStringLiteral("h:mm");
    QString longTimeFormat = QStringLiteral("h:mm:ss");
    QString timeAmString = QStringLiteral("De");
    QString timePmString = QStringLiteral("Du");
    QStringList shortMonthNames; // 12 names, January first
    QStringList longMonthNames;
    QStringList shortDayNames; // 7 names, Sunday first
    QStringList longDayNames;

    RegionalFormats(); // the Hungarian defaults
    // Reads the REGIONS, MONTHS and DAYS values of a language file; missing
    // ones keep their defaults, and so does an empty separator.
    static RegionalFormats fromLanguage(const LanguageFile& language);
};

// The process-wide formats; applyRegionalFormats replaces them.
const RegionalFormats& regionalFormats();
void applyRegionalFormats(const RegionalFormats& formats);

// Formats with the picture letters: d dd ddd dddd, m mm mmm mmmm (after h or
// hh: minutes), yy yyyy, h hh, n nn, s ss, z zzz, am/pm, a/p, ampm; "/" is the
// date separator and ":" the time separator; text in quotes is copied.
QString formatDateTime(const QString& picture, const QDate& date, const QTime& time,
                       const RegionalFormats& formats = regionalFormats());

// Short date format / long time format, as dates and times are shown.
QString formatShortDate(const QDate& date, const RegionalFormats& formats = regionalFormats());
QString formatLongTime(const QTime& time, const RegionalFormats& formats = regionalFormats());
QString formatShortTime(const QTime& time, const RegionalFormats& formats = regionalFormats());

// Parses a date in the order of the short date format's year, month and day,
// split by the date separator; a trailing separator is accepted.
std::optional<QDate> parseDate(const QString& text,
                               const RegionalFormats& formats = regionalFormats());
// Parses hours, minutes and optional seconds split by the time separator,
// with an optional AM/PM marker.
std::optional<QTime> parseTime(const QString& text,
                               const RegionalFormats& formats = regionalFormats());
