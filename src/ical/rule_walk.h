#pragma once

#include "ical/ical_mapping.h"

#include <libical/ical.h>

#include <QDateTime>

// False when no day of any year meets the rule's BYMONTH, BYMONTHDAY and
// BYYEARDAY together (30 February, 31 April, the 60th day in January ...),
// or when a monthly or yearly rule's BYSETPOS positions all lie past the
// instances a period can have: libical then yields no instance, after
// searching period by period up to the year 2582.
bool ruleCanMatch(const icalrecurrencetype& rule);

// One rule as it is walked within a budget: libical steps through rule,
// whose UNTIL keeps its search within the steps allowed, and the walk keeps
// the COUNT itself (libical takes no rule with both). steps is 0 once the
// budget is spent.
struct BoundedWalk {
    icalrecurrencetype rule;
    int count = 0;
    qint64 steps = 0;
};

// A walk of rule from from (a start of the rule) of at most maximumSteps
// steps that looks no further than a few years' worth of the rule's periods
// past now (a local time as from's).
BoundedWalk boundedWalk(const icalrecurrencetype& rule, const icaltimetype& from,
                        const QDateTime& now, qint64 maximumSteps, const StepBudget& budget);

// Takes from budget what the walk from from cost: its steps, or the periods
// from from to reached (its last instance, or its UNTIL when it ran out),
// whichever is more.
void charge(StepBudget& budget, const BoundedWalk& walk, const icaltimetype& from,
            const icaltimetype& reached, qint64 steps);

// Takes from budget what libical may have spent before refusing to start
// walk from from: a monthly or yearly rule whose first period with an
// instance it finds too late has been searched up to the year 2582.
void chargeRefusedStart(StepBudget& budget, const BoundedWalk& walk, const icaltimetype& from);
