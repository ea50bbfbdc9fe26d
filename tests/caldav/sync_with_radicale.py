"""--sync of the real program against a real server: Radicale on a loopback
port with htpasswd authentication, and python3-caldav as a second client.

    sync_with_radicale.py --program build/vombrel-etirnel
"""

import argparse
import http.client
import http.server
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import radicale_fixture  # noqa: E402

MARK = "(ütközés)"


def vevent(uid, summary, start="20270105T090000Z"):
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//second client//EN\r\n"
            f"BEGIN:VEVENT\r\nUID:{uid}\r\nDTSTAMP:20261201T000000Z\r\n"
            f"DTSTART:{start}\r\nSUMMARY:{summary}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")


class Proxy:
    """Passes requests on to Radicale; once stop_at_put PUTs have passed, it
    stops Radicale, so the server goes away in the middle of a sync."""

    def __init__(self, server):
        self.server = server
        self.stop_at_put = None
        self.puts = 0
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def forward(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0) or 0))
                if self.command == "PUT":
                    proxy.puts += 1
                    if proxy.stop_at_put is not None and proxy.puts > proxy.stop_at_put:
                        proxy.server.stop()
                try:
                    upstream = http.client.HTTPConnection("127.0.0.1", proxy.server.port,
                                                          timeout=10)
                    headers = {k: v for k, v in self.headers.items() if k.lower() != "host"}
                    upstream.request(self.command, self.path, body, headers)
                    answer = upstream.getresponse()
                    data = answer.read()
                except OSError:
                    self.close_connection = True
                    return
                self.send_response(answer.status)
                for key, value in answer.getheaders():
                    if key.lower() not in ("transfer-encoding", "connection", "content-length"):
                        self.send_header(key, value)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = forward

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()


