"""How the real Kestrin stops: with a failure code when a port cannot be bound, at once when a listener holds it (while
only an outgoing connection holds it, it waits, with no database link opened yet, and starts once the port is free);
within seconds on SIGTERM while its
database is away; cleanly under AddressSanitizer while world servers keep it busy; and, under the sanitizers, the
frames of a closed connection never reach the next connection of its slot and no database connection is used by two
queue threads at once. The sanitized programs are bin/Kestrin-asan (address and undefined behaviour) and
bin/Kestrin-tsan (threads)."""
import contextlib
import os
import pathlib
import pwd
import shutil
import socket
import subprocess
import tempfile
import threading
import time

import pytest

from support import (BIN_DIR, DATA_DIR, ROOT, cluster_env, free_ports, kestrin_folder, needs_postgres, psql,
                     storage_kestrin_folder, throwaway_database, wait_listening, wait_until)
from tests.client import kestrin_peer as ks
from tests.client import pellam_peer as pn

SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "WARNING: ThreadSanitizer", "runtime error:")


def workdir(tmp_path, ports, db=None, sql=None, **settings):
    """Kestrin's folder with the sample settings, the ports given and the map-server table beside it."""
    work = kestrin_folder(tmp_path, db, ports, settings={"DisplayAllQueries": 0, **settings}, sql=sql)
    (tmp_path / "Data").mkdir(exist_ok=True)
    shutil.copy(os.path.join(DATA_DIR, "Data", "MapServerInfo.ini"), tmp_path / "Data")
    return work


def sanitized(name):
    path = os.path.join(BIN_DIR, name)
    return pytest.mark.skipif(not os.path.exists(path), reason=f"{path} is not built (a sanitizer build of its own)")


@pytest.fixture
def sanitizer_env(monkeypatch):
    """Reports go to the program's output; a finding ends the address-sanitized program with code 66."""
    monkeypatch.setenv("ASAN_OPTIONS", "detect_leaks=0:halt_on_error=1:exitcode=66")
    monkeypatch.setenv("TSAN_OPTIONS", "halt_on_error=0:exitcode=66:report_signal_unsafe=0")


def start_listening(programs, name, work, ports, headless=True, env=None):
    """The program started in its folder (env: its environment), once its database is open and its three ports
    listen (a sanitized build starts slowly)."""
    k = programs(name, work, headless, env=env)
    assert k.wait_for("[SUCCESS] - KESTRIN CONNECT MSSQL SUCCESS", timeout=120), k.output()
    for port in ports:
        wait_listening(port, k, timeout=60)
    return k


def stop_clean(program):
    """SIGTERM: the program ends with code 0 and its sanitizer found nothing."""
    code = program.stop(timeout=60)
    assert code == 0, program.output(600)
    text = program.text()
    for report in SANITIZER_REPORTS:
        assert report not in text, program.output(600)


@pytest.mark.parametrize("taken", [0, 1, 2], ids=["login port", "storage port", "extended port"])
def test_a_port_that_cannot_be_bound_stops_kestrin_with_a_failure_code(tmp_path, programs, taken):
    ports = free_ports(4)
    names = ["ST_PELLAM", "ST_KESTRIN", "ST_EXKESTRIN"]
    # No database is needed to find the port taken: a closed port of ours stands in for it.
    work = workdir(tmp_path, ports[:3], sql={"SQLServerName": "127.0.0.1", "SQLPort": ports[3]})
    with socket.socket() as holder:
        holder.bind(("127.0.0.1", ports[taken]))
        holder.listen(1)
        k = programs("Kestrin", work)
        code = k.wait(timeout=30)
    assert code == 2, k.output()
    # The first line names the port and its holder, then comes the warning.
    text = k.text()
    held = f"[IOCP] Port {ports[taken]} of {names[taken]} is held by another program that listens on it ("
    assert held in text and "bind error : eKestrin can't be launched twice" in text, k.output()
    assert text.index(held) < text.index("bind error : eKestrin can't be launched twice"), k.output()


