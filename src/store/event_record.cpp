/*
 * Converts event records to and from field positions, text, dates and times, and maps stored
 * category and repeat codes to display names. Field access by position uses switch statements on
 * the Field constants. The typed getters throw for a position of the wrong kind.
 * setEventFieldValue converts loosely typed QVariants and throws std::invalid_argument on a value
 * it cannot convert. normalizeForStorage trims a record to the stored sizes and to whole seconds,
 * and recordProblem reports the first rule a record breaks. A category code is a single digit
 * indexing the category table and a repeat kind indexes the repeat table; anything outside either
 * table is shown as it is.
 */
#include "store/event_record.h"

#include "settings/language_file.h"
#include "settings/regional_formats.h"

#include <QDateTime>

#include <stdexcept>
#include <tuple>

namespace {

struct NameEntry {
    const char* key;
    const char* defaultName;
};

// The entry at index n names the stored code "n", and storedCategory maps a typed name back to
// that index. The order here therefore fixes what every stored code means.
const std::array<NameEntry, categoryCount> categoryNames = {{
    {"Family", "Család"},
    {"Other", "Egyéb"},
    {"School", "Iskola"},
    {"Work", "Munka"},
    {"Nameday", "Névnap"},
    {"Feast", "Ünnep"},
    {"Hidden", "Rejtett"},
    {"Birthday", "Születésnap"},
}};

// Indexed by the stored repeat value, from 0 to repeatKindCount - 1.
const std::array<NameEntry, repeatKindCount> repeatNames = {{
    {"None", "Soha"},
    {"Days", "Naponta"},
    {"nDays", "n Naponta"},
    {"Weeks", "Hetente"},
    {"Months", "Havonta"},
    {"Years", "Évente"},
}};

// Each name comes from the language file section under its key, with the built-in default passed
// along. The list keeps the table's order, so a name's index equals its code.
template <std::size_t count>
QStringList namesFromLanguage(const char* section, const std::array<NameEntry, count>& entries) {
    QStringList names;
    names.reserve(count);
    for (const NameEntry& entry : entries)
        names.append(languageText(QLatin1StringView(section), QLatin1StringView(entry.key),
                                  QString::fromUtf8(entry.defaultName)));
    return names;
}

// Only A to Z are folded, so non-ASCII letters must match in case exactly.
QChar lowerAscii(QChar ch) {
    return ch >= u'A' && ch <= u'Z' ? QChar(ch.unicode() + (u'a' - u'A')) : ch;
}

bool equalIgnoringAsciiCase(const QString& left, const QString& right) {
    if (left.size() != right.size())
        return false;
    for (qsizetype index = 0; index < left.size(); ++index) {
        if (lowerAscii(left[index]) != lowerAscii(right[index]))
            return false;
    }
    return true;
}

[[noreturn]] void throwConversion(int position, const QVariant& value) {
    throw std::invalid_argument(
        QStringLiteral("%1 cannot hold %2")
            .arg(QLatin1StringView(eventFields[position].name), value.toString())
            .toStdString());
}

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

// Text is trimmed before parsing, so " 12 " gives 12. Any value toInt cannot read throws with the
// field's name.
int toInteger(int position, const QVariant& value) {
    bool ok = false;
    const int result = isText(value) ? value.toString().trimmed().toInt(&ok) : value.toInt(&ok);
    if (!ok)
        throwConversion(position, value);
    return result;
}

// A QDateTime keeps only its date and text goes through parseDate. Anything else throws.
QDate toDate(int position, const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (isText(value)) {
        if (const std::optional<QDate> parsed = parseDate(value.toString()))
            return *parsed;
    }
    throwConversion(position, value);
}

// A QDateTime keeps only its time and text goes through parseTime. Anything else throws.
QTime toTime(int position, const QVariant& value) {
    if (value.typeId() == QMetaType::QTime)
        return value.toTime();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().time();
    if (isText(value)) {
        if (const std::optional<QTime> parsed = parseTime(value.toString()))
            return *parsed;
    }
    throwConversion(position, value);
}

// Text must be "true" or "false" in any case; other text throws instead of being read as a number.
// A non-text value counts as true when it is nonzero, so 2 gives true.
bool toBoolean(int position, const QVariant& value) {
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        throwConversion(position, value);
    }
    return toInteger(position, value) != 0;
}

} // namespace

// The comparison ignores case, so a name that differs only in case still finds its field. The
// result is -1 when no field has that name.
int eventFieldPosition(QStringView name) {
    for (int position = 0; position < EventFieldCount; ++position) {
        if (name.compare(QLatin1StringView(eventFields[position].name), Qt::CaseInsensitive) == 0)
            return position;
    }
    return -1;
}

