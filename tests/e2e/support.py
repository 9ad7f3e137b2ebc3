"""What the end-to-end tests share: free loopback ports, a throwaway database, the programs started from BIN_DIR
(always stopped, even when a test fails or pytest itself dies), waits with room for a loaded machine, and the
working folders laid out from data/. The fixtures that go with them are in conftest.py."""
import atexit
import contextlib
import math
import os
import pathlib
import random
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import uuid

import pytest

ROOT = os.environ.get("PROJECT_SOURCE_DIR") or os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from supervise import bound_inodes  # noqa: E402
import ports as port_setting  # noqa: E402
BIN_DIR = os.environ.get("BIN_DIR") or os.path.join(ROOT, "build", "bin")
DATA_DIR = os.path.join(ROOT, "data")

# Waits for something that is bound to come: long enough for 8 cores shared with builds and other tests.
WAIT_TIMEOUT = 30.0
STOP_TIMEOUT = 30.0

needs_postgres = pytest.mark.skipif(not os.environ.get("PGHOST"),
                                    reason="no PostgreSQL server: PGHOST is not set (run the tests through ./test.sh)")


# ---- ports ----------------------------------------------------------------------------------------------------
#
# Tests run side by side (ctest -j), and a port one test points at "nowhere", or picks for a program that binds
# it only seconds later, must not be picked by another. So every port handed out is reserved by a file named
# after it in a folder all test runs share, until the test ends (release_ports, called by an autouse fixture in
# conftest.py) or the run that took it is gone. Ports come from below the kernel's ephemeral range: neither a
# bind to port 0 (the unit tests') nor an outgoing connection lands on them.

PORT_DIR = os.path.join(tempfile.gettempdir(), f"e2e-ports-{os.getuid()}")
_reserved = []


def _ephemeral_low():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return 32768


def _alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


def _reserve(port):
    """True when this run now holds the port's reservation (taking over one of a run that has ended)."""
    path = os.path.join(PORT_DIR, str(port))
    for _ in range(3):
        try:
            fd = os.open(path, os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o644)
        except FileNotFoundError:
            os.makedirs(PORT_DIR, exist_ok=True)  # the last run that held a port took the folder away
            continue
        except FileExistsError:
            try:
                with open(path) as f:
                    owner = int(f.read())
            except (OSError, ValueError):
                return False  # still being written: another run's
            if _alive(owner):
                return False
            with contextlib.suppress(FileNotFoundError):
                os.unlink(path)
            continue
        with os.fdopen(fd, "w") as f:
            f.write(str(os.getpid()))
        _reserved.append(path)
        return True
    return False


def _bindable(port):
    """Nothing is bound to the port on the loopback address, neither TCP nor UDP."""
    for kind in (socket.SOCK_STREAM, socket.SOCK_DGRAM):
        with socket.socket(socket.AF_INET, kind) as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                return False
    return True


def free_ports(n):
    """n distinct loopback ports, free for TCP and UDP, reserved for this test until it ends."""
    os.makedirs(PORT_DIR, exist_ok=True)
    low = max(_ephemeral_low(), 12000)
    ports = []
    for port in random.sample(range(10000, low), low - 10000):
        if len(ports) == n:
            return ports
        # Looked at again once reserved: something outside the tests may have bound it meanwhile.
        if _bindable(port) and _reserve(port) and _bindable(port):
            ports.append(port)
    if len(ports) == n:
        return ports
    raise AssertionError(f"no {n} free ports below {low}")


def release_ports():
    """Gives back every port this run has reserved; the folder goes with the last reservation of all runs."""
    while _reserved:
        with contextlib.suppress(FileNotFoundError):
            os.unlink(_reserved.pop())
    with contextlib.suppress(OSError):
        os.rmdir(PORT_DIR)


atexit.register(release_ports)


# ---- waiting --------------------------------------------------------------------------------------------------

