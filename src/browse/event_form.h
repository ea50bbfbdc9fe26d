#pragma once

#include "store/event_record.h"
#include "store/occurrences.h"
#include "store/title_display.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class EventTable;

// The fields of the event dialog as the user left them, without a window:
// the rules of checking, loading and saving an event work on this.
struct EventForm {
    QString title; // the text box, lines separated by "\n"
    QString category;
    int repeat = 0; // the selected repeat entry, equal to the repeat kind
    int dayNr = 1;
    QString date; // the date box's text, in the short date format
    QTime time;   // hour and minute
    // Monday to Sunday, in the order of the dialog's day boxes.
    std::array<bool, 7> days{};
    int leadDays = 0;
    int leadHours = 1;
    int leadMinutes = 0;
};

// The dialog's fields for a new event at the moment now: today, the current
// hour and minute, no repetition, a lead of one hour.
EventForm newEventForm(const QDateTime& now);
// The dialog's fields showing a stored record.
EventForm formFromRecord(const EventRecord& record);

// A message of the dialog: section and key of the language file, and the
// Hungarian default.
struct EventFormMessage {
    const char* section;
    const char* key;
    const char* defaultText;
    friend bool operator==(const EventFormMessage&, const EventFormMessage&) = default;
};

inline constexpr EventFormMessage noTitleMessage{"ERROR", "NoTitle",
                                                 "Az Esemény leírása mezőt ki kell tölteni!"};
inline constexpr EventFormMessage noCategoryMessage{"ERROR", "NoCategory",
                                                    "Nincs kiválasztott kategoria!"};
inline constexpr EventFormMessage formatDateMessage{"ERROR", "FormatData", "Hibás dátum formátum!"};
inline constexpr EventFormMessage formatTimeMessage{"ERROR", "FormatTime", "Hibás idő formátum!"};
inline constexpr EventFormMessage admonishDateMessage{"WARNING", "AdmonishDate",
                                                      "A választott időpont már elmúlt!"};
inline constexpr EventFormMessage noSelectedDayMessage{"ERROR", "NoSelectedDay",
                                                       "Egyik nap sincs kiválasztva!"};

// The checks of OK in their order; the first that fails gives its message.
// A moment at or before now is refused for every kind but Weeks, whose date
// comes from the checked days.
std::optional<EventFormMessage> checkEventForm(const EventForm& form, const QDateTime& now);

// Writes the dialog's fields into a record that passed the checks: title
// (each line followed by CR LF), category (a display name stored as its
// code), repeat, interval, time, weekday set, date (for Weeks the first
// checked weekday still to come), lead, and the fixed values of an entered
// event. ID and the warning bookkeeping are left to the caller.
void writeFormToRecord(const EventForm& form, const QDateTime& now, EventRecord& record);

// The weekday set of the day boxes: the digits of the checked days in
// ascending order, Sunday "1" to Saturday "7".
QString weekdaySetOf(const std::array<bool, 7>& mondayFirst);
std::array<bool, 7> daysOfWeekdaySet(QStringView set);

// The warning moment the dialog previews; none while the date does not read.
std::optional<WarningMoment> previewWarning(const EventForm& form);

// The dates that hold at least one event, as the date picker marks them.
QSet<QDate> eventDates(const EventTable& table);
