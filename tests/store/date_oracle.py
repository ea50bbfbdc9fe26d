#!/usr/bin/python3
"""An oracle for the program's warning moments that shares none of its code.

Draws random events of every repeat kind and warning lead (fixed seed),
brings them into a database with the program's --import, reads them back
with its --export, runs the event scan over them on a ticking clock
(warning_probe) and compares every reminder it queues, and every event's date
at the end, with what python-dateutil's rrule and tz compute, in
Europe/Budapest, across both changes of daylight saving, 29 February and
month ends.

    date_oracle.py --program PROGRAM --probe PROBE --work DIR [--per-kind N]

The functions are shared with bench/simulated-day.sh (draw_events,
write_import, expected_warnings).

The program's rules that differ from a plain rrule, each modelled below:
- A monthly or yearly event steps one month (or twelve) at a time from its
  stored date, and a day cut to a shorter month stays cut: 31 January, 28
  February, 28 March. rrule(MONTHLY, bymonthday=31) would skip the short
  months instead, and bymonthday=-1 would return to the 31st.
- A weekly event's stored date is its current occurrence even when its
  weekday is not in the set; the set counts from then on.
- A past event moves to its first occurrence strictly after the present; the
  occurrences in between are skipped, not warned late.
- The lead is taken off the occurrence on the wall clock (as Python's own
  datetime arithmetic does), and a warning moment that the change to summer
  time skips is reached when the clock reads the first time after the gap.
"""
import argparse
import calendar
import os
import random
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from datetime import date, datetime, time, timedelta, timezone
from xml.sax.saxutils import quoteattr

from dateutil import rrule, tz

ZONE = tz.gettz("Europe/Budapest")
GRACE = timedelta(seconds=50)
ONE_SECOND = timedelta(seconds=1)
NONE, DAYS, NDAYS, WEEKS, MONTHS, YEARS = range(6)
# Weekday set digits: 1 Sunday ... 7 Saturday.
WEEKDAYS = {1: rrule.SU, 2: rrule.MO, 3: rrule.TU, 4: rrule.WE, 5: rrule.TH, 6: rrule.FR,
            7: rrule.SA}

FIELDS = [("ID", "autoinc", None), ("Title", "string", 1024), ("Category", "string", 30),
          ("Repeat", "integer", None), ("Date", "date", None), ("Time", "time", None),
          ("SelectedDays", "string", 7), ("RepeatDayNr", "integer", None),
          ("ShowTimeDay", "integer", None), ("ShowTimeHour", "integer", None),
          ("ShowTimeMinute", "integer", None), ("Important", "boolean", None),
          ("Source", "integer", None), ("DeleteTime", "integer", None),
          ("Last", "boolean", None), ("AdmonishDate", "date", None),
          ("AdmonishTime", "time", None), ("OriginalDate", "date", None),
          ("OriginalTime", "time", None)]

# The spans the test runs the scan through, in local time: both changes of
# daylight saving, the night of 29 February and the end of a 30-day month.
# Each starts half a minute after a whole minute, inside the grace of a
# warning without lead.
WINDOWS = [("autumn change", datetime(2026, 10, 24, 21, 0, 30)),
           ("spring change", datetime(2027, 3, 27, 21, 0, 30)),
           ("29 February", datetime(2028, 2, 28, 21, 0, 30)),
           ("end of April", datetime(2027, 4, 30, 21, 0, 30))]
WINDOW_HOURS = 9


# --- drawing events ---------------------------------------------------------

def month_length(year, month):
    return calendar.monthrange(year, month)[1]


def months_before(day, months):
    index = day.year * 12 + day.month - 1 - months
    return index // 12, index % 12 + 1


def draw_time(rng, around):
    """Mostly near the window's hours, the DST hours 01:00-03:59 included."""
    if rng.random() < 0.6:
        moment = around + timedelta(minutes=rng.randrange(-120, 11 * 60))
        return time(moment.hour, moment.minute)
    return time(rng.randrange(24), rng.randrange(60))


def draw_lead(rng):
    kind = rng.random()
    if kind < 0.3:
        return 0, 0, 0
    if kind < 0.5:
        return 0, 0, rng.randrange(1, 60)
    if kind < 0.75:
        return 0, rng.randrange(24), rng.randrange(60)
    days = rng.randrange(4) if rng.random() < 0.7 else rng.randrange(365)
    return days, rng.randrange(24), rng.randrange(60)