@needs_postgres
def test_sigterm_stops_kestrin_within_seconds_while_its_database_is_stopped(tmp_path, programs):
    # Not below tmp_path: the server's own user must reach the folder, whatever other test runs do to theirs.
    cluster = pathlib.Path(tempfile.mkdtemp(prefix="kestrin-stops-pg-"))
    script = os.path.join(ROOT, "scripts", "pg-cluster.sh")
    started = subprocess.run([script, "start", str(cluster)], capture_output=True, text=True, timeout=120)
    assert started.returncode == 0, started.stdout + started.stderr
    try:
        env = cluster_env(cluster)
        db = "stops"
        applied = subprocess.run([os.path.join(ROOT, "scripts", "db-apply.sh"), db], capture_output=True, text=True,
                                 timeout=180, env=env)
        assert applied.returncode == 0, applied.stdout + applied.stderr
        ports = free_ports(3)
        work = workdir(tmp_path, ports, sql={"SQLServerName": env["PGHOST"], "SQLPort": env["PGPORT"],
                                             "SQLDatabase": db, "User": "postgres", "Pass": ""})
        k = start_listening(programs, "Kestrin", work, ports, headless=False, env=env)
        storage = ks.KestrinPeer("127.0.0.1", ports[1])
        login = pn.PellamPeer(ports[0])
        try:
            assert ks.parse_login_result(storage.register(55901, "Valdor-stop", 0))["result"] == 1
            assert login.ask(pn.server_login(55901, "Valdor-stop", 0)) == pn.server_login_result(1)
            subprocess.run([script, "stop", str(cluster)], capture_output=True, timeout=120)
            # The queue threads now wait for the database: a character list and an account check.
            storage.send(ks.char_list("test1", 1))
            login.send(pn.account_request("test1", "test1234", 5, "MACHINE-1", "10.0.0.9"))
            time.sleep(1.5)
            # The window thread still answers its console.
            k.command("sqlreset")
            k.expect("Error Status Display cleared", timeout=5)
            begin = time.monotonic()
            code = k.stop(timeout=15)
            took = time.monotonic() - begin
        finally:
            storage.close()
            login.close()
        assert code == 0, k.output()
        assert took < 10, f"{took:.1f} s\n{k.output()}"
        assert k.has("[CQuery] Shutting down: statement given up"), k.output()
    finally:
        subprocess.run([script, "stop", str(cluster)], capture_output=True, timeout=120)
        shutil.rmtree(cluster, ignore_errors=True)


class Load:
    """World servers that keep asking until the storage server goes: registrations, character lists and
    warehouses on the storage port, registrations on the login port."""

    def __init__(self, ports, peers=8):
        self.stop = threading.Event()
        self.answers = 0
        self.lock = threading.Lock()
        self.threads = [threading.Thread(target=self._storage, args=(ports[1], n), daemon=True) for n in range(peers)]
        self.threads.append(threading.Thread(target=self._login, args=(ports[0],), daemon=True))
        for t in self.threads:
            t.start()

    def _count(self):
        with self.lock:
            self.answers += 1

    def _storage(self, port, n):
        with contextlib.suppress(OSError, TimeoutError, ks.KestrinError):
            peer = ks.KestrinPeer("127.0.0.1", port)
            peer.register(55901 + n, f"Valdor-{n}", n)
            # Registrations are answered without the database: the queue threads mostly send.
            burst = [ks.server_login(55901 + n, f"Valdor-{n}", n)] * 60 + [ks.char_list("test1", 1),
                                                                             ks.warehouse_list("test1", 2)] * 5
            while not self.stop.is_set():
                peer.send(b"".join(burst))
                for _ in burst:
                    peer.recv_frame(timeout=10)
                    self._count()

    def _login(self, port):
        with contextlib.suppress(OSError, TimeoutError, pn.PellamError):
            while not self.stop.is_set():
                peer = pn.PellamPeer(port)
                peer.ask(pn.server_login(55950, "Valdor-load", 50))
                self._count()
                peer.close()

    def end(self):
        self.stop.set()
        for t in self.threads:
            t.join(timeout=30)


@needs_postgres
@sanitized("Kestrin-asan")
def test_kestrin_stops_cleanly_under_load_with_address_sanitizer(tmp_path, database, programs, sanitizer_env):
    ports = free_ports(3)
    k = start_listening(programs, "Kestrin-asan", workdir(tmp_path, ports, database), ports)
    load = Load(ports)
    try:
        end = time.monotonic() + 30
        while load.answers < 300 and time.monotonic() < end and k.running():
            time.sleep(0.05)
        assert load.answers >= 300, k.output()
        # Stopped while the queues still answer and the connections are open.
        stop_clean(k)
    finally:
        load.end()