def wait_until(condition, timeout=WAIT_TIMEOUT, interval=0.05):
    """Polls condition() until it gives a true value, which is returned; None when the time runs out."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(interval)


def listening(port):
    """Something listens on the TCP port: read from the kernel's socket tables (as run.sh's supervisor reads
    them), so the program under test sees no connection (a probe would be a client it greets and counts)."""
    return bool(bound_inodes("tcp", port))


def wait_listening(port, program=None, timeout=WAIT_TIMEOUT):
    """Waits until the port listens; fails early (with its output) when the program ends first. For a program that
    logs the opening of a port before it listens on it."""
    def ready():
        if program is not None and not program.running():
            raise AssertionError(f"{program.name} ended before port {port} opened\n{program.output()}")
        return listening(port)
    if not wait_until(ready, timeout, interval=0.05):
        raise AssertionError(f"port {port} never opened" + (f"\n{program.output()}" if program else ""))


# ---- the database ---------------------------------------------------------------------------------------------

def psql(db, sql, env=None):
    """The answer of the database on the server of PGHOST/PGPORT/PGUSER (env: of another, e.g. cluster_env's)."""
    out = subprocess.run(["psql", "-X", "-q", "-At", "-d", db, "-c", sql], capture_output=True, text=True, timeout=60,
                         env=env)
    assert out.returncode == 0, out.stderr
    return out.stdout.strip()


@contextlib.contextmanager
def throwaway_database(prefix="e2e"):
    """A database of its own made by scripts/db-apply.sh on the server of PGHOST/PGPORT/PGUSER; dropped at the end."""
    name = f"{prefix}_{uuid.uuid4().hex[:12]}".lower()
    out = subprocess.run([os.path.join(ROOT, "scripts", "db-apply.sh"), name], capture_output=True, text=True,
                         timeout=180)
    assert out.returncode == 0, out.stdout + out.stderr
    try:
        yield name
    finally:
        subprocess.run(["psql", "-X", "-q", "-d", "postgres", "-c", f'DROP DATABASE IF EXISTS "{name}" WITH (FORCE)'],
                       capture_output=True, timeout=60)


# ---- the programs ---------------------------------------------------------------------------------------------

# The programs die with the test run even when pytest is killed (a CTest timeout): no process is left behind.
_DEATH_SIGNAL = ["setpriv", "--pdeathsig", "KILL", "--"] if shutil.which("setpriv") else []


class Program:
    """One of the built programs in its working folder, its output collected line by line by a thread of its
    own (so a chatty program never blocks on a full pipe), its console on stdin. Start it through the
    `programs` fixture, which stops it whatever happens; stop() may also be called by the test itself."""

    def __init__(self, name, workdir, headless=True, command=None, new_session=False, env=None):
        """command: what to run instead of the program (name then only names it in messages); new_session: a
        process group of its own, which a signal can be sent to as a whole; env: its environment (default: the
        test's)."""
        self.name = name
        self.workdir = workdir
        args = command or ([os.path.join(BIN_DIR, name), "--workdir", str(workdir)] +
                           (["--headless"] if headless else []))
        self.proc = subprocess.Popen(_DEATH_SIGNAL + args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True, errors="replace",
                                     start_new_session=new_session, env=env)
        self.lines = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def running(self):
        return self.proc.poll() is None

    def count(self, text):
        with self.lock:
            return sum(text in line for line in self.lines)

    def has(self, text):
        return self.count(text) > 0

    def wait_for(self, text, times=1, timeout=WAIT_TIMEOUT):
        """True once text has been seen in `times` lines; False on time-out or when the program ended without it."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.count(text) >= times:
                return True
            if self.proc.poll() is not None:
                self.reader.join(timeout=5)  # what it wrote last is still in the pipe
                return self.count(text) >= times
            time.sleep(0.05)
        return self.count(text) >= times

    def expect(self, text, times=1, timeout=WAIT_TIMEOUT):
        """wait_for that fails the test with the program's output."""
        if not self.wait_for(text, times, timeout):
            raise AssertionError(f"{text!r} not seen {times} time(s) in {self.name}'s output:\n{self.output()}")

    def command(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def output(self, last=300):
        with self.lock:
            return f"--- {self.name} ---\n" + "\n".join(self.lines[-last:])

    def text(self):
        """All the output, as one text."""
        with self.lock:
            return "\n".join(self.lines)

    def wait(self, timeout=STOP_TIMEOUT):
        """The exit code once the program has ended by itself (with all its output read)."""
        code = self.proc.wait(timeout=timeout)
        self.reader.join(timeout=5)
        return code

    def stop(self, timeout=STOP_TIMEOUT):
        """SIGTERM, then SIGKILL if it does not end in time; the exit code, None if it had to be killed."""
        code = self.proc.poll()
        if code is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                code = self.proc.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                self.kill()
                code = None
        self.reader.join(timeout=5)
        return code

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        self.reader.join(timeout=5)

    def close(self):
        """Stops it if it still runs and lets go of its pipes."""
        self.stop()
        for pipe in (self.proc.stdin, self.proc.stdout):
            try:
                pipe.close()
            except OSError:
                pass


class Programs:
    """Starts programs and stops every one of them, the last started first."""

    def __init__(self):
        self.started = []

    def __call__(self, name, workdir, headless=True, **kw):
        program = Program(name, workdir, headless, **kw)
        self.started.append(program)
        return program

    def stop_all(self):
        for program in reversed(self.started):
            try:
                program.close()
            except Exception:  # one that will not stop must not keep the others running
                program.kill()


# ---- settings files -------------------------------------------------------------------------------------------

def set_keys(path, values):
    """Sets 'Key = value' lines of an INI file, keeping its comments; every key must stand there exactly once."""
    path = str(path)
    with open(path) as f:
        text = f.read()
    for key, value in values.items():
        text, n = re.subn(rf"^{re.escape(key)}\s*=.*$", lambda _, v=value: f"{key} = {v}", text, flags=re.M)
        assert n == 1, f"{key} in {path}"
    with open(path, "w") as f:
        f.write(text)


def set_ini(path, sections):
    """Sets keys of INI sections ({section: {key: value}}), keeping comments and all else: a key that stands in
    its section is rewritten there, a missing one is added at the section's end, a missing section (or file)
    is added."""
    path = str(path)
    lines = open(path).read().splitlines() if os.path.exists(path) else []
    wanted = {name.lower(): (name, dict(values)) for name, values in sections.items()}
    out, current, done = [], None, set()

    def close_section():
        if current in wanted:
            _, values = wanted[current]
            out.extend(f"{k} = {v}" for k, v in values.items() if (current, k) not in done)
            done.update((current, k) for k in values)

    for line in lines:
        stripped = line.strip()
        if stripped.startswith("["):
            close_section()
            current = stripped.strip("[]").lower()
        elif current in wanted and "=" in line and not stripped.startswith(";"):
            key = line.split("=", 1)[0].strip()
            values = wanted[current][1]
            if key in values:
                out.append(f"{key} = {values[key]}")
                done.add((current, key))
                continue
        out.append(line)
    close_section()
    for lowered, (name, values) in wanted.items():
        if not any(section == lowered for section, _ in done) and values:
            out += ([""] if out else []) + [f"[{name}]"] + [f"{k} = {v}" for k, v in values.items()]
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


# ---- working folders ------------------------------------------------------------------------------------------

def copy_data(root, name, as_name=None):
    """data/<name> copied to root/<as_name or name>; the copy's path."""
    target = root / (as_name or name)
    shutil.copytree(os.path.join(DATA_DIR, name), target)
    return target


def kestrin_sql(db):
    """The [SQL] keys that point Kestrin at the database on the server of PGHOST/PGPORT/PGUSER. Without a password of
    its own the driver takes PGPASSWORD, so the test's files hold none."""
    return {"SQLServerName": os.environ["PGHOST"], "SQLPort": os.environ.get("PGPORT", "5432"), "SQLDatabase": db,
            "User": os.environ.get("PGUSER", "postgres"), "Pass": ""}


def cluster_env(cluster_dir):
    """The environment of the test with the variables of a cluster of its own (scripts/pg-cluster.sh's cluster.env:
    PGHOST, PGPORT, PGUSER, PGPASSWORD), for psql and for a Kestrin whose Kestrin.ini gives no password."""
    pairs = (line.split("=", 1) for line in (cluster_dir / "cluster.env").read_text().splitlines() if "=" in line)
    return {**os.environ, **dict(pairs)}


def local_ports(local, worlds, *more):
    """Free ports for every port of a run (the names of scripts/ports.py's PORTS, the world folders `worlds`, then
    `more`), written into local/ports.ini as an operator writes them; {name: port}."""
    names = [name for name, _, _ in port_setting.PORTS] + list(worlds) + list(more)
    ports = dict(zip(names, free_ports(len(names))))
    local.mkdir(parents=True, exist_ok=True)
    (local / "ports.ini").write_text("[Ports]\n" + "".join(f"{name} = {port}\n" for name, port in ports.items()))
    return ports


def remove_run_cluster(cluster, folder=None):
    """Stops the private cluster that db-setup.sh or pg-cluster.sh started in `cluster` and takes away its folder
    (folder: the one above it that the test made) and db-setup.sh's mark of it."""
    subprocess.run([os.path.join(ROOT, "scripts", "pg-cluster.sh"), "stop", str(cluster)], capture_output=True,
                   timeout=120)
    shutil.rmtree(folder or cluster, ignore_errors=True)
    pathlib.Path(f"{cluster}.started-by-db-setup").unlink(missing_ok=True)


def write_allowed_ips(workdir, addresses=("127.0.0.1",)):
    entries = "".join(f'    <IP Address="{a}" />\n' for a in addresses)
    (workdir / "AllowedIPList.ini").write_text(f"<AllowedIPList>\n{entries}</AllowedIPList>\n")


def kestrin_folder(root, db, ports, settings=None, sql=None, allowed=("127.0.0.1",), sample=True, name="Kestrin"):
    """root/<name> as Kestrin's working folder: a copy of data/Kestrin (sample=False: a Kestrin.ini of only the
    keys given). Kestrin.ini gets the login, storage and extended storage ports (ports, in that order), the sample's
    link key (which every Valdor.ini copied from data/ carries) and the database, then `settings` in [SETTINGS] and
    `sql` in [SQL]; allowed: the world servers' addresses written
    to AllowedIPList.ini (None keeps the sample's)."""
    from tests.client.link_key import SAMPLE_LINK_KEY

    if sample:
        work = copy_data(root, "Kestrin", name)
    else:
        work = root / name
        work.mkdir()
    pellam, kestrin, quorin = ports
    set_ini(work / "Kestrin.ini", {
        "SETTINGS": {"PellamPort": pellam, "KestrinPort": kestrin, "ExKestrinPort": quorin, "LinkKey": SAMPLE_LINK_KEY,
                     **(settings or {})},
        "SQL": {**(kestrin_sql(db) if db else {}), **(sql or {})}})
    if allowed is not None:
        write_allowed_ips(work, allowed)
    return work


# A map-server table of two world servers, codes 0 and 1 on ports 55901 and 55902.
TWO_SERVER_MAP_INFO = (
    '<?xml version="1.0" encoding="utf-8"?>\n<MapServer>\n'
    '    <ServerInfo Serial="TestSerial012345" Version="1.04.05" />\n    <ServerList>\n'
    '        <Server Code="0" Group="0" Initiation="1" IP="127.0.0.1" Port="55901" />\n'
    '        <Server Code="1" Group="0" Initiation="1" IP="127.0.0.1" Port="55902" />\n'
    '    </ServerList>\n    <ServerMapping>\n    </ServerMapping>\n</MapServer>\n')

def storage_kestrin_folder(root, db, ports, login=False):
    """root/Kestrin for the storage and extended storage services alone (login: and the login service), on a
    database of the test's own and the two-server map table in root/Data."""
    (root / "Data").mkdir()
    (root / "Data" / "MapServerInfo.xml").write_text(TWO_SERVER_MAP_INFO)
    return kestrin_folder(root, db, ports, sample=False, settings={
        "MAX_SERVER": 4, "KestrinOnlyMode": 0, "UsePellam": int(login), "UseKestrin": 1, "UseExKestrin": 1,
        "DisplayAllQueries": 0, "MapServerInfoPath": "..\\Data\\MapServerInfo.xml",
    }, sql={
        "VyrOnlineDB": "VyrOnline", "MeVyrOnlineDB": "VyrOnline", "EventDB": "VyrEvent", "RankingDB": "VyrRanking",
        "SqlDialect": "postgresql", "SQLDriver": "PostgreSQL Unicode",
    })


def set_map_server_port(root, code, port, file_name="MapServerInfo.xml"):
    """The map-server table in root/Data names world server `code` with this port (the port its Valdor listens on)."""
    info = root / "Data" / file_name
    text, n = re.subn(rf'(<Server Code="{code}"[^>]*Port=")\d+(")', rf"\g<1>{port}\g<2>", info.read_text())
    assert n == 1, f"server {code} in {info}"
    info.write_text(text)
    return info


VALDOR_PORT_KEYS = ("PellamPort", "KestrinPort", "QuorinPort", "ValdorPort", "TavishPort")


def valdor_folder(root, name="Valdor", **keys):
    """data/Valdor as root/<name> with data/Data beside it (unless root/Data is there already). Valdor.ini gets
    the keys given; each service port not given gets a free port, so nothing else on the machine answers.
    (working folder, {port key: port})."""
    if not (root / "Data").exists():
        every_server_hosts_every_map(copy_data(root, "Data"))
    work = copy_data(root, "Valdor", name)
    missing = [key for key in VALDOR_PORT_KEYS if key not in keys]
    ports = dict(zip(missing, free_ports(len(missing))))
    ports.update({key: keys[key] for key in VALDOR_PORT_KEYS if key in keys})
    set_keys(work / "Valdor.ini", {**keys, **ports})
    return work, ports


# ---- a world to play in ---------------------------------------------------------------------------------------

def every_server_hosts_every_map(data):
    """The map-server table of the copied data folder with its servers (the sample's codes, addresses and ports)
    each hosting every map: the sample splits its maps between its world servers, a test's servers share them
    unless it says otherwise."""
    for name in ("MapServerInfo.xml", "MapServerInfo.ini"):
        table = data / name
        text = re.sub(r'Initiation="-?\d+"', 'Initiation="1"', table.read_text())
        text = re.sub(r"<ServerMapping>.*?</ServerMapping>", "<ServerMapping>\n    </ServerMapping>", text, flags=re.S)
        table.write_text(text)


def start_server_group(tmp_path, database, programs, servers=1, before_start=None, timeout=60):
    """Kestrin on the database and `servers` Valdors of one server group (codes 0, 1, ... as the sample map-server
    table lists them, each hosting every map) on copies of the sample data, on free loopback ports, all registered
    with that Kestrin; the `programs` fixture stops them whatever happens. before_start(the first Valdor's working
    folder) may change the copied files first (the shared Data folder is beside it). One dict per server, by code:
    {"code", "port", "settings", "valdor", "kestrin", "work", "terrain"}, the last the terrain file of map 0."""
    from tests.client.valdor_client import ClientSettings

    ports = dict(zip(["pellam", "kestrin", "quorin"], free_ports(3)))
    links = {"PellamPort": ports["pellam"], "KestrinPort": ports["kestrin"], "QuorinPort": ports["quorin"]}
    every_server_hosts_every_map(copy_data(tmp_path, "Data"))
    worlds = []
    for code, port in enumerate(free_ports(servers)):
        # The first keeps the sample's folder and server name; the others get names of their own.
        name = "Valdor" if code == 0 else f"Valdor{code}"
        names = {} if code == 0 else {"ServerName": f"Valdor-{code + 1}"}
        work, _ = valdor_folder(tmp_path, name, ServerCode=code, ValdorPort=port, **links, **names)
        info = set_map_server_port(tmp_path, code, port)
        worlds.append({"code": code, "port": port, "work": work, "info": info})
    kestrin_folder(tmp_path, database, (ports["pellam"], ports["kestrin"], ports["quorin"]),
                   settings={"KestrinOnlyMode": 0, "UsePellam": 1, "UseKestrin": 1, "UseExKestrin": 1,
                             "MapServerInfoPath": "..\\Data\\MapServerInfo.xml"}, allowed=None)
    if before_start is not None:
        before_start(worlds[0]["work"])

    kestrin = programs("Kestrin", tmp_path / "Kestrin")
    assert kestrin.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports['kestrin']} ]"), kestrin.output()
    terrain = (tmp_path / "Data" / "Maps" / "MapTerrains" / "Town.att").read_bytes()
    for world in worlds:
        valdor = programs("Valdor", world["work"])
        assert valdor.wait_for(f"Valdor create PORT [ {world['port']} ]", timeout=timeout), \
            valdor.output() + "\n" + kestrin.output()
        # The line comes just before the listener opens: a client that connects at once may find nothing there yet.
        wait_listening(world["port"], valdor)
        world.update(valdor=valdor, kestrin=kestrin, terrain=terrain,
                     settings=ClientSettings.from_files(world["work"] / "Valdor.ini", world.pop("info")))
    return worlds


