// The once-a-second maintenance step over a large event table in which no
// event is due: the cost every tick pays.
#include "platform/clock.h"
#include "settings/settings_file.h"
#include "store/event_scan.h"
#include "store/event_table.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class StillClock final : public Clock {
public:
    QDateTime moment{QDate(2026, 12, 12), QTime(12, 0)};
    QDateTime now() const override { return moment; }
    quint32 tickCount() const override { return 0; }
};

std::vector<EventRecord> futureEvents(int count) {
    std::vector<EventRecord> records;
    records.reserve(std::size_t(count));
    for (int index = 0; index < count; ++index) {
        EventRecord record;
        record.id = index + 1;
        record.title = QStringLiteral("Esemény %1").arg(index);
        record.category = QStringLiteral("1");
        record.repeat = index % 6;
        record.date = QDate(2027, 1, 1).addDays(index % 365);
        record.time = QTime(8, 0).addSecs(60 * (index % 600));
        record.repeatDayNr = 1;
        record.selectedDays = QStringLiteral("26");
        record.originalDate = record.date;
        record.originalTime = record.time;
        record.admonishDate = QDate(2026, 12, 1);
        record.admonishTime = QTime(8, 0);
        records.push_back(record);
    }
    return records;
}

void maintenanceStepWithNothingDue(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("database.dat"));
    EventTable::createFile(path, futureEvents(int(state.range(0))));
    EventTable table;
    table.open(path);
    StillClock clock;
    const SettingsFile settings(folder.filePath(QStringLiteral("settings.ini")));
    EventScan scan(table, clock,
                   EventScan::Hooks{.queueMessage = [](const QString&, int, int, bool) {}});
    // The first step after a start finds no stored moment and resets every
    // event; the steady state is measured.
    scan.runMaintenance(settings);
    for (auto _ : state) {
        clock.moment = clock.moment.addSecs(1);
        scan.runMaintenance(settings);
    }
}

// The first step after a year away: every one of the daily events is moved
// on to tomorrow. Each run opens a fresh copy of the file, so the records
// are new to the process.
void catchUpAfterAYearAway(benchmark::State& state) {
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("original.dat"));
    std::vector<EventRecord> records = futureEvents(int(state.range(0)));
    for (EventRecord& record : records) {
        record.repeat = 1;
        record.date = QDate(2025, 12, 12);
        record.originalDate = record.date;
    }
    EventTable::createFile(original, records);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = folder.filePath(QStringLiteral("run%1.dat").arg(run++));
        QFile::copy(original, path);
        auto table = std::make_unique<EventTable>();
        table->open(path);
        table->setSortFields(QStringLiteral("Date;Time;Title"));
        StillClock clock;
        EventScan scan(*table, clock,
                       EventScan::Hooks{.queueMessage = [](const QString&, int, int, bool) {}});
        state.ResumeTiming();
        scan.scanEvents();
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(maintenanceStepWithNothingDue)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(catchUpAfterAYearAway)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
