/*
 * Keeps one process-wide set of regional date and time formats, fills it from a language file, and
 * converts dates and times to and from text with it. fromLanguage starts from the constructed
 * defaults and replaces each value the file supplies. applyRegionalFormats copies the result over
 * the shared object that regionalFormats returns. formatPicture walks a picture from left to
 * right, turning letter runs, markers, quotes and separators into text. parseDate and parseTime
 * split input at the same separators and follow the short date format's field order and the AM/PM
 * strings.
 */
#include "settings/regional_formats.h"

#include "settings/language_file.h"

#include <array>

namespace {

// Key suffixes for the language file's month names, January first, so index i matches month i + 1
// in the name lists.
const std::array<const char*, 12> monthKeys = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<const char*, 7> dayKeys = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

RegionalFormats& formatsSlot() {
    static RegionalFormats formats;
    return formats;
}

// Only the first character of a separator value counts: "-/" gives '-', and an empty value keeps
// the fallback.
QChar separatorOrDefault(const QString& value, QChar fallback) {
    return value.isEmpty() ? fallback : value.front();
}

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

// Counts how often the letter at position repeats (without regard to case).
qsizetype runLength(const QString& picture, qsizetype position) {
    // Case is folded, so "Mm" is one run of two; in "yyyy.mm" at position 0 the result is 4.
    const QChar letter = picture[position].toLower();
    qsizetype end = position;
    while (end < picture.size() && picture[end].toLower() == letter)
        ++end;
    return end - position;
}

bool startsWithNoCase(const QString& picture, qsizetype position, QLatin1StringView word) {
    return QStringView(picture).mid(position, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Decides 12-hour display for the whole picture: any of the three markers anywhere, in any case,
// makes every h run show 1 to 12.
bool hasAmPm(const QString& picture) {
    return picture.contains(QLatin1StringView("am/pm"), Qt::CaseInsensitive) ||
           picture.contains(QLatin1StringView("a/p"), Qt::CaseInsensitive) ||
           picture.contains(QLatin1StringView("ampm"), Qt::CaseInsensitive);
}

// The order of year, month and day in a short date format, e.g. "ymd".
QString dateOrder(const QString& format) {
    QString order;
    bool quoted = false;
    QChar quote;
    for (const QChar ch : format) {
        // Inside quotes every character is skipped until the same quote mark closes them, so
        // letters in quoted text do not count.
        if (quoted) {
            quoted = ch != quote;
            continue;
        }
        if (ch == u'"' || ch == u'\'') {
            quoted = true;
            quote = ch;
            continue;
        }
        const QChar letter = ch.toLower();
        if ((letter == u'y' || letter == u'm' || letter == u'd') && !order.contains(letter))
            order.append(letter);
    }
    // A format missing one of the three letters, such as "mm.dd", falls back to year, month, day.
    return order.size() == 3 ? order : QStringLiteral("ymd");
}

std::optional<int> parseNumber(const QString& text) {
    // Accepts one to four characters, all digits, with no sign or blank: "2024" gives 2024, while
    // "12345" and "-1" give nothing.
    if (text.isEmpty() || text.size() > 4)
        return std::nullopt;
    for (const QChar ch : text) {
        if (!ch.isDigit())
            return std::nullopt;
    }
    return text.toInt();
}

} // namespace

// The four name lists start in the order of monthKeys and dayKeys; the other fields keep the
// initialisers of their declarations.
RegionalFormats::RegionalFormats()
    : shortMonthNames{"Jan", "Feb", "Mar",  "Apr", "May", "Jun",
                      "Jul", "Aug", "Szep", "Okt", "Nov", "Dec"}
    , longMonthNames{"Január", "Február",   "Március",    "Április", "Május",    "Junius",
                     "Július", "Augusztus", "Szeptember", "Október", "November", "December"}
    , shortDayNames{"Va", "Hé", "Ke", "Sze", "Csü", "Pé", "Szo"}
    , longDayNames{"Vasárnap", "Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek", "Szombat"} {}

RegionalFormats RegionalFormats::fromLanguage(const LanguageFile& language) {
    RegionalFormats formats;
    const QString regions = QStringLiteral("REGIONS");
    // Every lookup passes the field's current value as the fallback, so a key the language file
    // lacks leaves that field unchanged.
    auto read = [&](const char* key, const QString& fallback) {
        return language.text(regions, QLatin1StringView(key), fallback);
    };
    formats.dateSeparator =
        separatorOrDefault(read("DateSeparator", formats.dateSeparator), formats.dateSeparator);
    formats.shortDateFormat = read("ShortDateFormat", formats.shortDateFormat);
    formats.longDateFormat = read("LongDateFormat", formats.longDateFormat);
    formats.timeSeparator =
        separatorOrDefault(read("TimeSeparator", formats.timeSeparator), formats.timeSeparator);
    formats.shortTimeFormat = read("ShortTimeFormat", formats.shortTimeFormat);
    formats.longTimeFormat = read("LongTimeFormat", formats.longTimeFormat);
    formats.timeAmString = read("TimeAMString", formats.timeAmString);
    formats.timePmString = read("TimePMString", formats.timePmString);

    const QString months = QStringLiteral("MONTHS");
    // Keys are the prefix plus the English abbreviation, e.g. "SShortMonthNameJan" for index 0;
    // days follow the same pattern, Sunday first.
    for (int month = 0; month < 12; ++month) {
        const QString name = QLatin1StringView(monthKeys[month]);
        formats.shortMonthNames[month] = language.text(
            months, QStringLiteral("SShortMonthName") + name, formats.shortMonthNames[month]);
    }
    for (int month = 0; month < 12; ++month) {
        const QString name = QLatin1StringView(monthKeys[month]);
        formats.longMonthNames[month] = language.text(
            months, QStringLiteral("SLongMonthName") + name, formats.longMonthNames[month]);
    }
    const QString days = QStringLiteral("DAYS");
    for (int day = 0; day < 7; ++day) {
        const QString name = QLatin1StringView(dayKeys[day]);
        formats.shortDayNames[day] =
            language.text(days, QStringLiteral("SShortDayName") + name, formats.shortDayNames[day]);
    }
    for (int day = 0; day < 7; ++day) {
        const QString name = QLatin1StringView(dayKeys[day]);
        formats.longDayNames[day] =
            language.text(days, QStringLiteral("SLongDayName") + name, formats.longDayNames[day]);
    }
    return formats;
}

// The reference stays valid for the whole run, but its contents change when applyRegionalFormats
// runs; the header's default arguments call this at each call, so later calls see the new values.
const RegionalFormats& regionalFormats() {
    return formatsSlot();
}

void applyRegionalFormats(const RegionalFormats& formats) {
    formatsSlot() = formats;
}

namespace {

// How deep the pictures that stand for whole formats ("ddddd", "dddddd",
// "t", "tt") unfold: the formats they name come from language files and may
// name themselves, so inside one of them such letters give nothing.
enum class Unfold { Formats, Letters };

// Reads one run of one letter at a time and then advances past it. Quoted text, AM/PM markers, "/"
// and ":" are handled before any run is measured.
QString formatPicture(const QString& picture, const QDate& date, const QTime& time,
                      const RegionalFormats& formats, Unfold unfold) {
    const bool twelveHour = hasAmPm(picture);
    // Qt numbers Monday 1 to Sunday 7; modulo 7 maps Sunday to 0 to index the Sunday-first name
    // lists. An invalid date uses index 0.
    const int dayOfWeek = date.isValid() ? date.dayOfWeek() % 7 : 0; // Sunday first
    QString out;
    // The h branch sets the flag, and the y, m, d, n and s branches clear it. Punctuation, quoted
    // text and markers leave it as it is, so in "h:mm" the "mm" reads as minutes, while in "hh
    // yyyy.mm" it is the month.
    bool afterHour = false;
    qsizetype position = 0;
    while (position < picture.size()) {
        const QChar ch = picture[position];
        const QChar letter = ch.toLower();
        if (ch == u'"' || ch == u'\'') {
            // A quote with no closing partner copies the rest of the picture; position then lands
            // past the end and the loop stops.
            const qsizetype close = picture.indexOf(ch, position + 1);
            const qsizetype end = close < 0 ? picture.size() : close;
            out += picture.mid(position + 1, end - position - 1);
            position = end + 1;
            continue;
        }
        // Markers are matched before letter runs, so their "a" and "m" are never read as picture
        // letters; "a/p" always writes a lowercase letter.
        if (startsWithNoCase(picture, position, QLatin1StringView("am/pm"))) {
            out += time.hour() < 12 ? formats.timeAmString : formats.timePmString;
            position += 5;
            continue;
        }
        if (startsWithNoCase(picture, position, QLatin1StringView("a/p"))) {
            out += time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            position += 3;
            continue;
        }
        if (startsWithNoCase(picture, position, QLatin1StringView("ampm"))) {
            out += time.hour() < 12 ? formats.timeAmString : formats.timePmString;
            position += 4;
            continue;
        }
        const qsizetype run = runLength(picture, position);
        if (letter == u'y') {
            // One or two y give the year modulo 100, padded to two digits (2024 gives "24"); three
            // or more give four digits, zero-padded.
            out += run <= 2 ? twoDigits(date.year() % 100)
                            : QString::number(date.year()).rightJustified(4, u'0');
            afterHour = false;
        } else if (letter == u'm' && afterHour && run <= 2) {
            out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            afterHour = false;
        } else if (letter == u'm') {
            if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += twoDigits(date.month());
            else if (run == 3)
                out += formats.shortMonthNames.value(date.month() - 1);
            else
                out += formats.longMonthNames.value(date.month() - 1);
            afterHour = false;
        } else if (letter == u'd') {
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += twoDigits(date.day());
            else if (run == 3)
                out += formats.shortDayNames.value(dayOfWeek);
            else if (run == 4)
                out += formats.longDayNames.value(dayOfWeek);
            else if (unfold == Unfold::Formats)
                out += formatPicture(run == 5 ? formats.shortDateFormat : formats.longDateFormat,
                                     date, time, formats, Unfold::Letters);
            afterHour = false;
        } else if (letter == u'h') {
            // In 12-hour display 0 becomes 12 and 13 becomes 1, so 00:30 shows hour 12 and 13:05
            // shows hour 1.
            int hour = time.hour();
            if (twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += run == 1 ? QString::number(hour) : twoDigits(hour);
            afterHour = true;
        } else if (letter == u'n') {
            out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            afterHour = false;
        } else if (letter == u's') {
            out += run == 1 ? QString::number(time.second()) : twoDigits(time.second());
            afterHour = false;
        } else if (letter == u'z') {
            // One or two z give the milliseconds unpadded (7 gives "7"); three or more pad them to
            // three digits ("007").
            out += run < 3 ? QString::number(time.msec())
                           : QString::number(time.msec()).rightJustified(3, u'0');
        } else if (letter == u't') {
            if (unfold == Unfold::Formats)
                out += formatPicture(run == 1 ? formats.shortTimeFormat : formats.longTimeFormat,
                                     date, time, formats, Unfold::Letters);
        } else if (ch == u'/') {
            out += formats.dateSeparator;
            position += 1;
            continue;
        } else if (ch == u':') {
            out += formats.timeSeparator;
            position += 1;
            continue;
        } else {
            out += ch;
            position += 1;
            continue;
        }
        // Letters repeat at most to their longest form; more start a new one.
        const qsizetype longest = letter == u'd' ? 6 : (letter == u'y' || letter == u'm') ? 4 : 2;
        // A run longer than its longest form is split: seven d consume six (the long date), and
        // the seventh starts a new one-letter run; z consumes at most three.
        position += letter == u'z' ? std::min<qsizetype>(run, 3) : std::min(run, longest);
    }
    return out;
}

} // namespace

QString formatDateTime(const QString& picture, const QDate& date, const QTime& time,
                       const RegionalFormats& formats) {
    return formatPicture(picture, date, time, formats, Unfold::Formats);
}

QString formatShortDate(const QDate& date, const RegionalFormats& formats) {
    return formatDateTime(formats.shortDateFormat, date, QTime(0, 0), formats);
}

QString formatLongTime(const QTime& time, const RegionalFormats& formats) {
    return formatDateTime(formats.longTimeFormat, QDate(1899, 12, 30), time, formats);
}

QString formatShortTime(const QTime& time, const RegionalFormats& formats) {
    return formatDateTime(formats.shortTimeFormat, QDate(1899, 12, 30), time, formats);
}

std::optional<QDate> parseDate(const QString& text, const RegionalFormats& formats) {
    // With the defaults, "2024.03.15." loses its trailing '.' and splits into "2024", "03" and
    // "15"; more or fewer than three parts give nothing.
    QString trimmed = text.trimmed();
    if (trimmed.endsWith(formats.dateSeparator))
        trimmed.chop(1);
    const QStringList parts = trimmed.split(formats.dateSeparator);
    if (parts.size() != 3)
        return std::nullopt;
    const QString order = dateOrder(formats.shortDateFormat);
    int year = 0;
    int month = 0;
    int day = 0;
    for (int index = 0; index < 3; ++index) {
        // The size comparison rejects any part with surrounding blanks, such as " 03", rather than
        // reading it trimmed.
        const std::optional<int> number = parseNumber(parts[index].trimmed());
        if (!number || parts[index].trimmed().size() != parts[index].size())
            return std::nullopt;
        const QChar which = order[index];
        if (which == u'y')
            year = parts[index].size() <= 2 ? 2000 + *number : *number;
        else if (which == u'm')
            month = *number;
        else
            day = *number;
    }
    const QDate date(year, month, day);
    // QDate rejects impossible days such as "2023.02.29", and the year check refuses year 0.
    if (!date.isValid() || year < 1)
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTime(const QString& text, const RegionalFormats& formats) {
    QString trimmed = text.trimmed();
    int hourShift = -1; // -1: 24-hour text; 0: before noon; 12: after noon
    // Markers are tried in this order, and the first one that ends the text, in any case, wins;
    // empty strings are skipped. For example, "3:05 Du" becomes "3:05" with shift 12.
    for (const auto& [marker, shift] :
         {std::pair{formats.timeAmString, 0}, std::pair{formats.timePmString, 12},
          std::pair{QStringLiteral("AM"), 0}, std::pair{QStringLiteral("PM"), 12}}) {
        if (!marker.isEmpty() && trimmed.endsWith(marker, Qt::CaseInsensitive)) {
            trimmed = trimmed.left(trimmed.size() - marker.size()).trimmed();
            hourShift = shift;
            break;
        }
    }
    const QStringList parts = trimmed.split(formats.timeSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    std::array<int, 3> values = {0, 0, 0};
    for (int index = 0; index < parts.size(); ++index) {
        const std::optional<int> number = parseNumber(parts[index]);
        if (!number)
            return std::nullopt;
        values[index] = *number;
    }
    int hour = values[0];
    // With a marker the hour must be 1 to 12, and 12 maps to 0 before the shift: "12:30 De" gives
    // 00:30, "12:30 Du" gives 12:30 and "3:05 Du" gives 15:05.
    if (hourShift >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + hourShift;
    }
    const QTime time(hour, values[1], values[2]);
    if (!time.isValid())
        return std::nullopt;
    return time;
}