def start_world(tmp_path, database, programs, before_start=None, timeout=60):
    """Kestrin on the database and one Valdor (server code 0) on a copy of the sample data, on free loopback
    ports, both started (start_server_group of one server). {"port", "settings", "valdor", "kestrin", "terrain",
    ...}."""
    return start_server_group(tmp_path, database, programs, 1, before_start, timeout)[0]


TRIO_SERVER_CODE = 0


def trio_kestrin_settings(**services):
    """Kestrin's [SETTINGS] for the three programs of start_trio: every service on, the map-server table beside it."""
    return {"KestrinOnlyMode": 0, "UsePellam": 1, "UseKestrin": 1, "UseExKestrin": 1,
            "MapServerInfoPath": "..\\Data\\MapServerInfo.xml", **services}


def lay_out_trio(tmp_path, db, ports, split_storage=False):
    """The working folders; with split_storage the storage service runs in a Kestrin of its own
    (folder KestrinStorage) beside the one of the login and extended storage services."""
    every_server_hosts_every_map(copy_data(tmp_path, "Data"))
    valdor_folder(tmp_path, ServerCode=TRIO_SERVER_CODE, PellamPort=ports["pellam"], KestrinPort=ports["kestrin"],
                  QuorinPort=ports["quorin"], ValdorPort=ports["valdor"], TavishPort=ports["tavish_udp"])
    kestrin_ports = (ports["pellam"], ports["kestrin"], ports["quorin"])
    if split_storage:
        kestrin_folder(tmp_path, db, kestrin_ports, settings=trio_kestrin_settings(KestrinOnlyMode=1), allowed=None,
                       name="KestrinStorage")
        kestrin_folder(tmp_path, db, kestrin_ports, settings=trio_kestrin_settings(UseKestrin=0), allowed=None)
    else:
        kestrin_folder(tmp_path, db, kestrin_ports, settings=trio_kestrin_settings(), allowed=None)
    tavish = copy_data(tmp_path, "Tavish")
    set_keys(tavish / "Tavish.ini", {"TCP_PORT": ports["tavish"], "UDP_PORT": ports["tavish_udp"]})
    (tavish / "ServerList.xml").write_text(
        '<?xml version="1.0" encoding="utf-8"?>\n<ServerList>\n'
        f'    <Server Code="{TRIO_SERVER_CODE}" Name="Road" IP="127.0.0.1" Port="{ports["valdor"]}" Visible="1" />\n'
        '</ServerList>\n')
    set_map_server_port(tmp_path, TRIO_SERVER_CODE, ports["valdor"])