def draw_date(rng, kind, today):
    if kind == MONTHS:
        year, month = months_before(today, rng.randrange(15))
        length = month_length(year, month)
        day = rng.choice([28, 29, 30, 31]) if rng.random() < 0.5 else rng.randrange(1, 32)
        return date(year, month, min(day, length))
    if kind == YEARS:
        choice = rng.random()
        if choice < 0.3:
            year = rng.choice([y for y in range(2000, today.year + 1) if calendar.isleap(y)])
            return date(year, 2, 29)
        year = rng.randrange(2000, today.year)
        if choice < 0.5:
            return date(year, 2, 28)
        month = (today.month - 1 + rng.randrange(-1, 2)) % 12 + 1
        return date(year, month, rng.randrange(1, month_length(year, month) + 1))
    back = rng.randrange(3) if kind == NONE else rng.randrange(30)
    return today + timedelta(days=rng.randrange(-back, 2))


def draw_events(rng, per_kind, around, first_id=1, important=True):
    """per_kind events of each repeat kind, dated and timed near around."""
    events = []
    for kind in range(6):
        for _ in range(per_kind):
            days, hours, minutes = draw_lead(rng)
            when = draw_date(rng, kind, around.date())
            at = draw_time(rng, around)
            weekdays = ""
            if kind == WEEKS:
                weekdays = "".join(str(d) for d in range(1, 8) if rng.random() < 0.35) or \
                    str(rng.randrange(1, 8))
            interval = 1
            if kind == NDAYS:
                interval = rng.randrange(1, 8) if rng.random() < 0.6 else rng.randrange(1, 366)
            event_id = first_id + len(events)
            # The hidden category (6) shows a fixed notice instead of the
            # title, which names the event in the reminder.
            events.append({
                "ID": event_id, "Title": f"E{event_id}",
                "Category": str(rng.choice([0, 1, 2, 3, 4, 5, 7])), "Repeat": kind,
                "Date": when, "Time": at, "SelectedDays": weekdays, "RepeatDayNr": interval,
                "ShowTimeDay": days, "ShowTimeHour": hours, "ShowTimeMinute": minutes,
                "Important": important and rng.random() < 0.5, "Source": 0,
                "DeleteTime": 15, "Last": False, "AdmonishDate": when, "AdmonishTime": at,
                "OriginalDate": when, "OriginalTime": at})
    return events


def text_of(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, date):
        return value.isoformat()
    if isinstance(value, time):
        return value.strftime("%H:%M:%S")
    return str(value)


def write_import(path, events):
    fields = "".join(
        f'<Field name="{name}" type="{kind}"' + (f' size="{size}"' if size else "") + "/>"
        for name, kind, size in FIELDS)
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<EventTable version="1">')
        out.write(f"<Fields>{fields}</Fields><Events>\n")
        for event in events:
            attributes = " ".join(f"{name}={quoteattr(text_of(event[name]))}"
                                  for name, _, _ in FIELDS)
            out.write(f"<Event {attributes}/>\n")
        out.write("</Events></EventTable>\n")


def read_export(path):
    """The exported events by ID, every value as text."""
    root = ElementTree.parse(path).getroot()
    return {int(e.get("ID")): dict(e.attrib) for e in root.iter("Event")}


# --- the oracle -------------------------------------------------------------

def occurrences(event):
    """The event's occurrences from its stored date on, as local wall-clock times."""
    start = datetime.combine(event["Date"], event["Time"])
    kind = event["Repeat"]
    if kind == DAYS:
        yield from rrule.rrule(rrule.DAILY, dtstart=start)
    elif kind == NDAYS:
        yield from rrule.rrule(rrule.DAILY, interval=event["RepeatDayNr"], dtstart=start)
    elif kind == WEEKS:
        yield start
        days = [WEEKDAYS[int(d)] for d in event["SelectedDays"] if d in "1234567"]
        for moment in rrule.rrule(rrule.WEEKLY, byweekday=days, dtstart=start):
            if moment > start:
                yield moment
    elif kind in (MONTHS, YEARS):
        # Stepped from the stored date, a cut day staying cut (see above).
        day = start.day
        months = rrule.rrule(rrule.MONTHLY, interval=1 if kind == MONTHS else 12,
                             dtstart=start.replace(day=1))
        for first in months:
            day = min(day, month_length(first.year, first.month))
            yield first.replace(day=day)
    else:
        yield start


def reached(wall):
    """The real moment (UTC) at which the local clock first reads wall or later."""
    while not tz.datetime_exists(wall, tz=ZONE):
        # In the gap of the change to summer time: the first minute after it.
        wall = wall.replace(second=0) + timedelta(minutes=1)
    return wall.replace(tzinfo=ZONE, fold=0).astimezone(timezone.utc)


