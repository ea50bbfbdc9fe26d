// The date and time pictures and parsers over arbitrary regional formats:
// one line each for a picture, the short and long date formats, the short
// and long time formats, the two separators, the AM and PM texts, and a
// date and a time text to parse.
#include "fuzz_input.h"

#include "settings/regional_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QString> field = fuzz::fields(fuzz::bytes(data, size), 11);
    RegionalFormats formats;
    formats.shortDateFormat = field[1];
    formats.longDateFormat = field[2];
    formats.shortTimeFormat = field[3];
    formats.longTimeFormat = field[4];
    if (!field[5].isEmpty())
        formats.dateSeparator = field[5].front();
    if (!field[6].isEmpty())
        formats.timeSeparator = field[6].front();
    formats.timeAmString = field[7];
    formats.timePmString = field[8];

    const QDate dates[] = {QDate(2024, 2, 29), QDate(1, 1, 1), QDate(9999, 12, 31), QDate()};
    const QTime times[] = {QTime(0, 0), QTime(12, 30, 5, 7), QTime(23, 59, 59, 999), QTime()};
    for (const QDate& date : dates) {
        for (const QTime& time : times)
            formatDateTime(field[0], date, time, formats);
        if (date.isValid())
            parseDate(formatShortDate(date, formats), formats);
    }
    for (const QTime& time : times) {
        parseTime(formatLongTime(time, formats), formats);
        parseTime(formatShortTime(time, formats), formats);
    }
    parseDate(field[9], formats);
    parseTime(field[10], formats);
    return 0;
}