def start_trio(tmp_path, database, programs, split_storage=False, common=None, timeout=60):
    """Kestrin on the database, Tavish and Valdor (server code TRIO_SERVER_CODE) on a copy of the sample data, on free
    loopback ports; Valdor's client port and Tavish's listen when it returns. common: keys set in the copied
    Common.ini; timeout: the wait for Valdor's port. {"ports", "db", "valdor", "kestrin", "storage", "tavish",
    "settings"}."""
    from tests.client.valdor_client import ClientSettings

    ports = dict(zip(["pellam", "kestrin", "quorin", "valdor", "tavish", "tavish_udp"], free_ports(6)))
    lay_out_trio(tmp_path, database, ports, split_storage)
    if common:
        set_keys(tmp_path / "Data" / "Common.ini", common)
    kestrin = programs("Kestrin", tmp_path / "Kestrin")
    storage = kestrin
    if split_storage:
        assert kestrin.wait_for(f"[IOCP] ST_PELLAM Start! PORT [ {ports['pellam']} ]"), kestrin.output()
        storage = programs("Kestrin", tmp_path / "KestrinStorage")
    assert storage.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports['kestrin']} ]"), storage.output()
    tavish = programs("Tavish", tmp_path / "Tavish")
    valdor = programs("Valdor", tmp_path / "Valdor")
    assert valdor.wait_for(f"Valdor create PORT [ {ports['valdor']} ]", timeout=timeout), \
        valdor.output() + "\n" + kestrin.output()
    wait_listening(ports["valdor"], valdor)  # the line comes just before the port listens
    wait_listening(ports["tavish"], tavish)
    return {"ports": ports, "db": database, "valdor": valdor, "kestrin": kestrin, "storage": storage,
            "tavish": tavish,
            "settings": ClientSettings.from_files(tmp_path / "Valdor" / "Valdor.ini",
                                                  tmp_path / "Data" / "MapServerInfo.xml")}


