// Reading an event that is taken as a one-off at its next occurrence: a rule
// of every third day, with a changed instance, begun in the year of the
// argument; its instances stepped from a start close to now, as the program
// does, and from the event's start.
#include "ical/calendar_reading.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray changedSeries(int year) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\n"
           "BEGIN:VEVENT\r\nUID:series\r\nDTSTAMP:20261201T080000Z\r\nSUMMARY:Harmadnaponta\r\n"
           "DTSTART;TZID=Europe/Budapest:" +
           QByteArray::number(year) +
           "0607T073000\r\nRRULE:FREQ=DAILY;INTERVAL=3\r\nEND:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:series\r\nDTSTAMP:20261201T080000Z\r\nSUMMARY:moved\r\n"
           "RECURRENCE-ID;TZID=Europe/Budapest:20261221T073000\r\n"
           "DTSTART;TZID=Europe/Budapest:20261222T110000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

void readSeries(benchmark::State& state, RuleWalk walk) {
    const QTimeZone zone("Europe/Budapest");
    const QDateTime now(QDate(2026, 12, 7), QTime(12, 0), zone);
    const QByteArray text = changedSeries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        StepBudget budget;
        benchmark::DoNotOptimize(readCalendar(text, now, zone, walk, budget));
    }
}

void readFromNearNow(benchmark::State& state) {
    readSeries(state, RuleWalk::FromNearNow);
}
BENCHMARK(readFromNearNow)->Arg(1013)->Arg(1900)->Arg(2020)->Unit(benchmark::kMicrosecond);

void readFromStart(benchmark::State& state) {
    readSeries(state, RuleWalk::FromStart);
}
BENCHMARK(readFromStart)->Arg(1013)->Arg(1900)->Arg(2020)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
