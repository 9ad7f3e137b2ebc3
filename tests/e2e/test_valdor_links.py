"""A real Valdor against a real Kestrin on a database of its own: the world server logs in to the login,
storage and extended storage services, opens its client port and greets a client; when Kestrin is stopped
and started again its links come back by the retry timer, the client port is not opened a second time and
clients are greeted again. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import re
import shutil
import signal
import socket
import subprocess
import threading
import time
import uuid

import pytest

ROOT = os.environ.get("PROJECT_SOURCE_DIR", os.getcwd())
BIN_DIR = os.environ.get("BIN_DIR", os.path.join(ROOT, "build", "bin"))

pytestmark = pytest.mark.skipif(not os.environ.get("PGHOST"),
                                reason="no PostgreSQL server: PGHOST is not set (run the tests through ./test.sh)")

# The retry timer runs every ten seconds; a link may need two ticks after a restart.
RECONNECT_TIMEOUT = 35.0


def free_ports(n):
    socks = [socket.socket() for _ in range(n)]
    for s in socks:
        s.bind(("127.0.0.1", 0))
    ports = [s.getsockname()[1] for s in socks]
    for s in socks:
        s.close()
    return ports


class Program:
    """A program in its working folder with its output collected line by line; always stopped at the end."""

    def __init__(self, name, workdir):
        self.name = name
        self.proc = subprocess.Popen([os.path.join(BIN_DIR, name), "--workdir", str(workdir), "--headless"],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True, errors="replace")
        self.lines = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def count(self, text):
        with self.lock:
            return sum(text in line for line in self.lines)

    def wait_for(self, text, times=1, timeout=30.0):
        end = time.time() + timeout
        while time.time() < end:
            if self.count(text) >= times:
                return True
            if self.proc.poll() is not None:
                time.sleep(0.2)
                return self.count(text) >= times
            time.sleep(0.05)
        return False

    def output(self):
        with self.lock:
            return "\n".join(self.lines[-300:])

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.reader.join(timeout=5)
        return self.proc.returncode


def set_keys(path, section, values):
    """Rewrites keys of one section of an INI file, keeping its comments."""
    lines = open(path).read().splitlines()
    out, inside, done = [], False, set()
    for line in lines:
        stripped = line.strip()
        if stripped.startswith("["):
            if inside:
                out += [f"{k} = {v}" for k, v in values.items() if k not in done]
                done.update(values)
            inside = stripped.strip("[]").lower() == section.lower()
        elif inside and "=" in line and line.split("=", 1)[0].strip() in values:
            key = line.split("=", 1)[0].strip()
            out.append(f"{key} = {values[key]}")
            done.add(key)
            continue
        out.append(line)
    if inside:
        out += [f"{k} = {v}" for k, v in values.items() if k not in done]
    open(path, "w").write("\n".join(out) + "\n")


@pytest.fixture
def database():
    name = "vlinks_" + uuid.uuid4().hex[:12]
    out = subprocess.run([os.path.join(ROOT, "scripts", "db-apply.sh"), name], capture_output=True, text=True,
                         timeout=120)
    assert out.returncode == 0, out.stdout + out.stderr
    try:
        yield name
    finally:
        subprocess.run(["psql", "-X", "-q", "-d", "postgres", "-c", f'DROP DATABASE IF EXISTS "{name}" WITH (FORCE)'],
                       capture_output=True, timeout=60)


@pytest.fixture
def layout(tmp_path, database):
    """Kestrin, Valdor and the game data folder side by side, on ports of their own."""
    pellam, kestrin, quorin, valdor, tavish = free_ports(5)
    shutil.copytree(os.path.join(ROOT, "data", "Data"), tmp_path / "Data")
    shutil.copytree(os.path.join(ROOT, "data", "Kestrin"), tmp_path / "Kestrin")
    shutil.copytree(os.path.join(ROOT, "data", "Valdor"), tmp_path / "Valdor")
    ks_ini = str(tmp_path / "Kestrin" / "Kestrin.ini")
    set_keys(ks_ini, "SETTINGS", {"PellamPort": pellam, "KestrinPort": kestrin, "ExKestrinPort": quorin,
                                  "DisplayAllQueries": 0})
    set_keys(ks_ini, "SQL", {"SQLServerName": os.environ["PGHOST"], "SQLPort": os.environ.get("PGPORT", "5432"),
                             "SQLDatabase": database, "User": os.environ.get("PGUSER", "postgres"), "Pass": ""})
    (tmp_path / "Kestrin" / "AllowedIPList.ini").write_text(
        '<AllowedIPList>\n    <IP Address="127.0.0.1" />\n</AllowedIPList>\n')
    ini = tmp_path / "Valdor" / "Valdor.ini"
    text = ini.read_text()
    for key, value in {"PellamIP": "127.0.0.1", "KestrinIP": "127.0.0.1", "QuorinIP": "127.0.0.1",
                       "PellamPort": pellam, "KestrinPort": kestrin, "QuorinPort": quorin, "ValdorPort": valdor,
                       "TavishPort": tavish}.items():
        text, n = re.subn(rf"^{key}\s*=.*$", f"{key} = {value}", text, flags=re.M)
        assert n == 1, key
    ini.write_text(text)
    return {"root": tmp_path, "pellam": pellam, "kestrin": kestrin, "quorin": quorin, "valdor": valdor}


@pytest.fixture
def programs():
    started = []

    def start(name, workdir):
        program = Program(name, workdir)
        started.append(program)
        return program

    yield start
    for program in reversed(started):
        program.stop()


def start_kestrin(programs, layout):
    k = programs("Kestrin", layout["root"] / "Kestrin")
    for service, port in (("ST_PELLAM", layout["pellam"]), ("ST_KESTRIN", layout["kestrin"]),
                          ("ST_EXKESTRIN", layout["quorin"])):
        assert k.wait_for(f"[IOCP] {service} Start! PORT [ {port} ]"), k.output()
    return k


def greeting(port):
    """The join greeting a new client gets: C1 0C F1 00, result 1, its object index, the client version."""
    with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
        s.settimeout(5)
        data = b""
        while len(data) < 12:
            chunk = s.recv(12 - len(data))
            if not chunk:
                break
            data += chunk
    return data


def test_valdor_logs_in_opens_its_port_and_reconnects_after_kestrin_restarts(layout, programs):
    k = start_kestrin(programs, layout)
    v = programs("Valdor", layout["root"] / "Valdor")

    # Both services accept the world server: its client port opens once.
    assert v.wait_for(f"Valdor create PORT [ {layout['valdor']} ]", timeout=60), v.output()
    assert v.count("Pellam Connected (127.0.0.1)") == 1
    assert v.count(f"Kestrin connect IP [ 127.0.0.1 ] PORT [ {layout['kestrin']} ]") == 1
    assert v.count(f"ExKestrin connect IP [ 127.0.0.1 ] PORT [ {layout['quorin']} ]") == 1
    assert k.wait_for("[Pellam] Valdor connected"), k.output()
    assert k.wait_for("[Kestrin] Valdor(0)(0) connect"), k.output()
    assert k.wait_for("[Quorin] Valdor with ServerCode[0] connected."), k.output()
    hello = greeting(layout["valdor"])
    assert hello[:5] == bytes([0xC1, 0x0C, 0xF1, 0x00, 0x01]), hello.hex()

    # Kestrin goes away: the world server sees every link close and keeps running.
    assert k.stop() == 0, k.output()
    assert v.wait_for("Valdor closed because Authentication server is closed."), v.output()
    assert v.wait_for("Valdor closed because Kestrin is closed.", times=2), v.output()
    assert v.proc.poll() is None

    # Kestrin is back: the retry timer connects and logs in again; the port is not opened again.
    k2 = start_kestrin(programs, layout)
    assert v.wait_for("Pellam Connected (127.0.0.1)", times=2, timeout=RECONNECT_TIMEOUT), v.output()
    assert v.wait_for(f"Kestrin connect IP [ 127.0.0.1 ] PORT [ {layout['kestrin']} ]", times=2), v.output()
    assert v.wait_for(f"ExKestrin connect IP [ 127.0.0.1 ] PORT [ {layout['quorin']} ]", times=2), v.output()
    assert k2.wait_for("[Pellam] Valdor connected"), k2.output()
    assert k2.wait_for("[Kestrin] Valdor(0)(0) connect"), k2.output()
    assert k2.wait_for("[Quorin] Valdor with ServerCode[0] connected."), k2.output()
    assert v.wait_for("[Pellam] the login service accepted this server again"), v.output()
    assert v.count("Valdor create PORT") == 1
    # The login service's return lets players in again.
    hello = greeting(layout["valdor"])
    assert hello[:5] == bytes([0xC1, 0x0C, 0xF1, 0x00, 0x01]), hello.hex()
