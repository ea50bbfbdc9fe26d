#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// A day of the year that carries names, month first.
struct NameDay {
    int month = 1;
    int day = 1;
    bool operator==(const NameDay&) const = default;
};

// The name days of the year, read from "names.lst": one line per day, the
// date as "MM. DD.", a tab, then the names separated by tabs. A day keeps at
// most five names of at most 30 characters each, in the order of the file.
class NameDayTable {
public:
    static constexpr int maxNamesPerDay = 5;
    static constexpr int maxNameLength = 30;

    void clear();
    bool isEmpty() const;
    // Adds the names of one line to its day; a line that does not follow the
    // format (no tab, no date, a month or day out of range, no name) is
    // rejected and changes nothing.
    bool addLine(const QString& line);
    // Adds every line of a file's text; answers how many lines were rejected.
    int addText(const QString& text);

    QStringList names(int month, int day) const;
    // Every name once, in Hungarian alphabetical order.
    QStringList allNames() const;
    // The days that carry name, in calendar order.
    QList<NameDay> daysOf(const QString& name) const;

private:
    std::array<std::array<QStringList, 31>, 12> days;
};

// Reads a name-day file (UTF-8, or code page 1250 from older systems);
// nothing when the file cannot be read.
std::optional<NameDayTable> loadNameDayFile(const QString& path);

// "3.15." for 15 March, and back.
QString nameDayText(const NameDay& day);
std::optional<NameDay> parseNameDayText(const QString& text);

// The next time the name day comes: this year unless it has passed, then
// next year. 29 February falls on 28 February in a year without it.
QDate nextNameDayDate(const NameDay& day, const QDate& today);

// The names of a day joined by ", ", or "-" when it has none.
QString dayNamesText(const QStringList& names);
