#pragma once

#include "engine/reminder_engine.h"
#include "platform/tick_gate.h"

#include <QDateTime>

#include <optional>

// The real moment until which the ticks after the one at now do nothing:
// the earliest of what the engine and the event scan wait for (local
// moments, whose distance from now is real time only while the offset from
// UTC stays, so the next change of the offset ends the span too), the next
// random animation and the next write of the last-check time. No span when
// the next tick may act.
QuietPlan planQuietTicks(const QDateTime& now, const ReminderEngine::QuietSpan& engine,
                         std::optional<qint64> scanQuietUntilLocal,
                         std::optional<qint64> nextLastVerifyWriteMs);
