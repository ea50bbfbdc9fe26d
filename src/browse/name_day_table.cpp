/*
 * Holds the year's name days in a 12 by 31 grid of name lists, filled line by line from a
 * tab-separated file's text and queried by day, by name or as one sorted list of all names.
 * addText feeds each line to addLine, which checks the date and the name fields before touching
 * the grid, so impossible days such as 30 February always stay empty. Free functions load a file,
 * turn a day into "month.day." text and back, and find the next date a name day falls on.
 */
#include "browse/name_day_table.h"

#include "settings/text_encoding.h"

#include <QCollator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// "01. 15." - month and day with or without leading zeros, a blank between.
const QRegularExpression dateField(QStringLiteral(R"(^\s*(\d{1,2})\.\s?(\d{1,2})\.\s*$)"));
// Stricter than dateField: no blanks allowed, which is the form nameDayText writes, e.g. "3.15.".
const QRegularExpression shortDate(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.$)"));

// Whether month and day name a day of some year (29 February included).
bool isCalendarDay(int month, int day) {
    // Year 2000 is a leap year, so 2/29 passes while 2/30 fails (29 days); month 13 fails before
    // any QDate is built.
    return month >= 1 && month <= 12 && day >= 1 && day <= QDate(2000, month, 1).daysInMonth();
}

// 29 February in a year without it gives 28 February, e.g. 2023-02-28; every other day maps
// directly.
QDate dayInYear(const NameDay& day, int year) {
    if (day.month == 2 && day.day == 29 && !QDate::isLeapYear(year))
        return QDate(year, 2, 28);
    return QDate(year, day.month, day.day);
}

} // namespace

void NameDayTable::clear() {
    for (auto& month : days) {
        for (QStringList& names : month)
            names.clear();
    }
}

bool NameDayTable::isEmpty() const {
    return std::all_of(days.begin(), days.end(), [](const auto& month) {
        return std::all_of(month.begin(), month.end(),
                           [](const QStringList& names) { return names.isEmpty(); });
    });
}

bool NameDayTable::addLine(const QString& line) {
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0)
        return false;
    const QRegularExpressionMatch date = dateField.match(line.left(tab));
    if (!date.hasMatch())
        return false;
    const int month = date.captured(1).toInt();
    const int day = date.captured(2).toInt();
    if (!isCalendarDay(month, day))
        return false;

    QStringList found;
    // Only the first tab splits off the date; later tabs separate names, each trimmed and cut to
    // 30 characters, with empty fields skipped.
    for (const QString& field : line.mid(tab + 1).split(u'\t')) {
        const QString name = field.trimmed().left(maxNameLength);
        if (!name.isEmpty())
            found.append(name);
    }
    if (found.isEmpty())
        return false;
    QStringList& names = days[month - 1][day - 1];
    // Lines for the same day add up; a duplicate, or a name beyond the fifth, is dropped silently
    // and the line still counts as accepted.
    for (const QString& name : found) {
        if (names.size() < maxNamesPerDay && !names.contains(name))
            names.append(name);
    }
    return true;
}

int NameDayTable::addText(const QString& text) {
    QStringView rest(text);
    // A leading byte-order mark would otherwise spoil the first line's date.
    if (rest.startsWith(QChar(0xFEFF)))
        rest = rest.mid(1);
    int rejected = 0;
    const QList<QStringView> lines = rest.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QStringView line = lines[index];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The text after the last line end is no line.
        if (index == lines.size() - 1 && line.isEmpty())
            break;
        // Example: "1. 1.\tAnna\n\n" splits into three pieces; the empty middle one has no tab and
        // is rejected, the empty last one is skipped, so 1 is returned.
        if (!addLine(line.toString()))
            ++rejected;
    }
    return rejected;
}

QStringList NameDayTable::names(int month, int day) const {
    if (!isCalendarDay(month, day))
        return {};
    return days[month - 1][day - 1];
}

QStringList NameDayTable::allNames() const {
    QStringList all;
    for (const auto& month : days) {
        for (const QStringList& names : month) {
            for (const QString& name : names) {
                if (!all.contains(name))
                    all.append(name);
            }
        }
    }
    // Duplicates across days are removed first, then the list is sorted by a Hungarian collator
    // that ignores case.
    QCollator hungarian{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    hungarian.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(all.begin(), all.end(), hungarian);
    return all;
}

QList<NameDay> NameDayTable::daysOf(const QString& name) const {
    QList<NameDay> found;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            // Matching is exact and case-sensitive; days past a month's end never hold names, so
            // they never match.
            if (days[month - 1][day - 1].contains(name))
                found.append({month, day});
        }
    }
    return found;
}

std::optional<NameDayTable> loadNameDayFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    NameDayTable table;
    // The rejected-line count is dropped: a readable file with no valid line still gives a table,
    // only an empty one.
    table.addText(decodeText(file.readAll()));
    return table;
}

QString nameDayText(const NameDay& day) {
    return QStringLiteral("%1.%2.").arg(day.month).arg(day.day);
}

std::optional<NameDay> parseNameDayText(const QString& text) {
    const QRegularExpressionMatch match = shortDate.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const NameDay day{match.captured(1).toInt(), match.captured(2).toInt()};
    if (!isCalendarDay(day.month, day.day))
        return std::nullopt;
    return day;
}

QDate nextNameDayDate(const NameDay& day, const QDate& today) {
    const QDate thisYear = dayInYear(day, today.year());
    // A name day falling on today counts as this year's. Example: today 2023-03-01, day 2/29:
    // 2023-02-28 has passed, so 2024-02-29 is returned.
    return thisYear < today ? dayInYear(day, today.year() + 1) : thisYear;
}

QString dayNamesText(const QStringList& names) {
    return names.isEmpty() ? QStringLiteral("-") : names.join(QStringLiteral(", "));
}
