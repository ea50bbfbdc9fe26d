#!/usr/bin/python3
"""An independent reader of the program's iCalendar export.

Draws random events of every repeat kind and warning lead (fixed seed, the
drawing of date_oracle.py), brings them into a database with the program's
--import, writes them with its --export-ics, reads that file with
python3-icalendar and computes every event's next occurrences with
python-dateutil's rrule, as RFC 5545 defines them (DTSTART is the first
occurrence, the RRULE gives the rest). They must equal the program's own
(occurrence_probe), for every event, across the change to summer time.

    ics_oracle.py --program PROGRAM --probe PROBE --work DIR [--per-kind N]

One kind of event is expected to differ, and is counted instead: a monthly
event on the 29th to 31st and a yearly one on 29 February. The program moves
such an event to the last day of a shorter month and keeps it there (31
January, 28 February, 28 March); an RRULE skips the months without the day
(31 January, 31 March). No RRULE expresses the program's rule; the export
writes the rule a calendar user means (the 31st of every month).
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
from datetime import datetime

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "store"))
from date_oracle import MONTHS, YEARS, draw_events, write_import  # noqa: E402

from dateutil import rrule  # noqa: E402
from icalendar import Calendar  # noqa: E402

# Saturday evening before the change to summer time in Budapest.
NOW = datetime(2027, 3, 27, 21, 0, 30)
COUNT = 5
# The category code of the built-in feasts.
FEAST = "5"


def run(command, environment=None):
    result = subprocess.run(command, capture_output=True, text=True, env=environment)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout


def wall_time(value):
    """A DTSTART as a local wall-clock time (the export names the local zone)."""
    if isinstance(value, datetime):
        return value.replace(tzinfo=None)
    return datetime(value.year, value.month, value.day)


def reader_occurrences(event):
    start = wall_time(event.decoded("DTSTART"))
    found = [start] if start >= NOW else []
    rule = event.get("RRULE")
    if rule is not None:
        text = rule.to_ical().decode()
        for moment in rrule.rrulestr(text, dtstart=start):
            if len(found) >= COUNT:
                break
            if moment > start and moment >= NOW:
                found.append(moment)
    return found[:COUNT]


def clamped_by_the_program(event):
    return (event["Repeat"] == MONTHS and event["Date"].day > 28) or \
        (event["Repeat"] == YEARS and (event["Date"].month, event["Date"].day) == (2, 29))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--per-kind", type=int, default=40)
    arguments = parser.parse_args()

    shutil.rmtree(arguments.work, ignore_errors=True)
    os.makedirs(arguments.work)
    rng = random.Random(20261213)
    events = draw_events(rng, arguments.per_kind, NOW)
    drawn = os.path.join(arguments.work, "drawn.xml")
    exported = os.path.join(arguments.work, "events.ics")
    write_import(drawn, events)
    program = [arguments.program, "--data-dir", arguments.work]
    # A lock folder of its own: a copy of the program running for the user
    # would otherwise make --import refuse.
    lock_folder = os.path.join(arguments.work, "runtime")
    os.makedirs(lock_folder, mode=0o700)
    environment = dict(os.environ, XDG_RUNTIME_DIR=lock_folder)
    run(program + ["--import", drawn], environment)
    run(program + ["--export-ics", exported], environment)

    own = {}
    for line in run([arguments.probe, os.path.join(arguments.work, "database.dat"),
                     NOW.isoformat(), str(COUNT)]).splitlines():
        fields = line.split()
        own[int(fields[0])] = [datetime.fromisoformat(field) for field in fields[1:]]

    with open(exported, "rb") as source:
        calendar = Calendar.from_ical(source.read())
    read = {}
    for event in calendar.walk("VEVENT"):
        # Every drawn event's title is its ID (E17).
        read[int(str(event.get("SUMMARY"))[1:])] = reader_occurrences(event)

    problems = []
    clamped = 0
    for event in events:
        ours, theirs = own.get(event["ID"]), read.get(event["ID"])
        if event["Category"] == FEAST:
            # The built-in feasts stay out of the file: every calendar has its own.
            if theirs is not None:
                problems.append(f"feast {event['ID']} was exported")
            continue
        if clamped_by_the_program(event):
            clamped += 1
            continue
        if ours != theirs:
            problems.append(f"event {event['ID']} (repeat {event['Repeat']}, "
                            f"{event['Date']} {event['Time']}, days {event['SelectedDays']!r}, "
                            f"every {event['RepeatDayNr']}):\n  program {ours}\n  reader  {theirs}")
    compared = sum(event["Category"] != FEAST for event in events) - clamped
    print(f"{compared} events compared, {clamped} clamped by the program's monthly or yearly "
          f"rule left out")
    if problems:
        print("\n".join(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
