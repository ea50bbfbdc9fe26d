#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>
#include <QVariant>

#include <array>
#include <bitset>
#include <optional>
#include <string_view>

// One event: a row of the event table. The field order below is the order in
// which callers address fields by position, so it never changes.
struct EventRecord {
    qint64 id = 0; // 0 until the table assigns one when the record is first posted
    QString title;
    QString category;
    int repeat = 0;
    QDate date;
    QTime time;
    QString selectedDays;
    int repeatDayNr = 0;
    int showTimeDay = 0;
    int showTimeHour = 0;
    int showTimeMinute = 0;
    bool important = false;
    int source = 0;
    int deleteTime = 0;
    bool last = false;
    QDate admonishDate;
    QTime admonishTime;
    QDate originalDate;
    QTime originalTime;

    friend bool operator==(const EventRecord&, const EventRecord&) = default;
};

// Field positions.
enum EventField : int {
    FieldId = 0,
    FieldTitle,
    FieldCategory,
    FieldRepeat,
    FieldDate,
    FieldTime,
    FieldSelectedDays,
    FieldRepeatDayNr,
    FieldShowTimeDay,
    FieldShowTimeHour,
    FieldShowTimeMinute,
    FieldImportant,
    FieldSource,
    FieldDeleteTime,
    FieldLast,
    FieldAdmonishDate,
    FieldAdmonishTime,
    FieldOriginalDate,
    FieldOriginalTime,
    EventFieldCount
};

enum class FieldType { AutoIncrement, String, Integer, Date, Time, Boolean };

struct FieldDefinition {
    const char* name;
    FieldType type;
    int size; // characters, for strings; 0 otherwise
};

inline constexpr int titleSize = 1024;
inline constexpr int categorySize = 30;
inline constexpr int selectedDaysSize = 7;

inline constexpr std::array<FieldDefinition, EventFieldCount> eventFields = {{
    {"ID", FieldType::AutoIncrement, 0},
    {"Title", FieldType::String, titleSize},
    {"Category", FieldType::String, categorySize},
    {"Repeat", FieldType::Integer, 0},
    {"Date", FieldType::Date, 0},
    {"Time", FieldType::Time, 0},
    {"SelectedDays", FieldType::String, selectedDaysSize},
    {"RepeatDayNr", FieldType::Integer, 0},
    {"ShowTimeDay", FieldType::Integer, 0},
    {"ShowTimeHour", FieldType::Integer, 0},
    {"ShowTimeMinute", FieldType::Integer, 0},
    {"Important", FieldType::Boolean, 0},
    {"Source", FieldType::Integer, 0},
    {"DeleteTime", FieldType::Integer, 0},
    {"Last", FieldType::Boolean, 0},
    {"AdmonishDate", FieldType::Date, 0},
    {"AdmonishTime", FieldType::Time, 0},
    {"OriginalDate", FieldType::Date, 0},
    {"OriginalTime", FieldType::Time, 0},
}};

// The position of a field, matched without regard to case; -1 when none has that name.
int eventFieldPosition(QStringView name);

// A field's value typed by its field type: qint64, QString, int, QDate, QTime or bool.
QVariant eventFieldValue(const EventRecord& record, int position);
// Typed reads of a field by position, for fields of the matching type:
// strings; dates; times; integers, booleans (0 or 1) and the ID.
const QString& eventText(const EventRecord& record, int position);
QDate eventDate(const EventRecord& record, int position);
QTime eventTime(const EventRecord& record, int position);
qint64 eventNumber(const EventRecord& record, int position);
// Stores value into the field, converting it to the field's type the way the
// table's typed accessors do (text is read in the regional formats). Throws
// std::invalid_argument when the value cannot be converted.
void setEventFieldValue(EventRecord& record, int position, const QVariant& value);

// Brings a record into the form the table stores: string fields cut to their
// sizes, times to whole seconds.
void normalizeForStorage(EventRecord& record);
// What keeps a record from being stored, or an empty text when nothing does:
// a date or time that is missing or outside the years 1 to 9999, a string
// longer than its field, a warning lead part outside 0-364 days, 0-23 hours
// or 0-59 minutes. Repeat kind, interval, source and delete time may hold
// any integer (the occurrence rules say how odd values behave).
QString recordProblem(const EventRecord& record);

// The text forms of dates and times in the database file and the export:
// "yyyy-MM-dd" and "HH:mm:ss".
QString isoDateText(const QDate& date);
QString isoTimeText(const QTime& time);
std::optional<QDate> parseIsoDate(std::string_view text);
std::optional<QTime> parseIsoTime(std::string_view text);
// Cuts text to at most size UTF-16 units without splitting a surrogate pair.
QString cutText(const QString& text, int size);

// Category codes "0" to "7".
enum class EventCategory { Family, Other, School, Work, Nameday, Feast, Hidden, Birthday };
inline constexpr int categoryCount = 8;

QString categoryCode(EventCategory category);
// The display names of the eight categories, from the language file, in code order.
QStringList categoryDisplayNames();
// A code gives its display name; any other stored value is itself the name.
QString categoryDisplayName(const QString& stored);
// The same with the names read once, for long lists.
QString categoryDisplayName(const QString& stored, const QStringList& displayNames);
// A typed category equal to a display name (letters A-Z compared without
// case, accented letters exactly) is stored as its code, else as typed.
QString storedCategory(const QString& typed);
// The category number of a stored value: its decimal integer, or -1.
int categoryNumber(const QString& stored);

enum class RepeatKind { None = 0, Days = 1, NDays = 2, Weeks = 3, Months = 4, Years = 5 };
inline constexpr int repeatKindCount = 6;

// The display names of the repeat kinds, from the language file; the index is the code.
QStringList repeatDisplayNames();
// A kind outside 0 to 5 is shown as its number.
QString repeatDisplayName(int repeat);
QString repeatDisplayName(int repeat, const QStringList& displayNames);

// Weekday numbering of the weekday set: 1 Sunday ... 7 Saturday.
int weekdayNumber(const QDate& date);
// The digits that occur in a weekday set; other characters are skipped.
// Digits 0, 8 and 9 are kept but never match a weekday.
std::bitset<10> readWeekdaySet(QStringView set);
// True when the set names at least one weekday from 1 to 7.
bool hasWeekday(QStringView set);