class Run:
    def __init__(self, program):
        self.program = program
        self.work = tempfile.mkdtemp(prefix="vombrel-sync-")
        self.data = os.path.join(self.work, "data") + "/"
        os.makedirs(self.data)
        # A lock folder of its own: a copy of the program running for the user,
        # or another test's, would otherwise make --sync refuse.
        self.lock_folder = os.path.join(self.work, "runtime")
        os.makedirs(self.lock_folder, mode=0o700)
        self.server = radicale_fixture.Radicale(os.path.join(self.work, "radicale"))
        self.server.start()
        self.proxy = Proxy(self.server)
        with open(self.data + "settings.ini", "w", encoding="utf-8") as settings:
            settings.write(f"[CALENDAR]\nServer=http://127.0.0.1:{self.proxy.port}/\n"
                           f"User={radicale_fixture.USER}\nCollection=Vombrel\n")
        client = radicale_fixture.client(self.server)
        self.calendar = client.principal().make_calendar(name="Vombrel")
        self.failures = 0

    def sync(self, expect=0):
        env = dict(os.environ, VOMBREL_CALDAV_PASSWORD=radicale_fixture.PASSWORD,
                   XDG_RUNTIME_DIR=self.lock_folder)
        done = subprocess.run([self.program, "--data-dir", self.data, "--sync"], env=env,
                              capture_output=True, text=True, timeout=120,
                              stdin=subprocess.DEVNULL)
        if done.returncode != expect:
            raise AssertionError(f"--sync ended with {done.returncode}, not {expect}: "
                                 f"{done.stdout}{done.stderr}")
        return done

    def local_titles(self):
        done = subprocess.run([self.program, "--data-dir", self.data, "--list"],
                              capture_output=True, text=True, timeout=60, check=True)
        return sorted(line.split("\t")[-1] for line in done.stdout.splitlines() if line)

    def server_titles(self):
        return sorted(str(event.vobject_instance.vevent.summary.value)
                      for event in self.calendar.events())

    def server_event(self, title):
        for event in self.calendar.events():
            if str(event.vobject_instance.vevent.summary.value) == title:
                return event
        raise AssertionError(f"no event {title!r} on the server")

    def database(self):
        return sqlite3.connect(self.data + "database.dat")

    def add_local(self, title):
        with self.database() as db:
            db.execute("INSERT INTO events (Title, Category, Repeat, Date, Time, SelectedDays, "
                       "RepeatDayNr, ShowTimeDay, ShowTimeHour, ShowTimeMinute, Important, Source, "
                       "DeleteTime, Last, AdmonishDate, AdmonishTime, OriginalDate, OriginalTime) "
                       "VALUES (?, '1', 0, '2027-02-01', '18:00:00', '', 1, 0, 0, 0, 1, 0, 15, 0, "
                       "'2026-12-01', '09:00:00', '2027-02-01', '18:00:00')", (title + "\r\n",))

    def retitle_local(self, old, new):
        with self.database() as db:
            changed = db.execute("UPDATE events SET Title = ? WHERE Title = ?",
                                 (new + "\r\n", old + "\r\n")).rowcount
        assert changed == 1, f"no local event {old!r}"

    def state(self, tables=("events", "sync_collection", "sync_objects")):
        """The rows of the event table and of the sync state. (UIDs are given
        to new events before the server is asked, so that a sync that fails
        after its writes finds them again: event_uids may grow.)"""
        with self.database() as db:
            return {table: sorted(map(repr, db.execute(f"SELECT * FROM {table}")))
                    for table in tables}

    def check(self, name, actual, expected):
        if actual != expected:
            print(f"FAIL {name}:\n  {actual!r}\n  expected {expected!r}")
            self.failures += 1
        else:
            print(f"PASS {name}")

    def close(self):
        self.proxy.httpd.shutdown()
        self.server.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    program = os.path.abspath(parser.parse_args().program)
    run = Run(program)
    try:
        run.calendar.save_event(vevent(str(uuid.uuid4()), "Fogorvos"))
        run.sync()
        run.check("an event added on the server comes in", run.local_titles(), ["Fogorvos"])

        event = run.server_event("Fogorvos")
        event.vobject_instance.vevent.summary.value = "Fogorvos 10:30"
        event.save()
        run.sync()
        run.check("a change on the server comes in", run.local_titles(), ["Fogorvos 10:30"])

        run.server_event("Fogorvos 10:30").delete()
        run.sync()
        run.check("a deletion on the server comes in", run.local_titles(), [])

        run.add_local("Mozi")
        run.sync()
        run.check("an event added here reaches the server", run.server_titles(), ["Mozi"])
        run.retitle_local("Mozi", "Mozi 20:00")
        run.sync()
        run.check("a change made here reaches the server", run.server_titles(), ["Mozi 20:00"])

        event = run.server_event("Mozi 20:00")
        event.vobject_instance.vevent.summary.value = "Mozi a szerveren"
        event.save()
        run.retitle_local("Mozi 20:00", "Mozi itt")
        run.sync()
        both = ["Mozi a szerveren", f"Mozi itt {MARK}"]
        run.check("a conflict keeps both copies here", run.local_titles(), both)
        run.check("a conflict keeps both copies on the server", run.server_titles(), both)

        for number in range(6):
            run.add_local(f"Edzés {number}")
        run.retitle_local("Mozi a szerveren", "Mozi holnap")
        run.calendar.save_event(vevent(str(uuid.uuid4()), "Színház"))
        before = run.state()
        run.proxy.stop_at_put = 2
        failed = run.sync(expect=1)
        run.check("a sync whose server stops reports why", bool(failed.stderr.strip()), True)
        run.check("a sync whose server stops leaves the database as it was", run.state(), before)
        run.proxy.stop_at_put = None
        run.server.start()
        run.sync()
        expected = sorted(both[1:] + ["Mozi holnap", "Színház"] +
                          [f"Edzés {number}" for number in range(6)])
        run.check("the next sync completes here", run.local_titles(), expected)
        run.check("the next sync completes on the server", run.server_titles(), expected)
        # A token the server does not know (expired, or from a reset server):
        # the sync lists the calendar from scratch.
        with run.database() as db:
            db.execute("UPDATE sync_collection SET token = 'http://radicale.org/ns/sync/0'")
        run.calendar.save_event(vevent(str(uuid.uuid4()), "Koncert"))
        run.sync()
        run.check("an unknown sync token falls back to a full listing", run.local_titles(),
                  sorted(expected + ["Koncert"]))

        settled = run.state(("events", "sync_objects"))
        run.sync()
        run.check("a sync after it changes nothing", run.state(("events", "sync_objects")),
                  settled)
    finally:
        run.close()
        shutil.rmtree(run.work, ignore_errors=True)
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
