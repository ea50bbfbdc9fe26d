/*
 * Fills the calendar's day and month names, either from the regional formats or from the current
 * language file, and reads the language's date format. Both keep the order of TqelMessages, with
 * Sunday and January at index 0.
 */
#include "browse/calendar_messages.h"

#include "settings/language_file.h"
#include "settings/regional_formats.h"

#include <utility>

TqelMessages TqelMessages::fromRegionalFormats(const RegionalFormats& formats) {
    TqelMessages messages;
    for (int day = 0; day < 7; ++day)
        messages.dayNames[day] = formats.shortDayNames.value(day);
    for (int month = 0; month < 12; ++month)
        messages.monthNames[month] = formats.longMonthNames.value(month);
    return messages;
}

TqelMessages calendarMessagesFromLanguage(TqelMessages base) {
    // Each pair is a key of section "EVENT FORM" and the text used when the language has none, in
    // dayNames order, Sunday first.
    static const std::array<std::pair<const char*, const char*>, 7> dayKeys = {{
        {"EventDaySu", "V"},
        {"EventDayMo", "H"},
        {"EventDayTu", "K"},
        {"EventDayWe", "Sz"},
        {"EventDayTh", "Cs"},
        {"EventDayFr", "P"},
        {"EventDaySa", "Sz"},
    }};
    static const std::array<std::pair<const char*, const char*>, 12> monthKeys = {{
        {"Jan", "Január"},
        {"Feb", "Február"},
        {"Mar", "Március"},
        {"Apr", "Április"},
        {"May", "Május"},
        {"Jun", "Június"},
        {"Jul", "Július"},
        {"Aug", "Augusztus"},
        {"Sep", "Szeptember"},
        {"Oct", "Október"},
        {"Nov", "November"},
        {"Dec", "December"},
    }};
    for (int day = 0; day < 7; ++day)
        base.dayNames[day] =
            languageText(QStringLiteral("EVENT FORM"), QString::fromLatin1(dayKeys[day].first),
                         QString::fromUtf8(dayKeys[day].second));
    // The key is "SLongMonthName" plus the abbreviation, as in "SLongMonthNameJan"; week and hints
    // stay as they were in base.
    for (int month = 0; month < 12; ++month)
        base.monthNames[month] = languageText(QStringLiteral("MONTHS"),
                                              QStringLiteral("SLongMonthName") +
                                                  QString::fromLatin1(monthKeys[month].first),
                                              QString::fromUtf8(monthKeys[month].second));
    return base;
}

QString calendarDateFormatFromLanguage() {
    return languageText(QStringLiteral("REGIONS"), QStringLiteral("DateFormat"),
                        QStringLiteral("yyyy.mm.dd"));
}