@needs_postgres
@sanitized("Kestrin-asan")
def test_frames_of_a_closed_login_connection_never_reach_the_storage_connection_after_it(tmp_path, database, programs,
                                                                                        sanitizer_env):
    ports = free_ports(3)
    k = start_listening(programs, "Kestrin-asan", workdir(tmp_path, ports, database), ports)
    try:
        # Character-list frames queued on the login port, more than its queue clears at once; then the
        # connection goes ...
        login = socket.create_connection(("127.0.0.1", ports[0]))
        k.expect("[Server Engine] Connect : Index : 0 - IP : 127.0.0.1 - ServerType : 1")
        login.sendall(ks.char_list("ghost", 7) * 20000)
        login.close()
        # ... and a storage connection takes its slot at once and asks for its own account.
        k.expect("Connection Closed, dwIoSize == 0 (Index:0)")
        storage = ks.KestrinPeer("127.0.0.1", ports[1])
        k.expect("[Server Engine] Connect : Index : 0 - IP : 127.0.0.1 - ServerType : 2")
        try:
            assert ks.parse_login_result(storage.register(55901, "Valdor-fresh", 0))["result"] == 1
            for index in range(100, 110):
                storage.send(ks.char_list("fresh1", index))
            for index in range(100, 110):
                assert storage.recv_frame(timeout=30) == ks.char_list_answer("fresh1", index)
            assert storage.nothing_within(1.0), "no answer meant for another connection"
        finally:
            storage.close()
        assert psql(database, "SELECT count(*) FROM vyronline.AccountCharacter WHERE Id = 'ghost'") == "0"
    finally:
        stop_clean(k)


@needs_postgres
@sanitized("Kestrin-tsan")
def test_the_battlefield_connection_serves_two_busy_queues_without_a_race(tmp_path, database, programs,
                                                                          sanitizer_env):
    # The copies the battlefield's rewards name, so that both queues' statements write.
    psql(database, "INSERT INTO vyronline.Zolt_BattleCore_RealName (Name, RealName, ServerCode) "
                   "VALUES ('Aldric', 'Aldric', 3), ('Brenna', 'Brenna', 3)")
    ports = free_ports(3)
    k = start_listening(programs, "Kestrin-tsan", workdir(tmp_path, ports, database), ports)
    lists = ks.KestrinPeer("127.0.0.1", ports[1])
    rewards = ks.KestrinPeer("127.0.0.1", ports[1])
    try:
        for code, peer in enumerate((lists, rewards)):
            assert ks.parse_login_result(peer.register(55901 + code, f"Valdor-{code}", code))["result"] == 1
        rounds = 150
        # Character lists of the battlefield world (queue 4) and its rewards (queue 1), side by side.
        sender = threading.Thread(target=lambda: [rewards.send(ks.battlefield_cc_reward("Aldric", i % 200))
                                                  for i in range(rounds * 4)], daemon=True)
        sender.start()
        for i in range(rounds):
            lists.send(ks.char_list("test1", i, battlefield=1))
        for i in range(rounds):
            listed = ks.parse_char_list(lists.recv_frame(timeout=60))
            assert listed["index"] == i
            assert [(e["name"], e["real_name"], e["server_code"]) for e in listed["entries"]] == [
                ("Aldric", "Aldric", 3), ("Brenna", "Brenna", 3)]
        sender.join(timeout=60)
        assert wait_until(lambda: psql(database, "SELECT count(*) FROM vyronline.Zolt_BattleCore_Reward") ==
                          str(rounds * 4))
    finally:
        lists.close()
        rewards.close()
        stop_clean(k)


SAVES = 1000


def burst_of_saves():
    """SAVES saves of Aldric, each with a higher experience: the stored experience tells which ran last."""
    return b"".join(ks.char_save("test1", "Aldric", {"cLevel": 12, "Class": 0x10, "Experience": n, "MapPosX": 130,
                                                     "MapPosY": 125}) for n in range(1, SAVES + 1))


def stored_experience(database):
    return int(psql(database, "SELECT Experience FROM vyronline.Character WHERE Name = 'Aldric'"))


def storage_with_a_burst_of_saves(tmp_path, database, programs):
    """The storage service alone, and a world server registered with it that has sent the burst of saves."""
    ports = free_ports(3)
    k = programs("Kestrin", storage_kestrin_folder(tmp_path, database, ports))
    assert k.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports[1]} ]"), k.output()
    peer = ks.KestrinPeer("127.0.0.1", ports[1], timeout=30)
    assert ks.parse_login_result(peer.register(55901, "Valdor-stop", 0))["result"] == 1
    peer.send(burst_of_saves())
    return k, peer