def clocked(programs, moment):
    """The programs fixture with Valdor started on a local clock that begins at the moment."""
    def start(name, workdir, headless=True, **kw):
        if name == "Valdor":
            kw["command"] = [os.path.join(BIN_DIR, name), "--workdir", str(workdir), "--headless", "--clock", moment]
        return programs(name, workdir, headless, **kw)
    return start


def event_files(files):
    """before_start: the event files of the copied data replaced by these (relative path: XML text)."""
    def write(work):
        for name, text in files.items():
            (work.parent / "Data" / "Events" / name).write_text(text)
    return write


def notice(player, text, timeout):
    """The notice of type 0 with the text, byte for byte; a long wait sends live reports, as a client does."""
    from tests.client.frames import NoFrame
    deadline = time.monotonic() + timeout
    while True:
        try:
            got = player.expect("notice", where=lambda m: m["text"] == text,
                                timeout=min(5.0, max(deadline - time.monotonic(), 0.1)))
            break
        except NoFrame:
            if time.monotonic() >= deadline:
                raise
            player.live_report()
    from tests.client import messages as msg
    assert got["frame"] == msg.notice_frame(text, 0), got["frame"].hex()
    return got


def zen_for_every_death(work):
    """The copied rates file: the zen band from 0 to the top of the roll, no apple; and the copied set-item manager
    never asked, since a set item it drops (for any monster from level 10, two deaths in a hundred) takes the
    death's zen away (the game data is Valdor's sibling folder Data)."""
    items = work.parent / "Data" / "Items"
    (items / "Drops" / "ItemDropRateMainControl.dat").write_text(
        "[ItemDropControl]\nZenDropRate = 10000\nNoItemRate = 9999\nAppleDropRate = 0\n")
    manager = items / "SetItemDropManager.xml"
    text, n = re.subn(r'(<SetItemDropManager DropUseRate=")\d+"', r'\g<1>0"', manager.read_text())
    assert n == 1, manager
    manager.write_text(text)


