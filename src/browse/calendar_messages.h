#pragma once

#include <QString>

#include <array>

struct RegionalFormats;

// The hints (tool tips) of the calendar's buttons and of today's cell.
struct TqelHints {
    QString nextMonth = QStringLiteral("Go to next month");
    QString previousMonth = QStringLiteral("Go to previous month");
    QString nextYear = QStringLiteral("Go to next year");
    QString previousYear = QStringLiteral("Go to previous year");
    QString todayButton = QStringLiteral("Set date to today");
    QString today = QStringLiteral("This date is today");
    QString clearButton = QStringLiteral("Clear date selection");

    bool operator==(const TqelHints&) const = default;
};

// Every text the calendar shows, so that a window can put its language's
// names into it.
struct TqelMessages {
    QString week;                       // the corner cell above the week numbers
    std::array<QString, 7> dayNames;    // Sunday first
    std::array<QString, 12> monthNames; // January first
    TqelHints hints;

    // Short day names and long month names of the regional formats.
    static TqelMessages fromRegionalFormats(const RegionalFormats& formats);

    bool operator==(const TqelMessages&) const = default;
};

// The calendar texts of the windows that show one (the event view and the
// date picker): the one-letter day names of section "EVENT FORM" and the long
// month names of section "MONTHS" of the current language, put into base.
TqelMessages calendarMessagesFromLanguage(TqelMessages base);
// The calendar's date format, REGIONS/DateFormat of the current language.
QString calendarDateFormatFromLanguage();
