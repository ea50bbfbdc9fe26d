#pragma once

#include <libical/ical.h>

#include <QDate>

// A start for the instances of rule that lies in step with the event's start
// (whole periods of the rule after it) and whose period ends by before: from
// it, libical's iterator gives every instance on or after before that it gives
// from start. Without such a start (a rule with COUNT, one that repeats more
// often than daily or in another calendar, a weekly one naming weekdays begun
// before 1583, or a start already close to before), it is start itself.
icaltimetype ruleStartBefore(const icalrecurrencetype& rule, const icaltimetype& start,
                             const QDate& before);
