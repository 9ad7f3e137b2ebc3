"""The operator's road of ./run.sh: its supervisor starts the three programs on the sample data (on free ports, a
database of its own), says "running" only once every port is open, takes an account added with the operator's
tool while it runs, keeps the programs' last lines when the run is stopped, and stops everything with a non-zero
status and the last lines of a program that ends by itself or cannot listen.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import re
import signal
import socket
import subprocess
import sys

import pytest

from support import (BIN_DIR, ROOT, WAIT_TIMEOUT, copy_data, free_ports, kestrin_folder, listening, needs_postgres,
                     set_keys, set_map_server_port, valdor_folder, wait_until)
from tests.client.frames import Closed
from tests.client.valdor_client import ClientSettings, ValdorClient

pytestmark = needs_postgres

RUNNING = "run.sh: Kestrin, Tavish and Valdor are running under"
START_TIMEOUT = 90


def lay_out(root, db):
    """The sample working folders, as run.sh lays them out, on free ports; {name: port}."""
    names = ["pellam", "kestrin", "quorin", "valdor", "tavish", "tavish_udp"]
    ports = dict(zip(names, free_ports(len(names))))
    copy_data(root, "Data")
    valdor_folder(root, PellamPort=ports["pellam"], KestrinPort=ports["kestrin"], QuorinPort=ports["quorin"],
                  ValdorPort=ports["valdor"], TavishPort=ports["tavish_udp"])
    kestrin_folder(root, db, (ports["pellam"], ports["kestrin"], ports["quorin"]), allowed=None)
    tavish = copy_data(root, "Tavish")
    set_keys(tavish / "Tavish.ini", {"TCP_PORT": ports["tavish"], "UDP_PORT": ports["tavish_udp"]})
    servers = tavish / "ServerList.xml"
    servers.write_text(re.sub(r'(<Server Code="0"[^>]*Port=")\d+', rf'\g<1>{ports["valdor"]}', servers.read_text()))
    for name in ("MapServerInfo.xml", "MapServerInfo.ini"):
        set_map_server_port(root, 0, ports["valdor"], name)
    return ports


def start_run(root, programs):
    command = [sys.executable, os.path.join(ROOT, "scripts", "supervise.py"), BIN_DIR, str(root)]
    return programs("run", root, command=command, new_session=True)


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


def add_account(root, account, password):
    return subprocess.run([sys.executable, os.path.join(ROOT, "tools", "add_account.py"), account, "--workdir",
                           str(root / "Kestrin")], input=password + "\n", capture_output=True, text=True, timeout=60)


def log_in(root, ports, account, password):
    settings = ClientSettings.from_files(root / "Valdor" / "Valdor.ini", root / "Data" / "MapServerInfo.xml")
    with ValdorClient(ports["valdor"], settings=settings, timeout=10.0) as client:
        client.read_greeting()
        return client.login(account, password)["result"]


def test_the_run_comes_up_takes_a_new_account_and_keeps_the_last_lines(tmp_path, database, programs):
    ports = lay_out(tmp_path, database)
    run = start_run(tmp_path, programs)
    run.expect(RUNNING, timeout=START_TIMEOUT)
    assert all(listening(ports[name]) for name in ("pellam", "kestrin", "quorin", "valdor", "tavish")), run.output()

    # An account added the operator's way while the run goes on logs in; a wrong password does not.
    added = add_account(tmp_path, "newcomer", "Fresh123")
    assert added.returncode == 0, added.stdout + added.stderr
    assert "account newcomer added to the database" in added.stdout
    assert "Fresh123" not in added.stdout + added.stderr
    assert log_in(tmp_path, ports, "newcomer", "Fresh123") == 1, run.output()
    assert log_in(tmp_path, ports, "newcomer", "Fresh124") == 0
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
    assert not any(listening(ports[name]) for name in ("kestrin", "valdor", "tavish"))


def hold(port, kind):
    holder = socket.socket(socket.AF_INET, kind)
    holder.bind(("0.0.0.0", port))
    if kind == socket.SOCK_STREAM:
        holder.listen()
    return holder


@pytest.mark.parametrize("taken, kind, program", [
    ("kestrin", socket.SOCK_STREAM, "Kestrin"),
    ("tavish", socket.SOCK_STREAM, "Tavish"),
    ("tavish_udp", socket.SOCK_DGRAM, "Tavish"),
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
    if program == "Tavish":
        assert "  | " in out and "Tavish stops:" in out.split(f"{program}'s last lines:")[1]
    # The one started before it was stopped with it.
    assert not listening(ports["pellam"]) and not listening(ports["valdor"])


def test_a_program_that_ends_while_running_stops_the_others(tmp_path, database, programs):
    ports = lay_out(tmp_path, database)
    run = start_run(tmp_path, programs)
    run.expect(RUNNING, timeout=START_TIMEOUT)
    started = children(run.proc.pid)
    assert set(started) == {"Kestrin", "Tavish", "Valdor"}, started
    os.kill(started["Tavish"], signal.SIGKILL)
    assert run.wait(timeout=WAIT_TIMEOUT + 60) == 128 + signal.SIGKILL, run.output()
    out = run.text()
    assert "run.sh: Tavish ended (killed by signal 9); the others were stopped. Tavish's last lines:" in out
    assert "[Valdor]" in out.split("run.sh: Tavish ended")[0]
    assert not any(listening(ports[name]) for name in ("kestrin", "valdor"))