// Returns each field as the record holds it. This is the reverse of setEventFieldValue, except
// that ID can be read here but never set.
QVariant eventFieldValue(const EventRecord& record, int position) {
    switch (position) {
    case FieldId:
        return record.id;
    case FieldTitle:
        return record.title;
    case FieldCategory:
        return record.category;
    case FieldRepeat:
        return record.repeat;
    case FieldDate:
        return record.date;
    case FieldTime:
        return record.time;
    case FieldSelectedDays:
        return record.selectedDays;
    case FieldRepeatDayNr:
        return record.repeatDayNr;
    case FieldShowTimeDay:
        return record.showTimeDay;
    case FieldShowTimeHour:
        return record.showTimeHour;
    case FieldShowTimeMinute:
        return record.showTimeMinute;
    case FieldImportant:
        return record.important;
    case FieldSource:
        return record.source;
    case FieldDeleteTime:
        return record.deleteTime;
    case FieldLast:
        return record.last;
    case FieldAdmonishDate:
        return record.admonishDate;
    case FieldAdmonishTime:
        return record.admonishTime;
    case FieldOriginalDate:
        return record.originalDate;
    case FieldOriginalTime:
        return record.originalTime;
    default:
        throw std::out_of_range("no event field at position " + std::to_string(position));
    }
}

// Returns a reference into record, valid only while record lives. eventFields.at throws
// out_of_range for a position past the table, while a field of another kind throws
// invalid_argument.
const QString& eventText(const EventRecord& record, int position) {
    switch (position) {
    case FieldTitle:
        return record.title;
    case FieldCategory:
        return record.category;
    case FieldSelectedDays:
        return record.selectedDays;
    default:
        throw std::invalid_argument(std::string(eventFields.at(position).name) + " is no text");
    }
}

QDate eventDate(const EventRecord& record, int position) {
    switch (position) {
    case FieldDate:
        return record.date;
    case FieldAdmonishDate:
        return record.admonishDate;
    case FieldOriginalDate:
        return record.originalDate;
    default:
        throw std::invalid_argument(std::string(eventFields.at(position).name) + " is no date");
    }
}

QTime eventTime(const EventRecord& record, int position) {
    switch (position) {
    case FieldTime:
        return record.time;
    case FieldAdmonishTime:
        return record.admonishTime;
    case FieldOriginalTime:
        return record.originalTime;
    default:
        throw std::invalid_argument(std::string(eventFields.at(position).name) + " is no time");
    }
}

// Flags come back as 1 or 0, so every numeric and flag field can be read as qint64.
qint64 eventNumber(const EventRecord& record, int position) {
    switch (position) {
    case FieldId:
        return record.id;
    case FieldRepeat:
        return record.repeat;
    case FieldRepeatDayNr:
        return record.repeatDayNr;
    case FieldShowTimeDay:
        return record.showTimeDay;
    case FieldShowTimeHour:
        return record.showTimeHour;
    case FieldShowTimeMinute:
        return record.showTimeMinute;
    case FieldImportant:
        return record.important ? 1 : 0;
    case FieldSource:
        return record.source;
    case FieldDeleteTime:
        return record.deleteTime;
    case FieldLast:
        return record.last ? 1 : 0;
    default:
        throw std::invalid_argument(std::string(eventFields.at(position).name) + " is no number");
    }
}

// Text fields take value.toString() with no checks, not even of length. Every other field goes
// through a converter that throws before the assignment, which leaves the field unchanged on bad
// input.
void setEventFieldValue(EventRecord& record, int position, const QVariant& value) {
    switch (position) {
    case FieldId:
        throw std::invalid_argument("ID is assigned by the table");
    case FieldTitle:
        record.title = value.toString();
        break;
    case FieldCategory:
        record.category = value.toString();
        break;
    case FieldRepeat:
        record.repeat = toInteger(position, value);
        break;
    case FieldDate:
        record.date = toDate(position, value);
        break;
    case FieldTime:
        record.time = toTime(position, value);
        break;
    case FieldSelectedDays:
        record.selectedDays = value.toString();
        break;
    case FieldRepeatDayNr:
        record.repeatDayNr = toInteger(position, value);
        break;
    case FieldShowTimeDay:
        record.showTimeDay = toInteger(position, value);
        break;
    case FieldShowTimeHour:
        record.showTimeHour = toInteger(position, value);
        break;
    case FieldShowTimeMinute:
        record.showTimeMinute = toInteger(position, value);
        break;
    case FieldImportant:
        record.important = toBoolean(position, value);
        break;
    case FieldSource:
        record.source = toInteger(position, value);
        break;
    case FieldDeleteTime:
        record.deleteTime = toInteger(position, value);
        break;
    case FieldLast:
        record.last = toBoolean(position, value);
        break;
    case FieldAdmonishDate:
        record.admonishDate = toDate(position, value);
        break;
    case FieldAdmonishTime:
        record.admonishTime = toTime(position, value);
        break;
    case FieldOriginalDate:
        record.originalDate = toDate(position, value);
        break;
    case FieldOriginalTime:
        record.originalTime = toTime(position, value);
        break;
    default:
        throw std::out_of_range("no event field at position " + std::to_string(position));
    }
}