FIELD_BLOCKED = 0x01 | 0x04 | 0x08  # safe zone, wall, void: cells where players cannot stand and fight


def meadow_open_row(width):
    """A cell (x, y) of the sample meadow (map 1, where players may fight) with `width` cells from it eastward
    that are neither safe, wall nor void."""
    terrain = open(os.path.join(DATA_DIR, "Data", "Maps", "MapTerrains", "Meadow.att"), "rb").read()

    def cell(x, y):
        return terrain[3 + y * 256 + x]
    for y in range(100, 200):
        for x in range(100, 200):
            if all(not cell(x + i, y) & FIELD_BLOCKED for i in range(width)):
                return x, y
    raise AssertionError(f"no {width} open cells in a row on the meadow")


SAMPLE_PASSWORD = "test1234"  # of the sample accounts test1 and test2


def enter_world(world, account, character, map_number, password=SAMPLE_PASSWORD):
    """A client of the world of start_world that logs in and brings the character into the world on that map;
    (client, the character information)."""
    from tests.client.valdor_client import ValdorClient

    client = ValdorClient(world["port"], settings=world["settings"], timeout=10.0)
    client.read_greeting()
    answer = client.login(account, password)
    assert answer["result"] == 1, answer
    names = [c["name"] for c in client.character_list()["characters"]]
    assert character in names, names
    client.character = character
    client.select_character(character)
    info = client.wait_world_entry(timeout=15.0)["character"]
    assert info["map"] == map_number, info
    return client, info


def enter_again(world, account, character, password=SAMPLE_PASSWORD, retry_seconds=30):
    """A client of the character in the world of start_world, the log-in retried while the login service still
    sees the last session; the character list is asked for (its answer unlocks the account), then the world
    entry. (client, the world entry); client.index is the character's object index, read from the server's
    selection line "(index)(account)(name) Character select"."""
    from tests.client.valdor_client import ValdorClient

    deadline = time.time() + retry_seconds
    while True:
        client = ValdorClient(world["port"], settings=world["settings"], timeout=10.0)
        client.read_greeting()
        answer = client.login(account, password)
        if answer["result"] == 1 or time.time() > deadline:
            break
        client.close()
        time.sleep(1)
    assert answer["result"] == 1, answer
    names = [c["name"] for c in client.character_list()["characters"]]
    assert character in names, names
    client.select_character(character)
    entry = client.wait_world_entry(timeout=15.0)
    valdor = world["valdor"]
    selected = f"({account})({character}) Character select"
    assert valdor.wait_for(selected), valdor.output()
    line = [l for l in valdor.text().splitlines() if selected in l][-1]
    client.index = int(re.search(r"\((\d+)\)\(" + re.escape(account) + r"\)", line).group(1))
    return client, entry


def sees(client, name):
    """Waits until the viewport tells the client of the player of that name; the player's object index."""
    created = client.expect("players", where=lambda m: any(r["name"] == name for r in m["records"]), timeout=10.0)
    return next(r["index"] for r in created["records"] if r["name"] == name)


def terrain_cell(terrain, x, y):
    """The attribute byte of a cell of a terrain file (3-byte head, 256 x 256); outside the grid reads wall."""
    return terrain[3 + y * 256 + x] if 0 <= x < 256 and 0 <= y < 256 else 0x04


WALK_BLOCKED = 0x04 | 0x08  # the cell bits that stop a walk: wall, void
POSITION_HOP = 12           # a position set moves the character at most 14 cells


def _hops(start, target, axes):
    """The cells the hops from start to target stand on, along the axes in that order."""
    x, y = start
    cells = []
    for axis in axes:
        goal = target[axis]
        while (x, y)[axis] != goal:
            step = max(-POSITION_HOP, min(POSITION_HOP, goal - (x, y)[axis]))
            x, y = (x + step, y) if axis == 0 else (x, y + step)
            cells.append((x, y))
    return cells


def _greedy_hops(terrain, start, target):
    """Hops across open cells, each to the open cell within a hop that is nearest the target; None when they stall."""
    x, y = start
    cells = []
    while (x, y) != tuple(target):
        reach = [(x + dx, y + dy) for dx in range(-POSITION_HOP, POSITION_HOP + 1)
                 for dy in range(-POSITION_HOP, POSITION_HOP + 1)
                 if not terrain_cell(terrain, x + dx, y + dy) & WALK_BLOCKED or (x + dx, y + dy) == tuple(target)]
        best = min(reach, key=lambda c: math.dist(c, target))
        if math.dist(best, target) >= math.dist((x, y), target):
            return None
        x, y = best
        cells.append(best)
    return cells


