#pragma once

#include "ical/ical_mapping.h"

// How the reader finds the next occurrence of an event it takes as a one-off:
// by stepping through each rule's instances from a start of the rule close to
// now, as readCalendar does, or from DTSTART through every instance, which
// gives the same occurrence, only slower.
enum class RuleWalk { FromNearNow, FromStart };

CalendarReading readCalendar(const QByteArray& text, const QDateTime& now, const QTimeZone& zone,
                             RuleWalk walk, StepBudget& budget);
