"""A stop of ./run.sh while the database is away: Valdor names the characters whose saves the storage server did not
confirm, Kestrin writes the saves it holds to its spool and names their count by kind, both end with a failure
code and run.sh's last line says the stop was not clean. At the next start, with the database back, Kestrin runs
the spool before it takes a world server's link: every character holds its last step.
Runs its own PostgreSQL cluster, which it stops and starts."""
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile

from support import ROOT, cluster_env, open_maps, psql, set_ini, wait_listening
from tests.client.valdor_client import ClientSettings, ValdorClient

sys.path.insert(0, os.path.join(ROOT, "tools"))
import hash_password  # noqa: E402
from test_run import RUNNING, START_TIMEOUT, lay_out, start_run  # noqa: E402

PLAYERS = 8
PASSWORD = "Away1234"
CLUSTER = os.path.join(ROOT, "scripts", "pg-cluster.sh")


class Cluster:
    """A PostgreSQL cluster of the test's own, with a database made by db-apply.sh."""

    def __init__(self, db):
        # Not below tmp_path: the server's own user must reach the folder.
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="stop-away-pg-"))
        self.db = db
        self.start()
        self.env = cluster_env(self.dir)
        applied = subprocess.run([os.path.join(ROOT, "scripts", "db-apply.sh"), db], capture_output=True, text=True,
                                 timeout=180, env=self.env)
        assert applied.returncode == 0, applied.stdout + applied.stderr

    def start(self):
        started = subprocess.run([CLUSTER, "start", str(self.dir)], capture_output=True, text=True, timeout=120)
        assert started.returncode == 0, started.stdout + started.stderr

    def stop(self):
        subprocess.run([CLUSTER, "stop", str(self.dir)], capture_output=True, timeout=120)

    def psql(self, sql):
        return psql(self.db, sql, env=self.env)

    def remove(self):
        self.stop()
        shutil.rmtree(self.dir, ignore_errors=True)


def add_players(cluster):
    record = hash_password.make_record(PASSWORD, 1000)
    cluster.psql(f"""
INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code)
SELECT 'away' || g, convert_to('{record}', 'UTF8'), 0 FROM generate_series(1, {PLAYERS}) g;
INSERT INTO vyronline.Character (Name, AccountID, cLevel, Class, Strength, Dexterity, Vitality, Energy, Money, Life,
                                 MaxLife, Mana, MaxMana, MapNumber, MapPosX, MapPosY)
SELECT 'Stayer' || g, 'away' || g, 50, 0, 60, 60, 60, 60, 1000, 500, 500, 200, 200, 0, 100 + 2 * g, 100
FROM generate_series(1, {PLAYERS}) g;
INSERT INTO vyronline.AccountCharacter (Id, GameID1) SELECT 'away' || g, 'Stayer' || g FROM generate_series(1, {PLAYERS}) g;
""")


def stored_cells(cluster):
    rows = cluster.psql("SELECT Name, MapPosX, MapPosY FROM vyronline.Character WHERE Name LIKE 'Stayer%'")
    return {name: (int(x), int(y)) for name, x, y in (row.split("|") for row in rows.splitlines())}


def test_saves_held_when_the_database_is_away_at_a_stop_are_stored_at_the_next_start(tmp_path, programs):
    cluster = Cluster("stopaway")
    players = []
    try:
        ports = lay_out(tmp_path, None)
        set_ini(tmp_path / "Kestrin" / "Kestrin.ini", {"SQL": {
            "SQLServerName": cluster.env["PGHOST"], "SQLPort": cluster.env["PGPORT"], "SQLDatabase": cluster.db,
            "User": cluster.env["PGUSER"], "Pass": "", "PasswordHashIterations": 1000}})
        open_maps(tmp_path / "Valdor", 0)
        add_players(cluster)
        run = start_run(tmp_path, programs, env=cluster.env)
        run.expect(RUNNING, timeout=START_TIMEOUT)
        settings = ClientSettings.from_files(tmp_path / "Valdor" / "Valdor.ini",
                                             tmp_path / "Data" / "MapServerInfo.xml")
        wanted = {}
        for k in range(1, PLAYERS + 1):
            player = ValdorClient(ports["Valdor"], settings=settings, timeout=10.0)
            players.append(player)
            player.read_greeting()
            assert player.login(f"away{k}", PASSWORD)["result"] == 1, run.output()
            player.character_list()
            player.select_character(f"Stayer{k}")
            assert player.wait_world_entry(timeout=15.0)["character"]["map"] == 0
            cell = (player.x, player.y + 3 + k % 4)
            player.set_position(*cell)
            moved = player.expect("position", where=lambda m, p=player: m["index"] == p.index, timeout=10.0)
            assert (moved["x"], moved["y"]) == cell, moved
            wanted[f"Stayer{k}"] = cell
        assert stored_cells(cluster) != wanted  # the steps are saved by the stop only

        cluster.stop()
        os.killpg(run.proc.pid, signal.SIGTERM)
        assert run.wait(timeout=240) == 1, run.output()
        for player in players:
            player.close()
        lines = run.text().splitlines()
        assert lines[-1] == "run.sh: stopped, not cleanly", run.output()
        out = "\n".join(lines)
        assert "run.sh: Valdor stopped (exit code 3)" in out, run.output()
        assert "run.sh: Kestrin stopped (exit code 3)" in out, run.output()
        # Valdor names every character whose save is not confirmed.
        assert f"[Stop] the saves of {PLAYERS} character(s) are not confirmed by the storage server:" in out, out
        named = set()
        for line in lines:
            if line.startswith("[Valdor]") and "[Stop] not confirmed: " in line:
                named.update(line.split("[Stop] not confirmed: ", 1)[1].split(", "))
        assert named == set(wanted), out
        # Kestrin counts the saves it kept, by kind.
        kept = [line for line in lines if line.startswith("[Kestrin]") and "save(s) not stored, written to "
                "Kestrin.spool" in line]
        assert len(kept) == 1 and f"SetCharacterInfo {PLAYERS}" in kept[0], out
        assert "[Stop] Kestrin stopped (exit code 3), not cleanly: " in out, out
        spool = tmp_path / "Kestrin" / "Kestrin.spool"
        assert spool.exists()

        # The database back, Kestrin alone: the spool runs before the storage port is taken.
        cluster.start()
        kestrin = programs("Kestrin", tmp_path / "Kestrin", env=cluster.env)
        kestrin.expect("[Spool] the ", timeout=120)
        assert kestrin.has("save(s) of the last stop ran"), kestrin.output()
        wait_listening(ports["Kestrin"], kestrin)
        text = kestrin.text()
        assert text.index("save(s) of the last stop ran") < text.index("[IOCP] ST_KESTRIN Start!"), kestrin.output()
        assert stored_cells(cluster) == wanted, kestrin.output()
        assert not spool.exists()
        assert kestrin.stop(timeout=60) == 0, kestrin.output()
    finally:
        for player in players:
            player.close()
        cluster.remove()