def hop_to(player, terrain, target):
    """Moves the character along its row and then its column (its column first when a hop of that way would
    stand on a blocked cell, else across open cells nearest the target) in hops the position set takes, each
    answered by the server with the new cell; every cell stood on is open."""
    start = (player.x, player.y)
    plans = [_hops(start, target, axes) for axes in ((0, 1), (1, 0))]
    plan = next((p for p in plans if not any(terrain_cell(terrain, *c) & WALK_BLOCKED for c in p)), None)
    if plan is None:
        plan = _greedy_hops(terrain, start, target)
    assert plan is not None, f"no hops from {start} to {target} stand on open cells only: {plans}"
    for nx, ny in plan:
        time.sleep(0.35)  # the server takes one position set in 300 ms
        player.set_position(nx, ny)
        answer = player.expect("position", where=lambda m: m["index"] == player.index, timeout=10.0)
        assert (answer["x"], answer["y"]) == (nx, ny), answer


def sample_town_terrain():
    """The terrain file of the sample start town (map 0)."""
    with open(os.path.join(DATA_DIR, "Data", "Maps", "MapTerrains", "Town.att"), "rb") as f:
        return f.read()


def join(player, cell, terrain=None):
    """The player steps onto the cell (another character's: pass it) in hops the position set takes: the town
    cells of two characters are drawn at random, often farther apart than one position set reaches. terrain:
    of the map both stand on (default: the sample start town)."""
    target = (cell.x, cell.y) if hasattr(cell, "x") else tuple(cell)
    hop_to(player, terrain or sample_town_terrain(), target)


