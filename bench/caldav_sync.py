#!/usr/bin/python3
"""The sync's speed against a local Radicale (loopback, htpasswd with bcrypt):

  - first sync server -> here: N events in the calendar (written straight
    into Radicale's storage folder), a fresh database taking them in;
  - incremental sync after one local change;
  - incremental sync after one change by another client on the server;
  - a sync with nothing to do;
  - first sync here -> server: --push events in a database, an empty
    calendar (one PUT each; Radicale takes tens of milliseconds per PUT, so
    this is kept smaller by default).

Wall time of each `vombrel-etirnel --sync` and the largest resident set of
the program over the runs. Runs by hand, never under CTest:

    bench/caldav_sync.py [--program build/vombrel-etirnel] [--events 10000] [--repeat 3]
                         [--server-folder /dev/shm] [--push 1000]
"""

import argparse
import os
import resource
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "caldav"))
import radicale_fixture  # noqa: E402


def data_folder(work, name, server_url, calendar):
    folder = os.path.join(work, name) + "/"
    os.makedirs(folder)
    with open(folder + "settings.ini", "w", encoding="utf-8") as settings:
        settings.write(f"[CALENDAR]\nServer={server_url}\nUser={radicale_fixture.USER}\n"
                       f"Collection={calendar}\n")
    return folder


def sync(program, folder):
    env = dict(os.environ, VOMBREL_CALDAV_PASSWORD=radicale_fixture.PASSWORD)
    start = time.perf_counter()
    done = subprocess.run([program, "--data-dir", folder, "--sync"], env=env,
                          capture_output=True, text=True, stdin=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        raise SystemExit(f"--sync failed: {done.stderr}")
    return seconds, done.stdout.strip()


def seed_calendar(server, calendar, count):
    """Writes the events as Radicale's own item files, as if a second client
    had put them there one by one."""
    path = calendar.url.path.strip("/")
    folder = os.path.join(server.folder, "collections", "collection-root", *path.split("/"))
    for n in range(count):
        month, day, hour = 1 + n % 12, 1 + n % 28, n % 24
        rule = ("", "RRULE:FREQ=DAILY\r\n", "RRULE:FREQ=MONTHLY\r\n", "RRULE:FREQ=YEARLY\r\n")[n % 4]
        with open(os.path.join(folder, f"bench-{n}.ics"), "w", encoding="utf-8") as item:
            item.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
                       f"BEGIN:VEVENT\r\nUID:bench-{n}\r\nDTSTAMP:20261201T000000Z\r\n"
                       f"DTSTART:2027{month:02d}{day:02d}T{hour:02d}0000Z\r\n{rule}"
                       f"SUMMARY:Esemény {n}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")


def add_events(folder, count):
    with sqlite3.connect(folder + "database.dat") as db:
        db.executemany(
            "INSERT INTO events (Title, Category, Repeat, Date, Time, SelectedDays, RepeatDayNr, "
            "ShowTimeDay, ShowTimeHour, ShowTimeMinute, Important, Source, DeleteTime, Last, "
            "AdmonishDate, AdmonishTime, OriginalDate, OriginalTime) VALUES (?, ?, ?, ?, ?, '', "
            "1, 0, ?, 0, 1, 0, 15, 0, '2026-12-01', '09:00:00', ?, ?)",
            [(f"Esemény {n}\r\n", str(n % 4), (0, 1, 4, 5)[n % 4],
              f"2027-{1 + n % 12:02d}-{1 + n % 28:02d}", f"{n % 24:02d}:{n % 60:02d}:00",
              n % 3, f"2027-{1 + n % 12:02d}-{1 + n % 28:02d}", f"{n % 24:02d}:{n % 60:02d}:00")
             for n in range(count)])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(root, "build", "vombrel-etirnel"))
    parser.add_argument("--events", type=int, default=10000)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--push", type=int, default=1000)
    parser.add_argument("--server-folder", default=None,
                        help="where Radicale keeps its files (/dev/shm: fsync costs nothing, "
                        "so the program is measured rather than the disk)")
    options = parser.parse_args()
    program = os.path.abspath(options.program)
    work = tempfile.mkdtemp(prefix="vombrel-bench-sync-")
    server_work = tempfile.mkdtemp(prefix="vombrel-bench-radicale-", dir=options.server_folder)
    server = radicale_fixture.Radicale(os.path.join(server_work, "radicale"))
    server.start()
    try:
        principal = radicale_fixture.client(server).principal()
        calendar = principal.make_calendar(name="Bench")
        seed_calendar(server, calendar, options.events)
        here = data_folder(work, "here", server.url, "Bench")
        seconds, summary = sync(program, here)
        print(f"first sync, {options.events} events server -> a fresh database: "
              f"{seconds:.2f} s ({summary})")

        local, remote, quiet = [], [], []
        for round_number in range(options.repeat):
            with sqlite3.connect(here + "database.dat") as db:
                db.execute("UPDATE events SET Title = ? WHERE ID = (SELECT min(ID) FROM events)",
                           (f"Változott {round_number}\r\n",))
            local.append(sync(program, here)[0])
            event = calendar.event_by_uid("bench-1")
            event.vobject_instance.vevent.summary.value = f"Máshol változott {round_number}"
            event.save()
            remote.append(sync(program, here)[0])
            quiet.append(sync(program, here)[0])
        print(f"incremental sync, one local change: median {statistics.median(local):.2f} s "
              f"of {[round(s, 2) for s in local]}")
        print(f"incremental sync, one change on the server: median "
              f"{statistics.median(remote):.2f} s of {[round(s, 2) for s in remote]}")
        print(f"sync with nothing to do: median {statistics.median(quiet):.2f} s "
              f"of {[round(s, 2) for s in quiet]}")

        principal.make_calendar(name="Push")
        there = data_folder(work, "there", server.url, "Push")
        sync(program, there)  # makes the database
        add_events(there, options.push)
        seconds, summary = sync(program, there)
        print(f"first sync, {options.push} events here -> an empty calendar: {seconds:.2f} s "
              f"({summary})")
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        print(f"largest resident set of the program over the runs: "
              f"{peak / 1024:.0f} MiB")
    finally:
        server.close()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(server_work, ignore_errors=True)


if __name__ == "__main__":
    main()
