"""Kestrin on a real database: it connects, listens on its three ports, admits only listed world
servers, and stops cleanly. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import shutil
import socket
import time

from support import DATA_DIR, free_ports, kestrin_folder, needs_postgres, psql, set_ini
from tests.client import kestrin_peer as ks

pytestmark = needs_postgres


def make_workdir(tmp_path, db, ports, allowed=("127.0.0.1",), **settings):
    work = kestrin_folder(tmp_path, db, ports, settings={"DisplayAllQueries": 0, **settings}, allowed=allowed)
    (tmp_path / "Data").mkdir()
    shutil.copy(os.path.join(DATA_DIR, "Data", "MapServerInfo.ini"), tmp_path / "Data")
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


def test_connects_listens_on_its_three_ports_and_stops_cleanly(tmp_path, database, programs):
    ports = free_ports(3)
    work = make_workdir(tmp_path, database, ports)
    k = programs("Kestrin", work)
    try:
        for name, port in zip(("ST_PELLAM", "ST_KESTRIN", "ST_EXKESTRIN"), ports):
            assert k.wait_for(f"[IOCP] {name} Start! PORT [ {port} ]"), k.output()
        assert not k.has("CANNOT CONNECT"), k.output()
        assert psql(database, f"SELECT count(*) > 0 FROM pg_stat_activity WHERE datname = '{database}'") == "t"
        for port in ports:
            s = connect(port)
            assert not closed_by_server(s, 0.3)
            s.close()
        # A castle data request of a registered world server, shorter than the 12 bytes its handler reads, is
        # refused with a line each time.
        world = ks.KestrinPeer("127.0.0.1", ports[1])
        assert ks.parse_login_result(world.register(55901, "Valdor-e2e", 0))["result"] == 1
        for _ in range(2):
            world.send(bytes([0xC1, 0x05, 0x81, 0x00, 0x00]))
        assert k.wait_for("frame 0x81 of 5 bytes is shorter than 12", times=2), k.output()
        world.close()
        assert (work / "SQL_LOG").is_dir() and any((work / "Log").iterdir())
    finally:
        code = k.stop()
    assert code == 0, k.output()


def test_a_world_server_not_listed_is_refused(tmp_path, database, programs):
    ports = free_ports(3)
    work = make_workdir(tmp_path, database, ports, allowed=("127.0.0.2",))
    k = programs("Kestrin", work)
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


def test_storage_only_mode_runs_the_storage_service_alone(tmp_path, database, programs):
    ports = free_ports(3)
    work = make_workdir(tmp_path, database, ports, KestrinOnlyMode=1)
    k = programs("Kestrin", work, headless=False)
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


def test_without_its_database_it_still_starts_and_says_so(tmp_path, database, programs):
    ports = free_ports(3)
    work = make_workdir(tmp_path, database, ports)
    set_ini(work / "Kestrin.ini", {"SQL": {"SQLDatabase": "no_such_database_here", "Pass": "s3cret-pw"}})
    k = programs("Kestrin", work)
    try:
        assert k.wait_for("[ERROR] - KESTRIN CANNOT CONNECT TO MSSQL"), k.output()
        assert k.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports[1]} ]"), k.output()
    finally:
        code = k.stop()
    assert code == 0, k.output()
    # The database password is never shown or written.
    assert "s3cret-pw" not in k.text()
    for folder in ("Log", "SQL_LOG"):
        for f in (work / folder).iterdir():
            assert "s3cret-pw" not in f.read_text(errors="replace")
