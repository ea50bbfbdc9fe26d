// The look at the running programs that a tick takes while program-start
// entries are armed: 500 processes in a folder laid out like /proc, the first
// look (every process read), the steady state (nothing new since the last
// look) with a pass over the folder, without one when its "loadavg" says
// that no process started or ended, and when only short-lived processes came
// and went; the real /proc alongside.
#include "platform/process_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int processCount = 500;

const QString& fakeProcRoot() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QDir root(folder.path());
        for (int pid = 1000; pid < 1000 + processCount; ++pid) {
            const QString name = QString::number(pid);
            root.mkdir(name);
            QFile::link(QStringLiteral("/usr/bin/program-%1").arg(pid),
                        root.filePath(name + QStringLiteral("/exe")));
        }
        return folder.path();
    }();
    return path;
}

void BM_FirstLook(benchmark::State& state) {
    for (auto _ : state) {
        const ProcProcessList processes(fakeProcRoot());
        benchmark::DoNotOptimize(processes.snapshot());
    }
}
BENCHMARK(BM_FirstLook)->Unit(benchmark::kMicrosecond);

void BM_LookWithNothingNew(benchmark::State& state) {
    const ProcProcessList processes(fakeProcRoot());
    processes.snapshot();
    processes.snapshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(processes.snapshot());
}
BENCHMARK(BM_LookWithNothingNew)->Unit(benchmark::kMicrosecond);

// The fake tree with a "loadavg" whose last id the kernel handed out is set by
// the caller; the tree goes back in place afterwards.
class FakeProcWithLoadavg {
public:
    FakeProcWithLoadavg()
        : root(folder.filePath(QStringLiteral("proc"))) {
        QDir().rename(fakeProcRoot(), root);
        setLastId(1499);
    }
    ~FakeProcWithLoadavg() {
        QFile::remove(root + QStringLiteral("/loadavg"));
        QDir().rename(root, fakeProcRoot());
    }
    void setLastId(quint64 id) {
        QFile loadavg(root + QStringLiteral("/loadavg"));
        loadavg.open(QIODevice::WriteOnly | QIODevice::Truncate);
        loadavg.write("0.00 0.01 0.05 1/600 " + QByteArray::number(id) + '\n');
    }
    const QString& path() const { return root; }

private:
    QTemporaryDir folder;
    QString root;
};

void BM_LookWithNothingStartedOrEnded(benchmark::State& state) {
    FakeProcWithLoadavg proc;
    const ProcProcessList processes(proc.path());
    processes.snapshot();
    processes.snapshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(processes.snapshot());
}
BENCHMARK(BM_LookWithNothingStartedOrEnded)->Unit(benchmark::kMicrosecond);

// A quiet desktop: a few short-lived processes (a shell's commands) have
// come and gone since the last look.
void BM_LookAfterShortLivedProcesses(benchmark::State& state) {
    FakeProcWithLoadavg proc;
    const ProcProcessList processes(proc.path());
    processes.snapshot();
    processes.snapshot();
    quint64 lastId = 1499;
    for (auto _ : state) {
        state.PauseTiming();
        lastId += 3;
        proc.setLastId(lastId);
        state.ResumeTiming();
        benchmark::DoNotOptimize(processes.snapshot());
    }
}
BENCHMARK(BM_LookAfterShortLivedProcesses)->Unit(benchmark::kMicrosecond);

void BM_LookAtRealProc(benchmark::State& state) {
    const ProcProcessList processes;
    processes.snapshot();
    processes.snapshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(processes.snapshot());
}
BENCHMARK(BM_LookAtRealProc)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