// Example: with size 5 and a high surrogate as the fifth UTF-16 unit, only four units are kept, so
// half of a surrogate pair is never stored. Size 0 gives empty text.
QString cutText(const QString& text, int size) {
    if (text.size() <= size)
        return text;
    qsizetype end = size;
    if (end > 0 && text[end - 1].isHighSurrogate())
        --end;
    return text.left(end);
}

// Times lose their milliseconds. Invalid times stay invalid so that recordProblem can still report
// them.
void normalizeForStorage(EventRecord& record) {
    record.title = cutText(record.title, titleSize);
    record.category = cutText(record.category, categorySize);
    record.selectedDays = cutText(record.selectedDays, selectedDaysSize);
    for (QTime* time : {&record.time, &record.admonishTime, &record.originalTime}) {
        if (time->isValid())
            *time = QTime(time->hour(), time->minute(), time->second());
    }
}

// Checks run in this order: lengths, dates, times, then show-time ranges, stopping at the first
// failure. An empty result means the record can be stored. Example: a showTimeHour of 24 fails the
// last check, with 23 as the highest value allowed.
QString recordProblem(const EventRecord& record) {
    const auto name = [](int position) { return QLatin1StringView(eventFields[position].name); };
    for (const auto& [position, text, size] :
         {std::tuple{FieldTitle, &record.title, titleSize},
          std::tuple{FieldCategory, &record.category, categorySize},
          std::tuple{FieldSelectedDays, &record.selectedDays, selectedDaysSize}}) {
        if (text->size() > size)
            return QStringLiteral("%1 is longer than %2 characters").arg(name(position)).arg(size);
    }
    for (const auto& [position, date] :
         {std::pair{FieldDate, &record.date}, std::pair{FieldAdmonishDate, &record.admonishDate},
          std::pair{FieldOriginalDate, &record.originalDate}}) {
        if (!date->isValid() || date->year() < 1 || date->year() > 9999)
            return QStringLiteral("%1 is not a date of the years 1 to 9999").arg(name(position));
    }
    for (const auto& [position, time] :
         {std::pair{FieldTime, &record.time}, std::pair{FieldAdmonishTime, &record.admonishTime},
          std::pair{FieldOriginalTime, &record.originalTime}}) {
        if (!time->isValid())
            return QStringLiteral("%1 is not a time of day").arg(name(position));
    }
    for (const auto& [position, value, highest] :
         {std::tuple{FieldShowTimeDay, record.showTimeDay, 364},
          std::tuple{FieldShowTimeHour, record.showTimeHour, 23},
          std::tuple{FieldShowTimeMinute, record.showTimeMinute, 59}}) {
        if (value < 0 || value > highest)
            return QStringLiteral("%1 is outside 0 to %2").arg(name(position)).arg(highest);
    }
    return {};
}

