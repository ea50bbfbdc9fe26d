#!/usr/bin/python3
"""The simulated day: runs the real program sped up and checks it from outside.

Draws 10,002 events of every repeat kind and lead with date_oracle.py's
draw_events, imports them with --import, then runs the program with --trace
under libfaketime, its clock starting at --start and running --speed times
as fast, for --hours hours of its time, on the display of DISPLAY. Each line
of the trace is stamped with the real moment it arrives, which gives the
program's moment: start + speed x the real time since the launch. Then:

- memory: the resident set (VmRSS) at the end is within 10 % of the one
  after the first simulated hour;
- reminders: every warning date_oracle.expected_warnings gives for the span
  from the first scan to the end is queued exactly once, at its moment
  (within --tolerance seconds of the program's time), and every event's date
  exported at the end is the oracle's. An event whose warnings change when
  the ends of the span move by the tolerance is left out as undecidable.
  The day is one of a program that has been running: each event is imported
  at its current occurrence, and one whose lead has begun at the start is
  marked as warned already. Otherwise the first scan would warn at once of
  some 1,800 events, more than the 1001 messages the queue keeps, and the
  mascot would play that backlog for hours;
- ticks: none takes longer than 50 ms of real time. The program measures a
  tick on its monotonic clock, which libfaketime runs as fast as the rest,
  so a traced "tick N ms" is N / speed real milliseconds. The start of a
  message (its window and first frame, "stage N ms"), which comes after
  the tick that took it, is shown beside them.

    simulated_day.py [--program build/vombrel-etirnel] [--hours 25] [--speed 60]
                     [--start '2026-10-24 21:00:00'] [--per-kind 1667] [--work DIR]

Prints the figures and ends with 1 when a check fails. The trace, stamped,
is kept in WORK/trace.log.
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
from datetime import datetime, timedelta, timezone

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "store"))
import date_oracle  # noqa: E402  (found through the path above)

ONE_SECOND = timedelta(seconds=1)
TICK_LIMIT_MS = 50.0
# "tick N ms, cpu M ms": the length of a tick and its processor time, both on
# the program's (sped up) clocks.
TICK_LINE = r"tick (\d+) ms, cpu (\d+) ms"
FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"


def prepare_user(work):
    """A fresh home whose user has given the personal data, chose no password
    and wants no greeting; returns the environment and the data folder."""
    home = os.path.join(work, "home")
    shutil.rmtree(work, ignore_errors=True)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/.config",
                       XDG_DATA_HOME=f"{home}/.local/share", XDG_CACHE_HOME=f"{home}/.cache",
                       XDG_RUNTIME_DIR=f"{work}/runtime", TZ="Europe/Budapest",
                       QT_QPA_PLATFORM="xcb")
    for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"):
        environment.pop(name, None)
    data = f"{home}/.local/share/Vombrel_E-Tirnel"
    registry = f"{home}/.config/Vombrel_E-Tirnel"
    for folder in (data, registry, environment["XDG_RUNTIME_DIR"]):
        os.makedirs(folder, mode=0o700)
    with open(f"{data}/settings.ini", "w", encoding="utf-8") as out:
        out.write("[ORDER]\nName=sim\nBirthday=1980.01.01\nGreeting=0\n")
    with open(f"{registry}/registry.ini", "w", encoding="utf-8") as out:
        out.write("[Software]\nVombrel_E-Tirnel\\Paswd=empty\n")
    return environment, data


def as_running(events, launch):
    """Moves each event to its current occurrence at launch (UTC) and marks
    the ones already in their warning window as warned; returns their IDs."""
    warned = set()
    at = date_oracle.local(launch)
    for event in events:
        wanted, current = date_oracle.expected_warnings(event, launch, launch)
        event["Date"] = event["AdmonishDate"] = current
        if wanted:
            warned.add(event["ID"])
            event.update(Last=True, AdmonishDate=at.date(), AdmonishTime=at.time())
    return warned


def run(command, environment):
    result = subprocess.run(command, env=environment, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({result.returncode}):\n{result.stderr}")


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def run_program(arguments, environment, data):
    """Runs the program for the span; returns the stamped trace lines, the
    RSS samples (real seconds, KiB), the real length and the exit status."""
    fake = dict(environment, LD_PRELOAD=FAKETIME_LIBRARY,
                FAKETIME=f"@{arguments.start} x{arguments.speed}")
    launched = time.monotonic()
    program = subprocess.Popen([arguments.program, "--data-dir", data, "--trace"], env=fake,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, errors="replace")
    lines = []

    def read_trace():
        for line in program.stderr:
            lines.append((time.monotonic() - launched, line.rstrip("\n")))

    reader = threading.Thread(target=read_trace, daemon=True)
    reader.start()
    length = arguments.hours * 3600 / arguments.speed
    samples = []
    while (elapsed := time.monotonic() - launched) < length and program.poll() is None:
        rss = resident_kib(program.pid)
        if rss is not None:
            samples.append((elapsed, rss))
        time.sleep(1)
    ended = time.monotonic() - launched
    program.send_signal(signal.SIGINT)
    try:
        status = program.wait(60)
    except subprocess.TimeoutExpired:
        program.kill()
        status = program.wait()
    reader.join(10)
    return lines, samples, ended, status


def check_memory(samples, speed, problems):
    hour = 3600 / speed
    after_hour = next((rss for elapsed, rss in samples if elapsed >= hour), None)
    if after_hour is None or len(samples) < 2:
        problems.append("the program ended before its first simulated hour")
        return
    end = samples[-1][1]
    peak = max(rss for _, rss in samples)
    print(f"memory: RSS {after_hour / 1024:.1f} MiB after the first hour, "
          f"{end / 1024:.1f} MiB at the end ({(end / after_hour - 1) * 100:+.1f} %), "
          f"peak {peak / 1024:.1f} MiB")
    if end > after_hour * 1.10:
        problems.append("RSS at the end is more than 10 % above the first hour's")


def check_ticks(lines, speed, problems):
    traced = [(int(m.group(1)), int(m.group(2))) for _, line in lines
              if (m := re.fullmatch(TICK_LINE, line))]
    if not traced:
        problems.append("no tick was traced")
        return
    real_ms = sorted(ms / speed for ms, _ in traced)
    slow = sum(1 for ms in real_ms if ms > TICK_LIMIT_MS)
    print(f"ticks: {len(real_ms)} traced, real time median {real_ms[len(real_ms) // 2]:.2f} ms, "
          f"99th percentile {real_ms[len(real_ms) * 99 // 100]:.2f} ms, "
          f"longest {real_ms[-1]:.2f} ms, {slow} over {TICK_LIMIT_MS:.0f} ms")
    if slow:
        problems.append(f"{slow} ticks took longer than {TICK_LIMIT_MS:.0f} ms")
        # The processor time tells work from waiting (for the disk, or for
        # the processor while other programs had it).
        for ms, cpu in sorted(traced):
            if ms / speed > TICK_LIMIT_MS:
                print(f"  a tick of {ms / speed:.1f} ms, {cpu / speed:.1f} ms of it on the processor")
    # A message's window and first frame come after the tick that took it;
    # shown for what they cost, not checked.
    stage_ms = sorted(int(m.group(1)) / speed for _, line in lines
                      if (m := re.fullmatch(r"stage (\d+) ms", line)))
    if stage_ms:
        print(f"message starts after their tick: {len(stage_ms)} traced, real time median "
              f"{stage_ms[len(stage_ms) // 2]:.2f} ms, 90th percentile "
              f"{stage_ms[len(stage_ms) * 9 // 10]:.2f} ms, longest {stage_ms[-1]:.2f} ms")


def queued_reminders(lines, moment_of):
    """Each event's queued reminders, as the program's moments (UTC)."""
    queued = {}
    for real, line in lines:
        if line.startswith("queue ") and (ids := re.findall(r"E(\d+)", line)):
            queued.setdefault(int(ids[-1]), []).append(moment_of(real))
    return queued


def check_reminders(arguments, events, warned, lines, moment_of, start, stop, exported,
                    problems):
    """Compares the queued reminders and the final dates with the oracle."""
    queued = queued_reminders(lines, moment_of)
    slack, none = timedelta(seconds=arguments.tolerance), timedelta(0)
    stored = date_oracle.read_export(exported)
    due = undecidable = 0
    latest = none
    for event in events:
        wanted, current = date_oracle.expected_warnings(event, start, stop)
        variants = [date_oracle.expected_warnings(event, start + shift, stop + later)
                    for shift, later in ((-slack, none), (slack, none), (none, -slack),
                                         (none, slack))]
        if any(len(w) != len(wanted) or c != current for w, c in variants):
            undecidable += 1
            continue
        stored_at = datetime.combine(event["Date"], event["Time"])
        if event["ID"] in warned and date_oracle.reached(stored_at + ONE_SECOND) > start:
            # The occurrence warned of before the span is still current at
            # its first scan: not warned again.
            wanted = [m for m in wanted if m != start]
        got = sorted(queued.get(event["ID"], []))
        due += len(wanted)
        described = f"E{event['ID']} kind {event['Repeat']} {event['Date']} {event['Time']}"
        dated = stored.get(event["ID"], {}).get("Date")
        if dated != current.isoformat():
            problems.append(f"{described}: dated {dated} at the end, the oracle says {current}")
        if len(got) != len(wanted):
            problems.append(f"{described}: queued at {[date_oracle.local(m) for m in got]}, "
                            f"the oracle says {[date_oracle.local(m) for m in wanted]}")
            continue
        for given, meant in zip(got, wanted):
            latest = max(latest, abs(given - meant))
            if abs(given - meant) > slack:
                problems.append(f"{described}: queued at {date_oracle.local(given)}, "
                                f"the oracle says {date_oracle.local(meant)}")
    print(f"reminders: span {date_oracle.local(start)} to {date_oracle.local(stop)} "
          f"(Europe/Budapest), {due} due, each queued once as the oracle says (farthest "
          f"{latest.total_seconds():.0f} s of the program's time from its moment); "
          f"{undecidable} events left out as undecidable at the ends of the span")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="build/vombrel-etirnel")
    parser.add_argument("--hours", type=float, default=25)
    parser.add_argument("--speed", type=int, default=60)
    parser.add_argument("--start", default="2026-10-24 21:00:00")
    parser.add_argument("--per-kind", type=int, default=1667)
    parser.add_argument("--seed", type=int, default=20261213)
    parser.add_argument("--tolerance", type=int, default=300,
                        help="seconds of the program's time a reminder may stray")
    parser.add_argument("--work", default="build/simulated-day")
    arguments = parser.parse_args()
    arguments.program = os.path.abspath(arguments.program)
    work = os.path.abspath(arguments.work)

    environment, data = prepare_user(work)
    around = datetime.strptime(arguments.start, "%Y-%m-%d %H:%M:%S")
    launch = around.replace(tzinfo=date_oracle.ZONE).astimezone(timezone.utc)
    events = date_oracle.draw_events(random.Random(arguments.seed), arguments.per_kind, around,
                                     important=False)
    warned = as_running(events, launch)
    drawn = os.path.join(work, "drawn.xml")
    date_oracle.write_import(drawn, events)
    run([arguments.program, "--data-dir", data, "--import", drawn], environment)
    print(f"{len(events)} events from {arguments.start} for {arguments.hours:g} hours at "
          f"x{arguments.speed}")

    lines, samples, end, status = run_program(arguments, environment, data)
    with open(os.path.join(work, "trace.log"), "w", encoding="utf-8") as out:
        out.writelines(f"{real:.3f} {line}\n" for real, line in lines)
    exported = os.path.join(work, "exported.xml")
    run([arguments.program, "--data-dir", data, "--export", exported], environment)

    problems = []
    if status != 0:
        problems.append(f"the program ended with {status}")
    check_memory(samples, arguments.speed, problems)
    check_ticks(lines, arguments.speed, problems)

    def moment_of(real):
        return launch + timedelta(seconds=real * arguments.speed)

    # The first tick's line comes at its end and says how long it took.
    first_tick = next(((real, int(m.group(1))) for real, line in lines
                       if (m := re.fullmatch(TICK_LINE, line))), None)
    if first_tick is None:
        problems.append("the program never ticked")
    else:
        start = moment_of(first_tick[0]) - timedelta(milliseconds=first_tick[1])
        check_reminders(arguments, events, warned, lines, moment_of, start, moment_of(end),
                        exported, problems)
    for problem in problems[:40]:
        print(problem)
    if problems:
        print(f"{len(problems)} problems")
        return 1
    print("The simulated day passed.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
