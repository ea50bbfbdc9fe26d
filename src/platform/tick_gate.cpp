#include "platform/tick_gate.h"

#include "platform/process_list.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string_view>
#include <utility>

namespace {

// Time synchronisation slews the system clock by well under this between
// two plans; a larger gap is the clock set or the machine woken.
constexpr qint64 clockStepToleranceMs = 1000;

qint64 millisecondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The C library reads the local zone from /etc/localtime unless TZ names
// one; a new zone there shows as a new file or a new change time.
quint64 zoneFileStamp() {
    if (std::getenv("TZ"))
        return 0;
    struct stat info {};
    if (::stat("/etc/localtime", &info) != 0)
        return 0;
    return quint64(info.st_ino) ^ (quint64(info.st_ctim.tv_sec) << 20) ^
           quint64(info.st_ctim.tv_nsec) ^ (quint64(info.st_mtim.tv_sec) << 40);
}

// Watches /etc for a new /etc/localtime, which is a link replaced when the
// zone is set; none when TZ names the zone or no watch can be made.
int watchZoneFile() {
    if (std::getenv("TZ"))
        return -1;
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0)
        return -1;
    if (inotify_add_watch(watch, "/etc",
                          IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE) < 0) {
        ::close(watch);
        return -1;
    }
    return watch;
}

// Whether the events waiting on the watch name the zone file.
bool zoneFileChanged(int watch) {
    bool changed = false;
    alignas(inotify_event) char events[4096];
    for (ssize_t length; (length = ::read(watch, events, sizeof events)) > 0;) {
        for (const char* at = events; at < events + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && std::string_view(event->name) == "localtime")
                changed = true;
            at += sizeof(inotify_event) + event->len;
        }
    }
    return changed;
}

} // namespace

bool tickMayAct(const QuietPlan& plan, const GateLook& atPlan, const GateLook& now) {
    if (!plan.quietUntilMs || now.activity != atPlan.activity ||
        now.zoneStamp != atPlan.zoneStamp || now.utcOffsetSeconds != atPlan.utcOffsetSeconds ||
        now.realMs >= *plan.quietUntilMs)
        return true;
    const qint64 drift = (now.realMs - now.monotonicMs) - (atPlan.realMs - atPlan.monotonicMs);
    if (drift > clockStepToleranceMs || drift < -clockStepToleranceMs)
        return true;
    return plan.watchesPrograms && !now.programsUnchanged;
}

TickGate::TickGate(PassTick passTickOn, const ProcessList& processList, int interval)
    : passTick(std::move(passTickOn))
    , programs(processList)
    , intervalMs(interval)
    , wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , zoneWatch(watchZoneFile())
    , thread([this] { run(); }) {}

TickGate::~TickGate() {
    stopping = true;
    // Without the wake-up the thread still sees the flag within a second.
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    thread.join();
    for (const int file : {wakeFd, zoneWatch}) {
        if (file >= 0)
            ::close(file);
    }
}

void TickGate::setRunning(bool run) {
    running = run;
}

void TickGate::beginTick() {
    const std::lock_guard lock(planLock);
    plan = QuietPlan();
}

void TickGate::endTick() {
    tickInFlight = false;
}

std::optional<qint64> TickGate::takePassedOver() {
    const std::lock_guard lock(planLock);
    return std::exchange(passedOverMs, std::nullopt);
}

void TickGate::planQuiet(const QuietPlan& quiet) {
    const GateLook look = lookNow(false);
    const std::lock_guard lock(planLock);
    plan = quiet;
    atPlan = look;
}

GateLook TickGate::lookNow(bool withPrograms) const {
    GateLook look;
    look.realMs = millisecondsOf(CLOCK_REALTIME);
    look.monotonicMs = millisecondsOf(CLOCK_MONOTONIC);
    // Without a watch the zone file is looked at every second.
    look.zoneStamp = zoneWatch >= 0 ? zoneChanges.load() : zoneFileStamp();
    look.activity = activity.load(std::memory_order_relaxed);
    // The zone the C library has loaded; the plan's local moments are real
    // ones only while this offset stays.
    const time_t seconds = time_t(look.realMs / 1000);
    tm local{};
    localtime_r(&seconds, &local);
    look.utcOffsetSeconds = local.tm_gmtoff;
    look.programsUnchanged = !withPrograms || programs.unchangedSinceLastLook();
    return look;
}

void TickGate::run() {
    // The second is kept on the monotonic clock; poll() also ends early
    // when the destructor wakes the thread.
    qint64 next = millisecondsOf(CLOCK_MONOTONIC) + intervalMs;
    while (!stopping) {
        const qint64 wait = next - millisecondsOf(CLOCK_MONOTONIC);
        if (wait > 0) {
            pollfd wakes[] = {{wakeFd, POLLIN, 0}, {zoneWatch, POLLIN, 0}};
            if (::poll(wakes, zoneWatch >= 0 ? 2 : 1, int(wait)) > 0 &&
                (wakes[1].revents & POLLIN) && zoneFileChanged(zoneWatch))
                ++zoneChanges;
            continue;
        }
        next += intervalMs;
        if (const qint64 now = millisecondsOf(CLOCK_MONOTONIC); next <= now)
            next = now + intervalMs;
        second();
    }
}

void TickGate::second() {
    if (!running || tickInFlight)
        return;
    bool watchesPrograms = false;
    {
        const std::lock_guard lock(planLock);
        watchesPrograms = plan.quietUntilMs && plan.watchesPrograms;
    }
    const GateLook look = lookNow(watchesPrograms);
    {
        const std::lock_guard lock(planLock);
        if (!tickMayAct(plan, atPlan, look)) {
            passedOverMs = look.realMs;
            return;
        }
    }
    tickInFlight = true;
    passTick();
}