namespace {

// Reads count ASCII digits from start and gives nullopt on any non-digit. The callers' length
// checks keep start + count within text.
std::optional<int> digitsValue(std::string_view text, std::size_t start, std::size_t count) {
    int value = 0;
    for (std::size_t index = start; index < start + count; ++index) {
        const char ch = text[index];
        if (ch < '0' || ch > '9')
            return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    return value;
}

} // namespace

// Zero-padded to 4, 2 and 2 digits: 5 March 812 gives "0812-03-05", the form parseIsoDate reads
// back.
QString isoDateText(const QDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

QString isoTimeText(const QTime& time) {
    return QStringLiteral("%1:%2:%3")
        .arg(time.hour(), 2, 10, QChar(u'0'))
        .arg(time.minute(), 2, 10, QChar(u'0'))
        .arg(time.second(), 2, 10, QChar(u'0'));
}

// Accepts only the exact form YYYY-MM-DD. Year 0000 is refused here, and an impossible day such as
// 2023-02-30 fails QDate's own validity check.
std::optional<QDate> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const std::optional<int> year = digitsValue(text, 0, 4);
    const std::optional<int> month = digitsValue(text, 5, 2);
    const std::optional<int> day = digitsValue(text, 8, 2);
    if (!year || !month || !day || *year < 1)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Accepts only HH:MM:SS. Out-of-range values such as 24:00:00 fail QTime's validity check.
std::optional<QTime> parseIsoTime(std::string_view text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return std::nullopt;
    const std::optional<int> hour = digitsValue(text, 0, 2);
    const std::optional<int> minute = digitsValue(text, 3, 2);
    const std::optional<int> second = digitsValue(text, 6, 2);
    if (!hour || !minute || !second)
        return std::nullopt;
    const QTime time(*hour, *minute, *second);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

QString categoryCode(EventCategory category) {
    return QString::number(static_cast<int>(category));
}

QStringList categoryDisplayNames() {
    return namesFromLanguage("EVENT CATEGORY", categoryNames);
}

namespace {

// The position of a category code "0" to "7" in the category tables.
std::optional<std::size_t> categoryIndex(const QString& stored) {
    // Only one character from '0' up to, but not including, '0' + categoryCount is accepted; with
    // eight categories, "8", "10", empty text or a letter give nullopt, and callers then show the
    // stored text unchanged.
    if (stored.size() != 1 || stored[0] < u'0' || stored[0] >= QChar(u'0' + categoryCount))
        return std::nullopt;
    return static_cast<std::size_t>(stored[0].unicode() - u'0');
}

bool isRepeatKind(int repeat) {
    return repeat >= 0 && repeat < repeatKindCount;
}

} // namespace

// Reads the language file on every call; the overload that takes displayNames lets a loop read the
// names only once.
QString categoryDisplayName(const QString& stored) {
    const std::optional<std::size_t> index = categoryIndex(stored);
    if (!index)
        return stored;
    const NameEntry& entry = categoryNames[*index];
    return languageText(QStringLiteral("EVENT CATEGORY"), QLatin1StringView(entry.key),
                        QString::fromUtf8(entry.defaultName));
}

QString categoryDisplayName(const QString& stored, const QStringList& displayNames) {
    const std::optional<std::size_t> index = categoryIndex(stored);
    // QStringList::value falls back to stored when the list has no entry at that index.
    return index ? displayNames.value(qsizetype(*index), stored) : stored;
}

// A typed name equal to a display name, ignoring ASCII case, becomes that entry's code digit. Any
// other text is stored as typed, so free-form categories survive.
QString storedCategory(const QString& typed) {
    const QStringList names = categoryDisplayNames();
    for (int code = 0; code < names.size(); ++code) {
        if (equalIgnoringAsciiCase(typed, names[code]))
            return QString::number(code);
    }
    return typed;
}

// Returns -1 for text that is not a base-10 integer, such as a free-form category.
int categoryNumber(const QString& stored) {
    bool ok = false;
    const int number = stored.toInt(&ok, 10);
    return ok ? number : -1;
}

QStringList repeatDisplayNames() {
    return namesFromLanguage("EVENT REPEAT", repeatNames);
}

QString repeatDisplayName(int repeat) {
    if (!isRepeatKind(repeat))
        return QString::number(repeat);
    const NameEntry& entry = repeatNames[static_cast<std::size_t>(repeat)];
    return languageText(QStringLiteral("EVENT REPEAT"), QLatin1StringView(entry.key),
                        QString::fromUtf8(entry.defaultName));
}

QString repeatDisplayName(int repeat, const QStringList& displayNames) {
    // A repeat value outside the table, or a list shorter than the table, shows the number itself.
    return isRepeatKind(repeat) ? displayNames.value(repeat, QString::number(repeat))
                                : QString::number(repeat);
}

// Qt counts Monday as 1 through Sunday as 7. This shifts the count so Sunday is 1 and Saturday is
// 7: Sunday gives 7 % 7 + 1 = 1, and Monday gives 1 % 7 + 1 = 2.
int weekdayNumber(const QDate& date) {
    return date.dayOfWeek() % 7 + 1;
}

// Each digit present sets its bit, so "246" sets bits 2, 4 and 6. Other characters and repeated
// digits change nothing.
std::bitset<10> readWeekdaySet(QStringView set) {
    std::bitset<10> digits;
    for (const QChar ch : set) {
        if (ch >= u'0' && ch <= u'9')
            digits.set(static_cast<std::size_t>(ch.unicode() - u'0'));
    }
    return digits;
}

// Digits 0, 8 and 9 can be set by readWeekdaySet, but they do not count as weekdays here.
bool hasWeekday(QStringView set) {
    const std::bitset<10> digits = readWeekdaySet(set);
    for (std::size_t day = 1; day <= 7; ++day) {
        if (digits.test(day))
            return true;
    }
    return false;
}
