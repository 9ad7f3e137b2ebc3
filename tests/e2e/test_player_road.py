"""The road of a player through the three programs: Kestrin on a database of its own, Tavish and Valdor on a
copy of the sample data, each on free loopback ports. The test client asks the gateway for the list and
Valdor's address, logs in with a seed account (a wrong password first), creates a character, selects it, sees
it on its map, leaves, and after a second log-in finds the character as it was saved.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
import uuid

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.environ.get("PROJECT_SOURCE_DIR") or os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, ROOT)

from tests.client import messages as msg  # noqa: E402
from tests.client.tavish_client import TavishClient  # noqa: E402
from tests.client.valdor_client import ClientSettings, ValdorClient  # noqa: E402

BIN_DIR = os.environ.get("BIN_DIR", os.path.join(ROOT, "build", "bin"))

pytestmark = pytest.mark.skipif(not os.environ.get("PGHOST"),
                                reason="no PostgreSQL server: PGHOST is not set (run the tests through ./test.sh)")

SEED_ACCOUNT = "test1"
SEED_PASSWORD = "test1234"
CHARACTER = "Roadster"
SERVER_CODE = 0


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


def set_keys(path, keys):
    """Sets 'Key = value' lines of an INI file; every key must stand there once."""
    text = path.read_text()
    for key, value in keys.items():
        text, n = re.subn(rf"^{key}\s*=.*$", lambda _: f"{key} = {value}", text, flags=re.M)
        assert n == 1, f"{key} in {path}"
    path.write_text(text)


class Program:
    """One of the three programs in its working folder, its output collected line by line."""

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

    def has(self, text):
        with self.lock:
            return any(text in line for line in self.lines)

    def output(self, last=200):
        with self.lock:
            return f"--- {self.name} ---\n" + "\n".join(self.lines[-last:])

    def wait_for(self, text, timeout=20.0):
        end = time.time() + timeout
        while time.time() < end:
            if self.has(text):
                return True
            if self.proc.poll() is not None:
                time.sleep(0.2)
                return self.has(text)
            time.sleep(0.05)
        return False

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.reader.join(timeout=5)


def kestrin_keys(db, ports, **services):
    keys = {"PellamPort": ports["pellam"], "KestrinPort": ports["kestrin"], "ExKestrinPort": ports["quorin"],
            "KestrinOnlyMode": 0, "UsePellam": 1, "UseKestrin": 1, "UseExKestrin": 1,
            "MapServerInfoPath": "..\\Data\\MapServerInfo.xml",
            "SQLServerName": os.environ["PGHOST"], "SQLPort": os.environ.get("PGPORT", "5432"), "SQLDatabase": db,
            "User": os.environ.get("PGUSER", "postgres"), "Pass": ""}
    keys.update(services)
    return keys


def lay_out(tmp_path, db, ports, split_storage=False):
    """The working folders; with split_storage the storage service runs in a Kestrin of its own
    (folder KestrinStorage) beside the one of the login and extended storage services."""
    for name in ("Data", "Valdor", "Kestrin", "Tavish"):
        shutil.copytree(os.path.join(ROOT, "data", name), tmp_path / name)
    set_keys(tmp_path / "Valdor" / "Valdor.ini", {
        "ServerCode": SERVER_CODE, "PellamPort": ports["pellam"], "KestrinPort": ports["kestrin"],
        "QuorinPort": ports["quorin"], "ValdorPort": ports["valdor"], "TavishPort": ports["tavish_udp"]})
    if split_storage:
        shutil.copytree(tmp_path / "Kestrin", tmp_path / "KestrinStorage")
        set_keys(tmp_path / "KestrinStorage" / "Kestrin.ini", kestrin_keys(db, ports, KestrinOnlyMode=1))
        set_keys(tmp_path / "Kestrin" / "Kestrin.ini", kestrin_keys(db, ports, UseKestrin=0))
    else:
        set_keys(tmp_path / "Kestrin" / "Kestrin.ini", kestrin_keys(db, ports))
    set_keys(tmp_path / "Tavish" / "Tavish.ini", {"TCP_PORT": ports["tavish"], "UDP_PORT": ports["tavish_udp"]})
    (tmp_path / "Tavish" / "ServerList.xml").write_text(
        '<?xml version="1.0" encoding="utf-8"?>\n<ServerList>\n'
        f'    <Server Code="{SERVER_CODE}" Name="Road" IP="127.0.0.1" Port="{ports["valdor"]}" Visible="1" />\n'
        '</ServerList>\n')
    # The map-server table names this Valdor with its port.
    info = tmp_path / "Data" / "MapServerInfo.xml"
    text, n = re.subn(r'(<Server Code="0"[^>]*Port=")\d+(")', rf'\g<1>{ports["valdor"]}\g<2>', info.read_text())
    assert n == 1
    info.write_text(text)


@pytest.fixture
def database():
    name = "road_" + uuid.uuid4().hex[:12]
    out = subprocess.run([os.path.join(ROOT, "scripts", "db-apply.sh"), name], capture_output=True, text=True,
                         timeout=120)
    assert out.returncode == 0, out.stdout + out.stderr
    try:
        yield name
    finally:
        subprocess.run(["psql", "-X", "-q", "-d", "postgres", "-c", f'DROP DATABASE IF EXISTS "{name}" WITH (FORCE)'],
                       capture_output=True, timeout=60)


def start_trio(tmp_path, database, programs, split_storage=False):
    ports = dict(zip(["pellam", "kestrin", "quorin", "valdor", "tavish", "tavish_udp"], free_ports(6)))
    lay_out(tmp_path, database, ports, split_storage)
    kestrin = Program("Kestrin", tmp_path / "Kestrin")
    programs.append(kestrin)
    storage = kestrin
    if split_storage:
        assert kestrin.wait_for(f"[IOCP] ST_PELLAM Start! PORT [ {ports['pellam']} ]"), kestrin.output()
        storage = Program("Kestrin", tmp_path / "KestrinStorage")
        programs.append(storage)
    assert storage.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports['kestrin']} ]"), storage.output()
    tavish = Program("Tavish", tmp_path / "Tavish")
    programs.append(tavish)
    valdor = Program("Valdor", tmp_path / "Valdor")
    programs.append(valdor)
    assert valdor.wait_for(f"Valdor create PORT [ {ports['valdor']} ]", timeout=40), \
        valdor.output() + "\n" + kestrin.output()
    return {"ports": ports, "db": database, "valdor": valdor, "kestrin": kestrin, "storage": storage,
            "tavish": tavish,
            "settings": ClientSettings.from_files(tmp_path / "Valdor" / "Valdor.ini",
                                                  tmp_path / "Data" / "MapServerInfo.xml")}


@pytest.fixture
def trio_of(tmp_path, database):
    """Starts the programs (every one is stopped at the end, whatever happens)."""
    programs = []
    try:
        yield lambda split_storage=False: start_trio(tmp_path, database, programs, split_storage)
    finally:
        for program in reversed(programs):
            program.stop()


def enter(trio, account, password):
    client = ValdorClient(trio["ports"]["valdor"], settings=trio["settings"], timeout=10.0)
    client.read_greeting()
    answer = client.login(account, password)
    return client, answer


def test_the_road_into_the_world_and_back(trio_of):
    trio = trio_of()
    ports, valdor = trio["ports"], trio["valdor"]

    # The gateway lists the world server once its status datagrams arrive, and gives its address.
    with TavishClient(ports["tavish"]) as gateway:
        assert gateway.read_greeting()
        deadline = time.time() + 15
        listed = []
        while time.time() < deadline and not listed:
            listed = [s for s in gateway.server_list() if s.code == SERVER_CODE]
            if not listed:
                time.sleep(1)
        assert listed, trio["tavish"].output()
        assert gateway.server_address(SERVER_CODE) == ("127.0.0.1", ports["valdor"])

    # A wrong password is refused and the connection may try again.
    client, answer = enter(trio, SEED_ACCOUNT, "wrong-one")
    with client:
        assert answer["result"] == 0, answer

    client, answer = enter(trio, SEED_ACCOUNT, SEED_PASSWORD)
    with client:
        assert answer["result"] == 1, answer
        listing = client.character_list()
        assert CHARACTER not in [c["name"] for c in listing["characters"]]
        created = client.create_character(CHARACTER, 0x00)
        assert created["result"] == 1, f"{created}\n{valdor.output()}\n{trio['kestrin'].output()}"
        assert created["character"] == CHARACTER and created["level"] == 1

        listing = client.character_list()
        assert CHARACTER in [c["name"] for c in listing["characters"]]
        client.select_character(CHARACTER)
        entry = client.wait_world_entry(timeout=15.0)
        info = entry["character"]
        assert valdor.wait_for(f"Character select", timeout=5), valdor.output()
        assert info["map"] == 0 and 0 < info["x"] < 256 and 0 < info["y"] < 256
        assert info["max_life"] > 0 and info["strength"] > 0
        assert "inventory" in entry, [msg.describe(m) for m in entry["before"] + entry["after"]]
        client.logout(0)
        client.wait_closed(timeout=10.0)

    # The character was saved where the server put it.
    assert valdor.wait_for(f"Character closed", timeout=10), valdor.output()
    deadline = time.time() + 10
    row = ""
    while time.time() < deadline:
        row = psql(trio["db"], f"SELECT MapNumber, MapPosX, MapPosY, Strength FROM vyronline.Character "
                               f"WHERE Name = '{CHARACTER}'")
        if row == f"{info['map']}|{info['x']}|{info['y']}|{info['strength']}":
            break
        time.sleep(0.2)
    assert row == f"{info['map']}|{info['x']}|{info['y']}|{info['strength']}", row

    # A second log-in finds it with what was saved.
    client, answer = None, None
    deadline = time.time() + 15
    while time.time() < deadline:
        client, answer = enter(trio, SEED_ACCOUNT, SEED_PASSWORD)
        if answer["result"] == 1:
            break
        client.close()  # the login service may not have seen the first log-out yet
        time.sleep(1)
    with client:
        assert answer["result"] == 1, answer
        listing = client.character_list()
        again = [c for c in listing["characters"] if c["name"] == CHARACTER]
        assert again and again[0]["level"] == 1
        client.select_character(CHARACTER)
        second = client.wait_world_entry(timeout=15.0)["character"]
        for key in ("map", "strength", "dexterity", "vitality", "energy", "max_life", "max_mana", "money"):
            assert second[key] == info[key], key


def test_a_character_stays_out_of_the_world_while_the_storage_service_is_away(trio_of):
    trio = trio_of(split_storage=True)
    client, answer = enter(trio, "test2", SEED_PASSWORD)
    with client:
        assert answer["result"] == 1, answer
        client.character_list()
        created = client.create_character("Waiter", 0x10)
        assert created["result"] == 1, f"{created}\n{trio['valdor'].output()}"
        trio["storage"].stop()  # the login service stays, so the user stays connected
        assert trio["valdor"].wait_for("Kestrin is closed", timeout=10), trio["valdor"].output()
        client.select_character("Waiter")
        # Refused by a close, not left waiting, and never in the world.
        assert client.wait_closed(timeout=10.0)
        assert trio["valdor"].has("[test2][Waiter] Character select refused: no storage service"), \
            trio["valdor"].output()
        assert not any(m["name"] == "character_info" for m in client.backlog)
        assert not trio["valdor"].has("(test2)(Waiter) Character select")
