"""The operator's road of ./run.sh: its supervisor starts the three programs on the sample data (on free ports
written the way of local/ports.ini, a database of its own), says "running" only once every port is open and the
gateway lists the world server, takes an account added with the operator's tool while it runs, keeps the
programs' last lines when the run is stopped, stores where every character stood when it is stopped, starts a
crashed program again while the others run on, and one closed by its console on "start NAME", and stops
everything with a non-zero status and the last lines of a program that cannot listen, or crashes too often; the
private database cluster listens on the port of the setting. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import pathlib
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import pytest

from support import (BIN_DIR, ROOT, WAIT_TIMEOUT, cluster_env, copy_data, free_ports, kestrin_sql, listening,
                     needs_postgres, open_maps, psql, remove_run_cluster, set_ini, wait_until)
from tests.client.frames import Closed
from tests.client.tavish_client import TavishClient, send_status, status_datagram
from tests.client.valdor_client import ClientSettings, ValdorClient

sys.path.insert(0, os.path.join(ROOT, "tools"))
import hash_password  # noqa: E402
import ports as port_setting  # noqa: E402  (scripts/, on the path through support)
import worlds as world_list  # noqa: E402

pytestmark = needs_postgres

RUNNING = "run.sh: Kestrin, Tavish and Valdor are running under"
START_TIMEOUT = 90


def lay_out(root, db, sql=None):
    """The sample working folders of one world server (Valdor), as run.sh lays them out, on free ports written the
    way of local/ports.ini, and Kestrin on the database db of the server of PGHOST (None: as db-setup.sh leaves
    it); {name: port} by the names of ports.PORTS and Valdor."""
    names = [name for name, _, _ in port_setting.PORTS] + ["Valdor"]
    ports = dict(zip(names, free_ports(len(names))))
    for name in ("Data", "Valdor", "Kestrin", "Tavish"):
        copy_data(root, name)
    worlds = world_list.run_list(str(root))
    port_setting.apply(str(root), ports, worlds)
    world_list.write_tables(str(root), worlds, ports)
    if db:
        set_ini(root / "Kestrin" / "Kestrin.ini", {"SQL": {**kestrin_sql(db), **(sql or {})}})
    return ports


def start_run(root, programs, env=None):
    """run.sh's supervisor on the folders under root; env: its programs' environment (default: the test's)."""
    command = [sys.executable, os.path.join(ROOT, "scripts", "supervise.py"), BIN_DIR, str(root)]
    return programs("run", root, command=command, new_session=True, env=env)


def children(pid):
    """{program name: pid} of the processes the supervisor started."""
    found = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                pids = f.read().split()
        except OSError:
            continue
        for child in pids:
            try:
                with open(f"/proc/{child}/comm") as f:
                    found[f.read().strip()] = int(child)
            except OSError:
                pass
    return found


def add_account(root, account, password, given=None):
    """given: the whole standard input instead of the password's line."""
    return subprocess.run([sys.executable, os.path.join(ROOT, "tools", "add_account.py"), account, "--workdir",
                           str(root / "Kestrin")], input=password + "\n" if given is None else given,
                          capture_output=True, text=True, timeout=60)


def log_in(root, ports, account, password):
    settings = ClientSettings.from_files(root / "Valdor" / "Valdor.ini", root / "Data" / "MapServerInfo.xml")
    with ValdorClient(ports["Valdor"], settings=settings, timeout=10.0) as client:
        client.read_greeting()
        return client.login(account, password)["result"]


def test_the_run_comes_up_takes_a_new_account_and_keeps_the_last_lines(tmp_path, database, programs):
    ports = lay_out(tmp_path, database)
    run = start_run(tmp_path, programs)
    run.expect(RUNNING, timeout=START_TIMEOUT)
    assert all(listening(ports[name]) for name in ("Pellam", "Kestrin", "ExKestrin", "Valdor", "TavishClient")), run.output()

    # An account added the operator's way while the run goes on logs in; a wrong password does not. A password
    # shorter than 8 characters is refused.
    short = add_account(tmp_path, "newcomer", "Fresh12")
    assert short.returncode != 0 and "a password has 8 to 20 characters" in short.stderr, short.stdout + short.stderr
    # An empty line, or no input at all, is not taken for a short password.
    for given in ("\n", ""):
        none = add_account(tmp_path, "newcomer", "", given)
        assert none.returncode != 0 and "add_account: no password was read" in none.stderr, none.stdout + none.stderr
    assert log_in(tmp_path, ports, "newcomer", "Fresh12") == 2
    added = add_account(tmp_path, "newcomer", "Fresh123")
    assert added.returncode == 0, added.stdout + added.stderr
    assert "account newcomer added to the database" in added.stdout
    assert "Fresh123" not in added.stdout + added.stderr
    assert log_in(tmp_path, ports, "newcomer", "Fresh123") == 1, run.output()
    assert log_in(tmp_path, ports, "newcomer", "Fresh124") == 0
    # The world server's log says why each refusal came, and never with the password.
    run.expect("newcomer [127.0.0.1]: no such account (result 2)")
    run.expect("newcomer [127.0.0.1]: wrong password (result 0)")
    assert "Fresh124" not in run.text() and "Fresh12" not in run.text()
    # The same command gives it a new password (the login service may still count the last log-in a moment).
    renewed = add_account(tmp_path, "newcomer", "Second45")
    assert "account newcomer has a new password" in renewed.stdout, renewed.stdout + renewed.stderr

    def renewed_log_in():
        try:
            return log_in(tmp_path, ports, "newcomer", "Second45") == 1
        except Closed:
            return False
    assert wait_until(renewed_log_in, interval=0.5), run.output()

    # SIGTERM to the run's process group: every program stops, Valdor first and Kestrin last, and what each wrote
    # while stopping still comes through before the next one is stopped.
    os.killpg(run.proc.pid, signal.SIGTERM)
    assert run.wait(timeout=90) == 0, run.output()
    lines = run.text().splitlines()
    order = [lines.index(line) for line in (
        "run.sh: SIGTERM: stopping Valdor, Tavish and Kestrin", "run.sh: Valdor stopped (exit code 0)",
        "run.sh: Tavish stopped (exit code 0)", "run.sh: Kestrin stopped (exit code 0)", "run.sh: stopped")]
    assert order == sorted(order) and order[-1] == len(lines) - 1, run.output()
    stopping, valdor_stopped, _, kestrin_stopped, _ = order

    def written(program, text, first, last):
        return any(line.startswith(f"[{program}]") and text in line for line in lines[first:last])
    assert written("Valdor", "Whole connection closed", stopping, valdor_stopped), run.output()
    assert written("Kestrin", "Connection Closed", stopping, kestrin_stopped), run.output()
    assert not any(listening(ports[name]) for name in ("Kestrin", "Valdor", "TavishClient"))


def test_the_run_says_running_only_once_the_gateway_lists_the_world_server(tmp_path, database, programs):
    """A client that asks the gateway for its list the moment run.sh says "running" finds the world server there:
    here the gateway believes the world server's status only from 127.0.0.2, so its own datagrams list nothing
    until one comes from there."""
    ports = lay_out(tmp_path, database)
    server_list = tmp_path / "Tavish" / "ServerList.xml"
    server_list.write_text(server_list.read_text().replace('IP="127.0.0.1"', 'IP="127.0.0.2"'))
    set_ini(tmp_path / "Tavish" / "Tavish.ini", {"Config": {"StatusWhiteListIP": ""}})
    run = start_run(tmp_path, programs)
    # The supervisor asks the gateway once every port listens, and says nothing while it lists none.
    run.expect("[Server] No active Game Servers found - disconnect", timeout=START_TIMEOUT)
    assert listening(ports["Valdor"]) and not run.has(RUNNING), run.output()
    send_status(ports["TavishStatus"], status_datagram(0, 0, max_users=50), source="127.0.0.2")
    run.expect(RUNNING, timeout=WAIT_TIMEOUT)
    with TavishClient(ports["TavishClient"]) as gateway:
        assert gateway.read_greeting()
        assert [(e.code, e.load) for e in gateway.server_list()] == [(0, 0)]
    os.killpg(run.proc.pid, signal.SIGTERM)
    assert run.wait(timeout=120) == 0, run.output()


def test_the_consoles_take_commands_from_the_terminal_and_the_pipe(tmp_path, database, programs):
    ports = lay_out(tmp_path, database)
    run = start_run(tmp_path, programs)
    run.expect(RUNNING, timeout=START_TIMEOUT)
    run.expect(f"run.sh: console commands: PROGRAM COMMAND at this terminal or into {tmp_path / 'console'}")
    run.command("Kestrin help")
    run.expect("run.sh: to Kestrin: help")
    run.expect("[Kestrin]   sqlreset - Options > SQLState Error Status Reset")
    with open(tmp_path / "console", "w") as pipe:
        pipe.write("tavish about\n")
    run.expect("] [About] Tavish version")
    run.command("Nobody help")
    run.expect("run.sh: a command goes to one program: Kestrin|Tavish|Valdor COMMAND (for example: Valdor help)")

    # Valdor's own close asks first, stops the safe way and stays down; the others run on.
    run.command("Valdor close")
    run.expect("[Valdor] [Close] Do you want to close eValdor? [y/N]")
    run.command("Valdor y")
    run.expect("run.sh: Valdor ended by itself (exit code 0) and stays down", timeout=WAIT_TIMEOUT + 60)
    assert run.has("] [Stop] the console's close: Valdor stops; 0 character(s) saved"), run.output()
    assert listening(ports["Kestrin"]) and listening(ports["TavishClient"]) and not listening(ports["Valdor"])
    run.command("Valdor status")
    run.expect("run.sh: Valdor is not running (start Valdor starts it again)")

    # A program closed so is started again by one line, and the others keep theirs.
    before = children(run.proc.pid)
    run.command("start Tavish")
    run.expect("run.sh: Tavish is running; only a program closed by its console is started again this way")
    run.command("start Valdor")
    run.expect("run.sh: starting Valdor again")
    run.expect("run.sh: Valdor is running again", timeout=START_TIMEOUT)
    assert listening(ports["Valdor"]), run.output()
    after = children(run.proc.pid)
    assert (after["Kestrin"], after["Tavish"]) == (before["Kestrin"], before["Tavish"]), (before, after)
    assert log_in(tmp_path, ports, "test1", "test1234") == 1, run.output()
    run.command("Valdor status")
    run.expect("run.sh: to Valdor: status")
    os.killpg(run.proc.pid, signal.SIGTERM)
    assert run.wait(timeout=120) == 0, run.output()
    assert not (tmp_path / "console").exists()


def test_a_database_restarted_the_readme_way_is_found_again(tmp_path, programs):
    """The private cluster of db-setup.sh, stopped and started again the README's way while the three programs
    run, keeps its port: Kestrin finds it again, and a log-in 10 s later succeeds."""
    # Not below tmp_path: the server's own user must reach the folder.
    cluster = pathlib.Path(tempfile.mkdtemp(prefix="run-pg-"))
    env = {key: value for key, value in os.environ.items() if not key.startswith("PG")}
    env["PG_CLUSTER_DIR"] = str(cluster)
    setup = [os.path.join(ROOT, "scripts", "db-setup.sh")]
    kestrin = str(tmp_path / "Kestrin")

    def db_setup(*args):
        done = subprocess.run(setup + list(args), env=env, capture_output=True, text=True, timeout=180)
        assert done.returncode == 0, done.stdout + done.stderr
        return done.stdout

    def cluster_port():
        return (cluster / "cluster.env").read_text().split("PGPORT=")[1].split()[0]

    ports = lay_out(tmp_path, None)
    try:
        db_setup(kestrin)
        port = cluster_port()
        run = start_run(tmp_path, programs)
        run.expect(RUNNING, timeout=START_TIMEOUT)
        assert log_in(tmp_path, ports, "test1", "test1234") == 1, run.output()

        assert db_setup("--stop", kestrin) == f"db-setup: the private database cluster in {cluster} stopped\n"
        assert db_setup(kestrin).count(f"on 127.0.0.1:{port}") == 2  # the cluster's line and db-setup's
        assert cluster_port() == port
        restarted = time.monotonic()

        def logged_in():
            try:
                return log_in(tmp_path, ports, "test2", "test1234") == 1
            except (Closed, OSError):
                return False
        assert wait_until(logged_in, timeout=10, interval=0.5), run.output()
        assert time.monotonic() - restarted < 10
        os.killpg(run.proc.pid, signal.SIGTERM)
        assert run.wait(timeout=120) == 0, run.output()
        db_setup("--stop", kestrin)
        assert db_setup("--stop", kestrin) == \
            f"db-setup: no private database cluster that db-setup.sh started in {cluster}: nothing stopped\n"
    finally:
        remove_run_cluster(cluster)


def test_the_private_cluster_takes_the_database_port_of_the_setting_at_every_start(tmp_path):
    """ports.ini's Database: db-setup.sh starts the private cluster there (writing it into Kestrin.ini), and again
    after a stop, whatever port an earlier start left in its cluster.env."""
    cluster = pathlib.Path(tempfile.mkdtemp(prefix="run-pg-"))  # not below tmp_path: the server's user reaches it
    local = tmp_path / "local"
    local.mkdir()
    wanted, other = free_ports(2)
    (local / "ports.ini").write_text(f"[Ports]\nDatabase = {wanted}\n")
    env = {key: value for key, value in os.environ.items() if not key.startswith("PG")}
    env.update(PG_CLUSTER_DIR=str(cluster), VALDOR_LOCAL=str(local))
    kestrin = tmp_path / "Kestrin"

    def db_setup(*args):
        done = subprocess.run([os.path.join(ROOT, "scripts", "db-setup.sh"), *args], env=env, capture_output=True,
                              text=True, timeout=180)
        assert done.returncode == 0, done.stdout + done.stderr
        return done.stdout

    try:
        assert f"db-setup: database kestrin on 127.0.0.1:{wanted}," in db_setup(str(kestrin))
        assert f"SQLPort = {wanted}" in (kestrin / "Kestrin.ini").read_text()
        db_setup("--stop", str(kestrin))
        env_file = cluster / "cluster.env"
        env_file.write_text(env_file.read_text().replace(f"PGPORT={wanted}", f"PGPORT={other}"))
        assert f"pg-cluster: running on 127.0.0.1:{wanted} " in db_setup(str(kestrin))
        assert f"PGPORT={wanted}" in env_file.read_text()
    finally:
        remove_run_cluster(cluster)


def hold(port, kind):
    holder = socket.socket(socket.AF_INET, kind)
    holder.bind(("0.0.0.0", port))
    if kind == socket.SOCK_STREAM:
        holder.listen()
    return holder


def test_a_cluster_deep_in_the_tree_starts_and_answers_over_tcp():
    """A clone in a deep folder: the cluster's socket path there would be over the 107 bytes a Unix socket takes,
    which stopped the server; it starts without that socket and answers on its loopback port."""
    top = pathlib.Path(tempfile.mkdtemp(prefix="deep-pg-"))  # not below tmp_path: the server's user reaches it
    top.chmod(0o755)
    cluster = top / ("d" * 60) / ("e" * 60)
    script = os.path.join(ROOT, "scripts", "pg-cluster.sh")
    try:
        started = subprocess.run([script, "start", str(cluster)], capture_output=True, text=True, timeout=120)
        assert started.returncode == 0, started.stdout + started.stderr
        env = cluster_env(cluster)
        answer = subprocess.run(["psql", "-X", "-At", "-h", "127.0.0.1", "-p", env["PGPORT"], "-U", "postgres",
                                 "-c", "SELECT 1"], capture_output=True, text=True, timeout=60, env=env)
        assert answer.stdout.strip() == "1", answer.stdout + answer.stderr
    finally:
        subprocess.run([script, "stop", str(cluster)], capture_output=True, timeout=120)
        shutil.rmtree(top, ignore_errors=True)


@pytest.mark.parametrize("taken, kind, program", [
    ("Kestrin", socket.SOCK_STREAM, "Kestrin"),
    ("TavishClient", socket.SOCK_STREAM, "Tavish"),
    ("TavishStatus", socket.SOCK_DGRAM, "Tavish"),
], ids=["Kestrin's storage port", "Tavish's client port", "Tavish's status port"])
def test_a_program_that_cannot_listen_stops_the_run(taken, kind, program, tmp_path, database, programs):
    ports = lay_out(tmp_path, database)
    with hold(ports[taken], kind):
        run = start_run(tmp_path, programs)
        code = run.wait(timeout=START_TIMEOUT)
    out = run.text()
    assert code != 0, out
    assert RUNNING not in out
    assert f"run.sh: {program} ended (exit code" in out
    assert f"{program}'s last lines:" in out
    tail = out.split(f"{program}'s last lines:")[1]
    if program == "Tavish":
        assert "  | " in out and "Tavish stops:" in tail
    # Last, its line with the port once more, and the line of local/ports.ini that moves them all.
    said = re.search(rf"^run\.sh: {program} could not listen: (UDP p|P)ort {ports[taken]} .*$", tail, re.M)
    assert said, out
    assert tail[said.end():].startswith("\nrun.sh: One line in local/ports.ini moves every port of the run"), out
    assert re.search(r"^    \[Ports\]\n    Base = \d+$", tail[said.end():], re.M), out
    # The one started before it was stopped with it.
    assert not listening(ports["Pellam"]) and not listening(ports["Valdor"])


def pid_changes(root_pid, name, old):
    """The pid of the program once the supervisor runs a new one of that name."""
    def new_pid():
        pid = children(root_pid).get(name)
        return pid if pid not in (None, old) else None
    return wait_until(new_pid, timeout=START_TIMEOUT)


def test_a_crashed_world_server_is_started_again_while_the_others_run(tmp_path, database, programs):
    ports = lay_out(tmp_path, database)
    run = start_run(tmp_path, programs)
    run.expect(RUNNING, timeout=START_TIMEOUT)
    started = children(run.proc.pid)
    settings = ClientSettings.from_files(tmp_path / "Valdor" / "Valdor.ini", tmp_path / "Data" / "MapServerInfo.xml")
    player = ValdorClient(ports["Valdor"], settings=settings, timeout=10.0)
    player.read_greeting()
    assert player.login("test1", "test1234")["result"] == 1
    player.character_list()
    player.select_character("Aldric")
    player.wait_world_entry(timeout=15.0)

    os.kill(started["Valdor"], signal.SIGKILL)
    run.expect("run.sh: Valdor crashed (killed by signal 9): started again (1 of 3 restarts in 10 minutes); the others "
               "keep running. Valdor's last lines:", timeout=WAIT_TIMEOUT)
    run.expect("run.sh: Valdor is running again", timeout=START_TIMEOUT)
    player.close()
    again = children(run.proc.pid)
    assert again["Valdor"] != started["Valdor"], again
    assert (again["Kestrin"], again["Tavish"]) == (started["Kestrin"], started["Tavish"]), (started, again)
    lines = run.text().splitlines()
    crash = lines.index("run.sh: Valdor crashed (killed by signal 9): started again (1 of 3 restarts in 10 minutes); "
                        "the others keep running. Valdor's last lines:")
    written = [line[len("[Valdor] "):] for line in lines[:crash] if line.startswith("[Valdor] ")][-25:]
    assert lines[crash + 1:crash + 1 + len(written)] == ["  | " + line for line in written], run.output()

    # The player of the crashed server comes back.
    assert log_in(tmp_path, ports, "test1", "test1234") == 1, run.output()
    os.killpg(run.proc.pid, signal.SIGTERM)
    assert run.wait(timeout=120) == 0, run.output()


def test_a_program_that_crashes_too_often_stops_the_others(tmp_path, database, programs):
    ports = lay_out(tmp_path, database)
    run = start_run(tmp_path, programs)
    run.expect(RUNNING, timeout=START_TIMEOUT)
    tavish = children(run.proc.pid)["Tavish"]
    valdor = children(run.proc.pid)["Valdor"]
    for n in (1, 2, 3):
        os.kill(tavish, signal.SIGKILL)
        run.expect(f"run.sh: Tavish crashed (killed by signal 9): started again ({n} of 3 restarts", timeout=WAIT_TIMEOUT)
        run.expect("run.sh: Tavish is running again", times=n, timeout=START_TIMEOUT)
        tavish = pid_changes(run.proc.pid, "Tavish", tavish)
        assert isinstance(tavish, int) and tavish > 1, run.output()
    assert children(run.proc.pid)["Valdor"] == valdor
    os.kill(tavish, signal.SIGKILL)
    assert run.wait(timeout=WAIT_TIMEOUT + 120) == 128 + signal.SIGKILL, run.output()
    out = run.text()
    assert ("run.sh: Tavish crashed (killed by signal 9), 4 times in 10 minutes; the others were stopped. Tavish's "
            "last lines:") in out
    assert "run.sh: Valdor stopped (exit code 0)" in out
    assert not any(listening(ports[name]) for name in ("Kestrin", "Valdor"))


STOPPERS = 20
STOPPER_PASSWORD = "Stop1234"


def test_a_stop_stores_where_every_character_walked(tmp_path, database, programs):
    """20 characters move after their log-in; SIGTERM to the run stores every one's new cell before Kestrin
    closes."""
    ports = lay_out(tmp_path, database, sql={"PasswordHashIterations": 1000})
    open_maps(tmp_path / "Valdor", 0)
    record = hash_password.make_record(STOPPER_PASSWORD, 1000)
    psql(database, f"""
INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code)
SELECT 'stop' || lpad(g::text, 2, '0'), convert_to('{record}', 'UTF8'), 0 FROM generate_series(1, {STOPPERS}) g;
INSERT INTO vyronline.Character (Name, AccountID, cLevel, Class, Strength, Dexterity, Vitality, Energy, Money, Life,
                                 MaxLife, Mana, MaxMana, MapNumber, MapPosX, MapPosY)
SELECT 'Stopper' || lpad(g::text, 2, '0'), 'stop' || lpad(g::text, 2, '0'), 50, 0, 60, 60, 60, 60, 1000, 500, 500,
       200, 200, 0, 100 + 2 * g, 100 FROM generate_series(1, {STOPPERS}) g;
INSERT INTO vyronline.AccountCharacter (Id, GameID1)
SELECT 'stop' || lpad(g::text, 2, '0'), 'Stopper' || lpad(g::text, 2, '0') FROM generate_series(1, {STOPPERS}) g;
""")
    run = start_run(tmp_path, programs)
    run.expect(RUNNING, timeout=START_TIMEOUT)
    settings = ClientSettings.from_files(tmp_path / "Valdor" / "Valdor.ini", tmp_path / "Data" / "MapServerInfo.xml")
    players, wanted = [], {}
    try:
        for k in range(1, STOPPERS + 1):
            player = ValdorClient(ports["Valdor"], settings=settings, timeout=10.0)
            players.append(player)
            player.read_greeting()
            assert player.login(f"stop{k:02}", STOPPER_PASSWORD)["result"] == 1, run.output()
            player.character_list()
            player.select_character(f"Stopper{k:02}")
            assert player.wait_world_entry(timeout=15.0)["character"]["map"] == 0
        for k, player in enumerate(players, 1):
            cell = (player.x, player.y + 3 + k % 4)
            player.set_position(*cell)
            moved = player.expect("position", where=lambda m, p=player: m["index"] == p.index, timeout=10.0)
            assert (moved["x"], moved["y"]) == cell, moved
            wanted[f"Stopper{k:02}"] = cell
        # Still in the world, every one of them, when the run is told to stop.
        begin = time.monotonic()
        os.killpg(run.proc.pid, signal.SIGTERM)
        assert run.wait(timeout=120) == 0, run.output()
        took = time.monotonic() - begin
    finally:
        for player in players:
            player.close()
    rows = psql(database, "SELECT Name, MapPosX, MapPosY FROM vyronline.Character WHERE Name LIKE 'Stopper%' "
                          "ORDER BY Name")
    stored = {name: (int(x), int(y)) for name, x, y in (row.split("|") for row in rows.splitlines())}
    assert stored == wanted, run.output()
    out = run.text()
    assert f"[Stop] SIGTERM: Valdor stops; {STOPPERS} character(s) saved, waiting for the storage server" in out, out
    assert "[Stop] the storage server stored everything sent" in out, out
    assert took < 30, f"the stop took {took:.1f} s\n{run.output()}"
