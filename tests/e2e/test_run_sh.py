"""./run.sh itself, beside the other runs (VALDOR_RUN, VALDOR_LOCAL with a ports.ini of the test's own, and a private
cluster of its own, PG_CLUSTER_DIR): a port of the run held by a listener or by an outgoing connection stops it at
once, before it installs, builds or lays out anything, with what holds the port and the line of local/ports.ini that
moves them all; and a run that comes up keeps the link key and the database login readable by the runner only,
with a cluster that refuses every connection without the password (which Kestrin reads from its Kestrin.ini); an
edit of a file in local/ while it runs counts at the file's reload, which names the file it read.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER, PGPASSWORD) for the environment it strips."""
import os
import pathlib
import re
import signal
import socket
import stat
import subprocess
import tempfile
import time

import pytest

from support import ROOT, SAMPLE_PASSWORD, cluster_env, local_ports, needs_postgres, notice, remove_run_cluster
from tests.client.link_key import SAMPLE_LINK_KEY
from tests.client.valdor_client import ClientSettings, ValdorClient
import ports as port_setting  # noqa: E402  (scripts/, on the path through support)
from profile_ini import ini_text, read_ini  # noqa: E402

pytestmark = needs_postgres

RUN_SH = os.path.join(ROOT, "run.sh")
RUNNING = "run.sh: Kestrin, Tavish, Valdor and ValdorSiege are running under"
START_TIMEOUT = 240  # a no-op build first, then both world servers of the sample
WORLDS = ("Valdor", "ValdorSiege")


def run_ports(tmp_path):
    """Every port of the run, each named in its own local/ports.ini."""
    return local_ports(tmp_path / "local", WORLDS, port_setting.DATABASE)


def run_env(tmp_path, cluster):
    """run.sh beside the others: its folders, its ports (those of run_ports) and its cluster. The environment names
    no database server, so that db-setup.sh starts the private one."""
    env = {key: value for key, value in os.environ.items() if not key.startswith("PG")}
    env.update(VALDOR_RUN=str(tmp_path / "run"), VALDOR_LOCAL=str(tmp_path / "local"), PG_CLUSTER_DIR=str(cluster))
    return env


def hold(kind, port):
    """A socket of this test that holds the port: a listener, or an outgoing connection to a listener of its own
    made from that port."""
    if kind == "listener":
        held = socket.socket()
        held.bind(("127.0.0.1", port))
        held.listen()
        return [held]
    target = socket.socket()
    target.bind(("127.0.0.1", 0))
    target.listen()
    held = socket.socket()
    held.bind(("127.0.0.1", port))
    held.connect(target.getsockname())
    return [held, target]


@pytest.mark.parametrize("kind, what", [
    ("listener", "a listening socket"),
    ("outgoing", "an outgoing connection from 127.0.0.1:{port} to 127.0.0.1:"),
], ids=["a listener", "an outgoing connection"])
def test_a_held_port_stops_run_sh_at_once_before_the_build(kind, what, tmp_path):
    ports = run_ports(tmp_path)
    cluster = tmp_path / "pg"
    held_port = ports["Pellam"]
    sockets = hold(kind, held_port)
    try:
        begin = time.monotonic()
        done = subprocess.run([RUN_SH], env=run_env(tmp_path, cluster), capture_output=True, text=True,
                              timeout=60)
        took = time.monotonic() - begin
    finally:
        for s in sockets:
            s.close()
    out = done.stdout + done.stderr
    assert done.returncode != 0, out
    line = f"run.sh: port {held_port} (Pellam, TCP) is held by {what.format(port=held_port)}"
    assert line in out, out
    assert f"(python3, pid {os.getpid()})" in out.split(line)[1].splitlines()[0], out
    # No other port is named: only the one held.
    assert len(re.findall(r"^run\.sh: port \d+ ", out, re.M)) == 1, out
    base = int(re.search(r"^    Base = (\d+)$", out, re.M).group(1))
    assert "    [Ports]\n    Base = " in out and base + 7 < 32768, out
    assert "nothing was built or started" in out, out
    # Nothing was built, laid out or started (a build, even one with nothing to do, says "ninja").
    assert "ninja" not in out and "db-setup" not in out and "link key" not in out, out
    assert not (tmp_path / "run").exists() and not cluster.exists()
    assert took < 20, f"run.sh took {took:.1f} s to refuse\n{out}"


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def psql_answer(env, password):
    """psql's answer to SELECT 1 on the cluster with that password (None: none at all), and its exit code."""
    env = {key: value for key, value in env.items() if key != "PGPASSWORD"}
    if password is not None:
        env["PGPASSWORD"] = password
    done = subprocess.run(["psql", "-X", "-w", "-At", "-d", "postgres", "-c", "SELECT 1"], env=env,
                          capture_output=True, text=True, timeout=60)
    return done.returncode, (done.stdout + done.stderr).strip()


