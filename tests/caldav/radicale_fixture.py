"""A Radicale server on a loopback port with a temporary storage folder and
htpasswd (bcrypt) authentication, for the sync tests and the benchmark."""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

USER = "anna"
PASSWORD = "titok 123"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Radicale:
    def __init__(self, folder=None):
        self.folder = folder or tempfile.mkdtemp(prefix="radicale-")
        self.own_folder = folder is None
        os.makedirs(self.folder, exist_ok=True)
        self.port = free_port()
        self.process = None
        users = os.path.join(self.folder, "users")
        if not os.path.exists(users):
            subprocess.run(["htpasswd", "-B", "-C", "4", "-b", "-c", users, USER, PASSWORD],
                           check=True, capture_output=True)
        self.config = os.path.join(self.folder, "config")
        with open(self.config, "w", encoding="utf-8") as config:
            config.write(f"""[server]
hosts = 127.0.0.1:{self.port}
[auth]
type = htpasswd
htpasswd_filename = {users}
htpasswd_encryption = bcrypt
[storage]
filesystem_folder = {os.path.join(self.folder, "collections")}
[logging]
level = warning
""")

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    def start(self):
        self.process = subprocess.Popen(["/usr/bin/python3", "-m", "radicale", "--config",
                                         self.config], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                urllib.request.urlopen(self.url + ".web/", timeout=1)
                return
            except urllib.error.HTTPError:
                return
            except OSError:
                time.sleep(0.1)
        raise RuntimeError("Radicale did not start")

    def stop(self):
        if self.process is not None:
            self.process.terminate()
            self.process.wait(timeout=10)
            self.process = None

    def close(self):
        self.stop()
        if self.own_folder:
            shutil.rmtree(self.folder, ignore_errors=True)


def client(server):
    import caldav
    return caldav.DAVClient(url=server.url, username=USER, password=PASSWORD)
