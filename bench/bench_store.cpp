// The event store with 100,000 events: opening the database, posting one
// changed record, applying a filter, and the warning checks over every record.
#include "store/event_table.h"
#include "store/occurrences.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int eventCount = 100'000;

// Each field cycles with a different period, so values mix across records. Index 3001 gives date
// 2020.01.02, time 01:01, category 1, repeat 1, repeatDayNr 2 and showTimeHour 1.
EventRecord generatedEvent(int index) {
    EventRecord record;
    record.id = index + 1;
    record.title =
        QStringLiteral("<B>Esemény %1</B><BR>Fogorvos, bevásárlás, születésnap").arg(index);
    record.category = QString::number(index % 8);
    record.repeat = index % 6;
    record.date = QDate(2020, 1, 1).addDays(index % 3000);
    record.time = QTime(index % 24, index % 60);
    record.selectedDays = QStringLiteral("26");
    record.repeatDayNr = 1 + index % 30;
    record.showTimeHour = index % 3;
    record.important = true;
    record.deleteTime = 15;
    // The chained assignment sets the original date first and then copies it into the warning
    // date; the same happens for the times.
    record.admonishDate = record.originalDate = record.date;
    record.admonishTime = record.originalTime = record.time;
    return record;
}

// One database file of eventCount events for all benchmarks of the run.
const QString& databasePath() {
    // Both statics are set up on the first call only. The folder, and with it the file, lasts
    // until the process ends, so every benchmark reads the same 100,000 records.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("database.dat"));
        std::vector<EventRecord> records;
        records.reserve(eventCount);
        for (int index = 0; index < eventCount; ++index)
            records.push_back(generatedEvent(index));
        EventTable::createFile(file, records);
        return file;
    }();
    return path;
}

void openDatabase(benchmark::State& state) {
    const QString& path = databasePath();
    for (auto _ : state) {
        EventTable table;
        table.open(path);
        table.setSortFields(QStringLiteral("Date;Time;Title"));
        benchmark::DoNotOptimize(table.recordCount());
    }
}
BENCHMARK(openDatabase)->Unit(benchmark::kMillisecond);

// One post per repetition, so the median of the repetitions is the median post.
void postChangedRecord(benchmark::State& state) {
    // Static, so the table is opened only in the first repetition and stays open for the other
    // 199. The opening cost never enters a post's time.
    static EventTable table;
    if (!table.isActive()) {
        table.open(databasePath());
        table.setSortFields(QStringLiteral("Date;Time;Title"));
    }
    static int round = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 100,000, so the ids visit every record once before repeating
        // and jump across the table: rounds 0, 1 and 2 give 1, 7920 and 15839.
        table.locateById(1 + (round * 7919) % eventCount);
        table.edit();
        // Both changes ensure the post really alters the record, and the date change can move it
        // in the Date sort order.
        table.buffer().date = table.buffer().date.addDays(1);
        table.buffer().last = !table.buffer().last;
        table.post();
        ++round;
    }
}
BENCHMARK(postChangedRecord)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void applyFilter(benchmark::State& state) {
    EventTable table;
    table.open(databasePath());
    table.setSortFields(QStringLiteral("Date;Time;Title"));
    table.setFilterCallback([](const EventRecord& record) {
        return record.title.contains(QStringLiteral("fogorvos"), Qt::CaseInsensitive);
    });
    table.setFiltered(true);
    int round = 0;
    for (auto _ : state) {
        // The category cycles from '0' to '7', so no two consecutive calls get the same filter
        // text: round 9 gives '1'.
        table.setFilter(QStringLiteral("([Category] = '%1') and ([Date] >= '2021.01.01' and "
                                       "[Date] <= '2026.12.31')")
                            .arg(round++ % 8));
        benchmark::DoNotOptimize(table.recordCount());
    }
}
BENCHMARK(applyFilter)->Unit(benchmark::kMillisecond);

void warningChecksOverEveryRecord(benchmark::State& state) {
    EventTable table;
    table.open(databasePath());
    // The records' dates run from 2020 to early 2028, so this fixed day leaves both past and
    // future events for the checks to judge.
    const QDate today(2024, 6, 1);
    const QTime now(12, 0);
    for (auto _ : state) {
        int count = 0;
        for (const EventRecord& record : table.allRecords())
            count += int(isPast(record, today, now)) + int(warningDue(record, today, now));
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(warningChecksOverEveryRecord)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