def test_the_run_keeps_its_secrets_for_the_runner_and_its_cluster_asks_for_the_password(tmp_path):
    ports = run_ports(tmp_path)
    # Not below tmp_path: the server's own user must reach the folder.
    top = pathlib.Path(tempfile.mkdtemp(prefix="run-sh-pg-"))
    top.chmod(0o755)
    cluster = top / "pg"
    run = tmp_path / "run"
    clone_var = (pathlib.Path(ROOT) / "var").exists()
    proc = subprocess.Popen([RUN_SH], env=run_env(tmp_path, cluster), stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, start_new_session=True)
    lines = []
    try:
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            line = proc.stdout.readline()
            if not line:
                break
            lines.append(line.rstrip("\n"))
            if line.startswith(RUNNING):
                break
        out = "\n".join(lines)
        assert any(line.startswith(RUNNING) for line in lines), out

        # Every laid-out file that holds the link key or the database login, and its folder, is the runner's alone.
        for folder in [run, run / "Kestrin"] + [run / world for world in WORLDS] + [cluster]:
            assert mode(folder) == 0o700, (folder, oct(mode(folder)))
        secrets = [run / "Kestrin" / "Kestrin.ini", tmp_path / "link.key", cluster / "cluster.env",
                   cluster / "password"] + [run / world / "Valdor.ini" for world in WORLDS]
        for path in secrets:
            assert mode(path) == 0o600, (path, oct(mode(path)))
        # The key beside the run's folder, nothing in the clone's var/.
        assert (pathlib.Path(ROOT) / "var").exists() == clone_var, "the run wrote into the clone's var/"

        # The run's own key, the cluster's password in the settings Kestrin reads; no warning of the sample key.
        kestrin = read_ini(run / "Kestrin" / "Kestrin.ini")
        key = ini_text(kestrin, "SETTINGS", "LinkKey", "")
        assert key == (tmp_path / "link.key").read_text().strip() and key != SAMPLE_LINK_KEY
        password = (cluster / "password").read_text().strip()
        assert len(password) == 32 and ini_text(kestrin, "SQL", "Pass", "") == password
        assert "published key of the sample settings" not in out, out

        # The cluster asks every connection for the password: none, or a wrong one, is refused.
        env = cluster_env(cluster)
        assert env["PGPASSWORD"] == password and env["PGPORT"] == str(ports["Database"])
        assert psql_answer(env, password) == (0, "1")
        code, answer = psql_answer(env, None)
        assert code != 0 and "no password supplied" in answer, answer
        code, answer = psql_answer(env, "not" + password[3:])
        assert code != 0 and "password authentication failed" in answer, answer
        code, answer = psql_answer({**env, "PGHOST": str(cluster)}, None)  # its socket too
        assert code != 0 and "no password supplied" in answer, answer

        # Kestrin reached its database with the password of its Kestrin.ini alone (its environment names none): a
        # sample account logs in.
        settings = ClientSettings.from_files(run / "Valdor" / "Valdor.ini", run / "Data" / "MapServerInfo.xml")
        with ValdorClient(ports["Valdor"], settings=settings, timeout=10.0) as client:
            client.read_greeting()
            assert client.login("test1", "test1234")["result"] == 1

        os.killpg(proc.pid, signal.SIGTERM)
        rest, _ = proc.communicate(timeout=150)
        tail = rest.rstrip("\n").splitlines()
        assert proc.returncode == 0, out + "\n" + rest
        assert tail[-2:] == [f"db-setup: the private database cluster in {cluster} stopped", "run.sh: stopped"], rest
    finally:
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        remove_run_cluster(cluster, top)


NEWS = """<?xml version="1.0" encoding="utf-8"?>
<NewsSystem Enable="1">
    <News Message="The ridge pass is open again." Type="0" RepeatTime="1"/>
</NewsSystem>
"""


def test_an_edit_in_local_counts_at_its_reload_which_names_the_file_it_read(tmp_path, programs):
    ports = run_ports(tmp_path)
    top = pathlib.Path(tempfile.mkdtemp(prefix="run-sh-pg-"))
    top.chmod(0o755)
    cluster = top / "pg"
    run = tmp_path / "run"
    sh = programs("run.sh", tmp_path, command=[RUN_SH], new_session=True, env=run_env(tmp_path, cluster))
    try:
        sh.expect(RUNNING, timeout=START_TIMEOUT)
        settings = ClientSettings.from_files(run / "Valdor" / "Valdor.ini", run / "Data" / "MapServerInfo.xml")
        with ValdorClient(ports["Valdor"], settings=settings, timeout=10.0) as client:
            client.read_greeting()
            assert client.login("test1", SAMPLE_PASSWORD)["result"] == 1
            assert "Aldric" in [c["name"] for c in client.character_list()["characters"]]
            client.select_character("Aldric")
            client.wait_world_entry(timeout=15.0)

            # The lasting copy, where the README says to edit it; var/run/ holds the sample's until the reload.
            news = tmp_path / "local" / "Data" / "Other" / "NewsSystem.xml"
            news.parent.mkdir(parents=True)
            news.write_text(NEWS)
            laid_out = run / "Data" / "Other" / "NewsSystem.xml"
            assert laid_out.read_text() != NEWS
            sh.command("Valdor reload_news")
            sh.expect(f"[Reload] {os.path.realpath(laid_out)} laid out anew from {os.path.realpath(news)}")
            sh.expect("[Notice] load successfull!")
            notice(client, "The ridge pass is open again.", timeout=20.0)
            assert laid_out.read_text() == NEWS

            # Read again unchanged, it is named as read; the other world server reads its own files only when told.
            sh.command("Valdor reload_news")
            sh.expect(f"[Reload] {os.path.realpath(laid_out)} read as laid out from {os.path.realpath(news)}")
            reloads = [line for line in sh.text().splitlines() if "[Reload] " in line]
            assert len(reloads) == 2 and all(line.startswith("[Valdor] ") for line in reloads), sh.output()
        assert sh.stop(timeout=150) == 0, sh.output()
    finally:
        sh.stop(timeout=150)  # before its cluster goes
        remove_run_cluster(cluster, top)