def local(moment):
    return moment.astimezone(ZONE).replace(tzinfo=None)


def expected_warnings(event, start, end):
    """The real moments (UTC) at which a scan ticking every second from start
    to end (UTC) warns of the event, and its current occurrence at the end."""
    lead = timedelta(days=event["ShowTimeDay"], hours=event["ShowTimeHour"],
                     minutes=event["ShowTimeMinute"])
    grace = GRACE if not lead else timedelta(0)
    repeating = 1 <= event["Repeat"] <= 5
    upcoming = occurrences(event)
    current = next(upcoming)
    became_current = start
    warnings = []
    while True:
        warned_at = max(became_current, reached(current - lead))
        if warned_at <= end and warned_at <= reached(current) + grace:
            warnings.append(warned_at)
        if not repeating:
            break
        moved_at = max(became_current, reached(current + ONE_SECOND))
        if moved_at > end:
            break
        present = local(moved_at)
        current = next(o for o in upcoming if o > present)
        became_current = moved_at
    return warnings, current.date()


# --- the test ---------------------------------------------------------------

def run(command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout


def check_window(arguments, name, around, rng, problems):
    folder = os.path.join(arguments.work, name.replace(" ", "-"))
    os.makedirs(folder, exist_ok=True)
    for leftover in os.listdir(folder):
        if os.path.isfile(os.path.join(folder, leftover)):
            os.remove(os.path.join(folder, leftover))
    events = draw_events(rng, arguments.per_kind, around)
    imported = os.path.join(folder, "drawn.xml")
    exported = os.path.join(folder, "exported.xml")
    write_import(imported, events)
    program = [arguments.program, "--data-dir", folder]
    # A lock folder of its own: a copy of the program running for the user,
    # or another test's, would otherwise make --import refuse.
    lock_folder = os.path.join(folder, "runtime")
    os.makedirs(lock_folder, mode=0o700, exist_ok=True)
    environment = dict(os.environ, XDG_RUNTIME_DIR=lock_folder)
    run(program + ["--import", imported], env=environment)
    run(program + ["--export", exported], env=environment)
    stored = read_export(exported)
    for event in events:
        wanted = {name: text_of(event[name]) for name, _, _ in FIELDS}
        if stored.get(event["ID"]) != wanted:
            problems.append(f"{name}: E{event['ID']} exported as {stored.get(event['ID'])}, "
                            f"imported as {wanted}")

    start = around.replace(tzinfo=ZONE).astimezone(timezone.utc)
    seconds = WINDOW_HOURS * 3600
    end = start + timedelta(seconds=seconds)
    output = run([arguments.probe, os.path.join(folder, "database.dat"),
                  start.strftime("%Y-%m-%dT%H:%M:%SZ"), str(seconds)],
                 env=dict(os.environ, TZ="Europe/Budapest"))
    given, dates = {}, {}
    for line in output.splitlines():
        what, first, rest = line.split(" ", 2)
        if what == "warn":
            # A reminder ahead of time wraps the title in a text of its own.
            event_id = int(re.findall(r"E(\d+)", rest)[-1])
            given.setdefault(event_id, []).append(
                datetime.fromtimestamp(int(first), timezone.utc))
        else:
            dates[int(first)] = rest

    warned = 0
    for event in events:
        wanted, current = expected_warnings(event, start, end)
        warned += len(wanted)
        got = given.get(event["ID"], [])
        described = (f"E{event['ID']} kind {event['Repeat']} {event['Date']} {event['Time']} "
                     f"set '{event['SelectedDays']}' every {event['RepeatDayNr']} lead "
                     f"{event['ShowTimeDay']}d {event['ShowTimeHour']}h "
                     f"{event['ShowTimeMinute']}m")
        if got != wanted:
            problems.append(f"{name}: {described}: warned at {[local(m) for m in got]}, "
                            f"the oracle says {[local(m) for m in wanted]}")
        if dates.get(event["ID"]) != current.isoformat():
            problems.append(f"{name}: {described}: dated {dates.get(event['ID'])} at the end, "
                            f"the oracle says {current}")
    print(f"{name}: {len(events)} events, {warned} warnings from "
          f"{around} for {WINDOW_HOURS} hours")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--per-kind", type=int, default=200)
    parser.add_argument("--seed", type=int, default=20261212)
    arguments = parser.parse_args()
    rng = random.Random(arguments.seed)
    problems = []
    for name, around in WINDOWS:
        check_window(arguments, name, around, rng, problems)
    for problem in problems[:40]:
        print(problem)
    if problems:
        print(f"{len(problems)} differences")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