@needs_postgres
def test_a_world_server_that_ends_its_stream_is_closed_only_after_its_last_frame_ran(tmp_path, database, programs):
    """A world server that stops shuts its sending side after its last saves: the storage service closes the link
    only once it ran them, so the close tells the world server that they are stored."""
    k, peer = storage_with_a_burst_of_saves(tmp_path, database, programs)
    try:
        peer.sock.shutdown(socket.SHUT_WR)
        with pytest.raises(ConnectionError):
            peer.recv_frame(timeout=60)
        assert stored_experience(database) == SAVES, k.output()
    finally:
        peer.close()
    assert k.wait_for("Connection Closed"), k.output()


@needs_postgres
def test_sigterm_runs_the_queued_saves_before_the_database_closes(tmp_path, database, programs):
    started = time.time()
    k, peer = storage_with_a_burst_of_saves(tmp_path, database, programs)
    try:
        # The first are stored: most still wait in the queue.
        assert wait_until(lambda: stored_experience(database) > 0, interval=0.01), k.output()
        assert k.stop(timeout=90) == 0, k.output()
    finally:
        peer.close()
    assert stored_experience(database) == SAVES, k.output()
    assert k.has("frame(s) in the queues run before the database closes"), k.output()
    assert k.has("[Stop] every queued frame ran"), k.output()
    # The ODBC driver wrote no log of its own outside the working folder.
    # A file of that name left by an older program that had the same process number does not count.
    user = pwd.getpwuid(os.getuid()).pw_name
    stray = os.path.join(tempfile.gettempdir(), f"psqlodbc_Kestrin_{user}{k.proc.pid}.log")
    assert not os.path.exists(stray) or os.path.getmtime(stray) < started, stray



def test_kestrin_binds_its_ports_before_its_database_and_waits_while_an_outgoing_connection_holds_one(tmp_path,
                                                                                                   programs):
    # The storage port is the local port of an outgoing connection (a client of ours to a listener of ours):
    # Kestrin waits for it, without a database link opened yet, and starts once the connection has gone.
    ports = free_ports(5)
    storage = ports[1]
    work = workdir(tmp_path, ports[:3], sql={"SQLServerName": "127.0.0.1", "SQLPort": ports[3]})
    with socket.socket() as peer:
        peer.bind(("127.0.0.1", ports[4]))
        peer.listen(1)
        holder = socket.socket()
        holder.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
        holder.bind(("127.0.0.1", storage))
        holder.connect(("127.0.0.1", ports[4]))
        accepted, _ = peer.accept()
        k = programs("Kestrin", work)
        try:
            # Freed as soon as Kestrin waits for it: its wait is bounded (5 s), and a loaded machine takes from it.
            assert k.wait_for(f"[IOCP] Port {storage} of ST_KESTRIN is held by an outgoing connection: waiting for it",
                              timeout=30), k.output()
            assert k.running(), k.output()
            assert not k.has("KESTRIN CANNOT CONNECT TO MSSQL") and not k.has("KESTRIN CONNECT MSSQL SUCCESS"), \
                "a database link was opened before the listening ports were bound\n" + k.output()
        finally:
            freed = time.monotonic()
            holder.close()
            accepted.close()
    assert k.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {storage} ]", timeout=30), k.output()
    assert k.text().index("waiting for it") < k.text().index("KESTRIN CANNOT CONNECT TO MSSQL"), k.output()
    wait_listening(storage, k)
    assert time.monotonic() - freed < 10, k.output()
    assert k.stop() == 0, k.output()


def test_a_listener_holding_its_port_stops_kestrin_at_once_without_waiting(tmp_path, programs):
    ports = free_ports(4)
    work = workdir(tmp_path, ports[:3], sql={"SQLServerName": "127.0.0.1", "SQLPort": ports[3]})
    with socket.socket() as holder:
        holder.bind(("127.0.0.1", ports[1]))
        holder.listen(1)
        begin = time.monotonic()
        k = programs("Kestrin", work)
        code = k.wait(timeout=30)
        took = time.monotonic() - begin
    assert code == 2, k.output()
    assert not k.has("is held by an outgoing connection"), k.output()
    # The wait for an outgoing connection lasts up to 5 s; a listener is another Kestrin, and is not waited for.
    assert took < 4, f"{took:.1f} s\n{k.output()}"
