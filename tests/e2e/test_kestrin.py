"""Kestrin on a real database: it connects, listens on its three ports, admits only listed world
servers, and stops cleanly. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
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


def free_ports(n):
    socks = [socket.socket() for _ in range(n)]
    for s in socks:
        s.bind(("127.0.0.1", 0))
    ports = [s.getsockname()[1] for s in socks]
    for s in socks:
        s.close()
    return ports


def psql(db, sql):
    out = subprocess.run(["psql", "-X", "-q", "-At", "-d", db, "-c", sql], capture_output=True, text=True, timeout=30)
    assert out.returncode == 0, out.stderr
    return out.stdout.strip()


@pytest.fixture
def database():
    name = "kse2e_" + uuid.uuid4().hex[:12]
    out = subprocess.run([os.path.join(ROOT, "scripts", "db-apply.sh"), name], capture_output=True, text=True,
                         timeout=120)
    assert out.returncode == 0, out.stdout + out.stderr
    try:
        yield name
    finally:
        subprocess.run(["psql", "-X", "-q", "-d", "postgres", "-c", f'DROP DATABASE IF EXISTS "{name}" WITH (FORCE)'],
                       capture_output=True, timeout=60)


class Kestrin:
    """The program in a working folder of its own, its output collected line by line."""

    def __init__(self, workdir, headless=True):
        args = [os.path.join(BIN_DIR, "Kestrin"), "--workdir", str(workdir)]
        if headless:
            args.append("--headless")
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True)
        self.lines = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def has(self, text):
        with self.lock:
            return any(text in line for line in self.lines)

    def count(self, text):
        with self.lock:
            return sum(text in line for line in self.lines)

    def wait_for(self, text, timeout=15.0):
        end = time.time() + timeout
        while time.time() < end:
            if self.has(text):
                return True
            if self.proc.poll() is not None:
                time.sleep(0.2)
                return self.has(text)
            time.sleep(0.05)
        return False

    def command(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                return self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
                return None
        return self.proc.returncode

    def output(self):
        with self.lock:
            return "\n".join(self.lines)


def set_keys(path, section, values):
    """Rewrites keys of one section of an INI file (the sample settings keep their comments)."""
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


def make_workdir(tmp_path, db, ports, allowed=("127.0.0.1",), **settings):
    work = tmp_path / "Kestrin"
    shutil.copytree(os.path.join(ROOT, "data", "Kestrin"), work)
    (tmp_path / "Data").mkdir()
    shutil.copy(os.path.join(ROOT, "data", "Data", "MapServerInfo.ini"), tmp_path / "Data")
    ini = str(work / "Kestrin.ini")
    set_keys(ini, "SETTINGS", {"PellamPort": ports[0], "KestrinPort": ports[1], "ExKestrinPort": ports[2],
                               "DisplayAllQueries": 0, **settings})
    set_keys(ini, "SQL", {"SQLServerName": os.environ["PGHOST"], "SQLPort": os.environ.get("PGPORT", "5432"),
                          "SQLDatabase": db, "User": os.environ.get("PGUSER", "postgres"), "Pass": ""})
    entries = "".join(f'    <IP Address="{a}" />\n' for a in allowed)
    (work / "AllowedIPList.ini").write_text(f"<AllowedIPList>\n{entries}</AllowedIPList>\n")
    return work


def connect(port, source=None):
    s = socket.socket()
    s.settimeout(3)
    if source:
        s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s


def closed_by_server(s, timeout=3.0):
    s.settimeout(timeout)
    try:
        return s.recv(16) == b""
    except (socket.timeout, TimeoutError):
        return False
    except ConnectionResetError:
        return True


def test_connects_listens_on_its_three_ports_and_stops_cleanly(tmp_path, database):
    ports = free_ports(3)
    work = make_workdir(tmp_path, database, ports)
    k = Kestrin(work)
    try:
        for name, port in zip(("ST_PELLAM", "ST_KESTRIN", "ST_EXKESTRIN"), ports):
            assert k.wait_for(f"[IOCP] {name} Start! PORT [ {port} ]"), k.output()
        assert not k.has("CANNOT CONNECT"), k.output()
        assert psql(database, f"SELECT count(*) > 0 FROM pg_stat_activity WHERE datname = '{database}'") == "t"
        for port in ports:
            s = connect(port)
            assert not closed_by_server(s, 0.3)
            s.close()
        # A frame for a storage handler that is not built yet is logged once and not answered.
        s = connect(ports[1])
        for _ in range(2):
            s.sendall(bytes([0xC1, 0x05, 0x81, 0x00, 0x00]))
        assert k.wait_for("Head 0x81 (castle siege) is not served by this build")
        time.sleep(0.2)
        assert k.count("Head 0x81") == 1
        s.close()
        assert (work / "SQL_LOG").is_dir() and any((work / "Log").iterdir())
    finally:
        code = k.stop()
    assert code == 0, k.output()


def test_a_world_server_not_listed_is_refused(tmp_path, database):
    ports = free_ports(3)
    work = make_workdir(tmp_path, database, ports, allowed=("127.0.0.2",))
    k = Kestrin(work)
    try:
        assert k.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports[1]} ]"), k.output()
        stranger = connect(ports[1])
        assert closed_by_server(stranger)
        assert k.wait_for("[Server Engine] Refused : IP : 127.0.0.1"), k.output()
        listed = connect(ports[1], source="127.0.0.2")
        assert not closed_by_server(listed, 0.3)
        assert k.wait_for("[Server Engine] Connect : Index : 0 - IP : 127.0.0.2 - ServerType : 2"), k.output()
        listed.close()
        stranger.close()
    finally:
        code = k.stop()
    assert code == 0, k.output()


def test_storage_only_mode_runs_the_storage_service_alone(tmp_path, database):
    ports = free_ports(3)
    work = make_workdir(tmp_path, database, ports, KestrinOnlyMode=1)
    k = Kestrin(work, headless=False)
    try:
        assert k.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports[1]} ]"), k.output()
        assert k.has("[IOCP] Using Kestrin-ONLY functionality")
        assert not k.has("ST_PELLAM Start") and not k.has("ST_EXKESTRIN Start")
        k.command("disconnect someone")
        assert k.wait_for("Option available only with enabled Pellam"), k.output()
        k.command("gensranking")
        assert k.wait_for("Option available only with ExKestrin enabled"), k.output()
        k.command("sqlreset")
        assert k.wait_for("Error Status Display cleared"), k.output()
    finally:
        code = k.stop()
    assert code == 0, k.output()


def test_without_its_database_it_still_starts_and_says_so(tmp_path, database):
    ports = free_ports(3)
    work = make_workdir(tmp_path, database, ports)
    set_keys(str(work / "Kestrin.ini"), "SQL", {"SQLDatabase": "no_such_database_here", "Pass": "s3cret-pw"})
    k = Kestrin(work)
    try:
        assert k.wait_for("[ERROR] - KESTRIN CANNOT CONNECT TO MSSQL"), k.output()
        assert k.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports[1]} ]"), k.output()
    finally:
        code = k.stop()
    assert code == 0, k.output()
    # The database password is never shown or written.
    assert "s3cret-pw" not in k.output()
    for folder in ("Log", "SQL_LOG"):
        for f in (work / folder).iterdir():
            assert "s3cret-pw" not in f.read_text(errors="replace")
