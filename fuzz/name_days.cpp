// The name-day reader over an arbitrary names.lst, then every lookup the
// date picker makes of what it read, and the "month.day." texts of its
// fields.
#include "fuzz_input.h"

#include "browse/name_day_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const auto table = loadNameDayFile(fuzz::writeInputFile(QStringLiteral("names.lst"), input));
    if (!table)
        std::abort();

    // The first names, in order, stand for all: a whole file's lookups
    // would make each run slow.
    const QDate today(2027, 3, 1);
    for (const QString& name : table->allNames().mid(0, 16)) {
        const QList<NameDay> days = table->daysOf(name);
        if (days.isEmpty())
            std::abort();
        for (const NameDay& day : days) {
            if (!table->names(day.month, day.day).contains(name))
                std::abort();
            if (parseNameDayText(nameDayText(day)) != day)
                std::abort();
            nextNameDayDate(day, today);
        }
    }
    for (int month = 0; month <= 13; ++month) {
        for (int day = 0; day <= 32; ++day)
            dayNamesText(table->names(month, day));
    }
    for (const QString& field : QString::fromUtf8(input).split(u'\t')) {
        if (const auto day = parseNameDayText(field.trimmed()))
            table->names(day->month, day->day);
    }
    return 0;
}