def open_neighbour(terrain, cell, towards):
    """An open cell next to `cell`, on the side of `towards` when that side is open."""
    options = sorted(((dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if (dx, dy) != (0, 0)),
                     key=lambda d: math.dist((cell[0] + d[0], cell[1] + d[1]), towards))
    for dx, dy in options:
        if not terrain_cell(terrain, cell[0] + dx, cell[1] + dy) & WALK_BLOCKED:
            return cell[0] + dx, cell[1] + dy
    raise AssertionError(f"no open cell next to {cell}")


HOUND = 2                  # MonsterList.xml: Hound, AttackRange 1, ViewRange 5, RegenTime 10
EAST_OF_GATE = (176, 126)  # just outside the start town's east gate, in sight of the hounds' area
# Where the hounds' area (178, 118) to (194, 134) is looked over from: the east gate, then inside the area.
LOOKOUTS = (EAST_OF_GATE, (186, 126), (192, 120), (192, 132))


def open_cell_near(terrain, cell):
    """The first cell within 5 cells of `cell`, nearer rings first, that is neither safe, wall nor void."""
    for d in range(0, 6):
        for x in range(cell[0] - d, cell[0] + d + 1):
            for y in range(cell[1] - d, cell[1] + d + 1):
                if not terrain_cell(terrain, x, y) & FIELD_BLOCKED:
                    return x, y
    raise AssertionError(f"no open cell near {cell}")


def stored_skills(*numbers):
    """A character's stored skill list, in hex: 150 entries of 3 bytes, a skill below 255 in the first byte."""
    entries = b"".join(bytes([n, 0, 0]) for n in numbers)
    return (entries + bytes(3 * 150 - len(entries))).hex()


def damage_frame(target, damage, kind, shield, extra, interrupt):
    """The damage message as its table lays it out; bit 7 of the target's high byte marks a blow that knocks the
    target back."""
    return (bytes([0xC1, 0x14, 0xDF, ((target >> 8) & 0x7F) | (interrupt << 7), target & 0xFF])
            + struct.pack(">HHH", damage & 0xFFFF, kind, shield) + bytes(1) + struct.pack("<I", damage)
            + bytes([extra]) + bytes(3))


def monsters_seen(player, *classes, timeout=15.0):
    """The create records of the monster classes the viewport (a pass once a second) has sent, by class; waits
    until each class has at least one."""
    seen = {c: [] for c in classes}

    def take(m):
        for r in m["records"]:
            if r["class"] in seen:
                seen[r["class"]].append(r)
        return all(seen.values())

    for m in [m for m in player.backlog if m["name"] == "monsters"]:
        take(m)
    if not all(seen.values()):
        player.expect("monsters", where=take, timeout=timeout)
    return seen


OPEN_TERRAIN = bytes([0x00, 0xFF, 0xFF]) + bytes(256 * 256)  # a terrain without a single blocked cell


def open_maps(work, *numbers):
    """before_start: every map-list entry of those map numbers (the event terrains of a map too) laid on the open
    terrain."""
    data = work.parent / "Data"
    (data / "Maps" / "MapTerrains" / "Open.att").write_bytes(OPEN_TERRAIN)
    maps = data / "Maps" / "MapList.xml"
    text = maps.read_text()
    for number in numbers:
        text = re.sub(rf'(<Map Number="{number}" [^>]*File=")Null\.att"', r'\g<1>Open.att"', text)
    maps.write_text(text)


def tame_monsters(work, lives):
    """before_start: the monster classes of lives ({class: life}) with that life, no damage, no defence and no
    attack rate, so that a bare-handed character breaks them and takes no harm."""
    monsters = work.parent / "Data" / "Monsters" / "MonsterList.xml"
    text = monsters.read_text()
    for cls, life in lives.items():
        text = re.sub(rf'(<Monster Index="{cls}" [^>]*?HP=")\d+("[^>]*?DamageMin=")\d+(" DamageMax=")\d+'
                      rf'(" Defense=")\d+(" MagicDefense="\d+" AttackRate=")\d+',
                      rf'\g<1>{life}\g<2>0\g<3>0\g<4>0\g<5>0', text)
    monsters.write_text(text)


def expect_frame(player, name, frame, timeout=20.0):
    """The message of that name whose bytes are the frame; other messages of the name before it stay unread."""
    got = player.expect(name, where=lambda m: m["frame"] == frame, timeout=timeout)
    assert got["frame"] == frame, got["frame"].hex()
    return got


def break_down(player, terrain, record, timeout=60.0):
    """Beside the monster of the create record, strikes it until its death message comes."""
    from tests.client.frames import NoFrame
    index = record["index"]
    hop_to(player, terrain, open_neighbour(terrain, (record["x"], record["y"]), (player.x, player.y)))
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        player.attack(index)
        try:
            player.expect("death", where=lambda m: m["index"] == index, timeout=0.7)
            return
        except NoFrame:
            continue
    raise AssertionError(f"object {index} did not die")


def in_view(player, cls):
    """The objects of the class that the client sees now, as the backlog tells in its order: a create record shows
    one, a walk or a position moves it, a destroy list or a death takes it out of sight. A record read long ago
    may name a hound that has roamed out of sight since: one struck there is answered, but its death goes to
    those who see it only."""
    view = {}
    for m in player.backlog:
        if m["name"] == "monsters":
            for r in m["records"]:
                if r["class"] == cls:
                    view[r["index"]] = dict(r)
                else:
                    view.pop(r["index"], None)
        elif m["name"] in ("walk", "position") and m["index"] in view:
            view[m["index"]].update(x=m["x"], y=m["y"])
        elif m["name"] == "destroy_objects":
            for index in m["indexes"]:
                view.pop(index, None)
        elif m["name"] == "death":
            view.pop(m["index"], None)
    return list(view.values())


def cells_told(player, index):
    """The cells the client was told the object stands on or walks to, in their order: its create record, then
    each walk (to its end) and position set."""
    cells = []
    for m in player.backlog:
        if m["name"] == "monsters":
            cells += [(r["x"], r["y"]) for r in m["records"] if r["index"] == index]
        elif m["name"] in ("walk", "position") and m["index"] == index:
            cells.append((m["x"], m["y"]))
    return cells


def on_last_walk(cell, told, slack=3):
    """Whether the cell lies on the way from the next-to-last told cell to the last one (or on the only one),
    give or take slack cells: a walking monster steps a cell at a time along its path, and a walk begun before the
    client saw the monster is not told (the sample data's field monsters roam 3 cells)."""
    (ox, oy), (ex, ey) = told[-2:] if len(told) > 1 else told * 2
    return (min(ox, ex) - slack <= cell[0] <= max(ox, ex) + slack and
            min(oy, ey) - slack <= cell[1] <= max(oy, ey) + slack)


def find_hounds(player, terrain):
    """The hounds in sight where they stand now, looked for from the east gate to the middle of their area (they
    roam)."""
    from tests.client.frames import NoFrame
    for cell in LOOKOUTS:
        if (player.x, player.y) != cell:
            hop_to(player, terrain, cell)
        deadline = time.monotonic() + 8.0
        while not (hounds := in_view(player, HOUND)):
            try:
                shown = player.expect("monsters", where=lambda m: any(r["class"] == HOUND for r in m["records"]),
                                      timeout=max(deadline - time.monotonic(), 0.0))
            except NoFrame:
                break
            player.backlog.append(shown)  # in its place: after everything that came before it
        if hounds:
            return hounds
    raise AssertionError("no hound in sight anywhere in the hounds' area")



def strike_hounds_until(player, terrain, arrived, timeout=90.0):
    """Strikes hounds until arrived() gives a message (it is asked after every blow, a NoFrame meaning not yet);
    that message."""
    from tests.client.frames import NoFrame
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        hound = find_hounds(player, terrain)[0]
        hop_to(player, terrain, open_neighbour(terrain, (hound["x"], hound["y"]), (player.x, player.y)))
        for _ in range(40):
            player.attack(hound["index"])
            try:
                return arrived()
            except NoFrame:
                pass
    raise AssertionError("no hound died by the player's hand")


MERCHANT = 251              # MonsterList.xml: Town Merchant
MERCHANT_CELL = (136, 149)  # ShopList.xml: the town merchant's shop (the one at 144, 149 serves game masters)


def walk_to(player, terrain, cell, npc_class):
    """Beside the NPC of that class standing on that cell; its create record once the viewport shows it."""
    hop_to(player, terrain, open_neighbour(terrain, cell, (player.x, player.y)))
    on_cell = [r for r in monsters_seen(player, npc_class, timeout=15.0)[npc_class] if (r["x"], r["y"]) == cell]
    if on_cell:
        return on_cell[0]
    shown = player.expect("monsters", where=lambda m: any(
        r["class"] == npc_class and (r["x"], r["y"]) == cell for r in m["records"]), timeout=15.0)
    return next(r for r in shown["records"] if r["class"] == npc_class and (r["x"], r["y"]) == cell)


def open_merchant_shop(player, terrain, gate=0.35):
    """Beside the town merchant, talked to: its shop window is open (the gated talk waits its turn first)."""
    from tests.client import messages as msg
    merchant = walk_to(player, terrain, MERCHANT_CELL, MERCHANT)
    time.sleep(gate)
    player.send(msg.npc_talk(merchant["index"]))
    assert player.expect("talk_window", timeout=10.0)["window"] == 0
    return merchant
