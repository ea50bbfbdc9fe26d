/*
 * Turns the engine's and the scan's local-time waits into a real end moment for skipping ticks.
 * That moment is capped by the next change of the UTC offset, the next random animation and the
 * next last-check write.
 */
#include "app/quiet_plan.h"

#include "store/occurrences.h"

#include <QTimeZone>

#include <algorithm>

QuietPlan planQuietTicks(const QDateTime& now, const ReminderEngine::QuietSpan& engine,
                         std::optional<qint64> scanQuietUntilLocal,
                         std::optional<qint64> nextLastVerifyWriteMs) {
    if (engine.nextTickActs)
        return {};
    qint64 untilLocal = engine.untilLocal;
    if (scanQuietUntilLocal)
        untilLocal = std::min(untilLocal, *scanQuietUntilLocal);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // With now at local 10:00 and untilLocal at 10:30, the difference of 1,800,000 ms is added to
    // now's real milliseconds.
    qint64 until = nowMs + (untilLocal - localMoment(now.date(), now.time()));
    if (const QTimeZone zone = now.timeZone(); zone.isValid() && zone.hasTransitions()) {
        const QDateTime change = zone.nextTransition(now).atUtc;
        if (change.isValid())
            until = std::min(until, change.toMSecsSinceEpoch());
    }
    until = std::min(until, nowMs + engine.randomDueInMs);
    if (nextLastVerifyWriteMs)
        until = std::min(until, *nextLastVerifyWriteMs);
    // A limit already reached gives no quiet span.
    if (until <= nowMs)
        return {};
    return QuietPlan{until, engine.watchesPrograms};
}
