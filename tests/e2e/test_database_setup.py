"""scripts/db-apply.sh, which db-setup.sh runs at every start of ./run.sh: the schema files are applied every time,
the sample accounts and characters only to a database the same run created, so a deletion lasts; a run that
fails drops only a database it has just created. The private cluster db-setup.sh starts for run.sh keeps what it
committed through a crash of the machine (fsync and full page writes on).
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import pathlib
import shutil
import subprocess
import tempfile
import uuid

from support import ROOT, cluster_env, needs_postgres, psql

pytestmark = needs_postgres


def db_apply(root, db):
    return subprocess.run([str(root / "scripts" / "db-apply.sh"), db], capture_output=True, text=True, timeout=180)


def exists(db):
    return psql("postgres", f"SELECT count(*) FROM pg_database WHERE datname = '{db}'") == "1"


def drop(db):
    psql("postgres", f'DROP DATABASE IF EXISTS "{db}" WITH (FORCE)')


def test_the_sample_accounts_of_a_new_database_and_their_removal_lasts(database):
    accounts = "SELECT string_agg(memb___id, ',' ORDER BY memb___id) FROM vyronline.MEMB_INFO"
    characters = "SELECT string_agg(Name, ',' ORDER BY Name) FROM vyronline.Character"
    assert psql(database, accounts) == "test1,test2,test3"
    assert psql(database, characters) == "Aldric,Brenna,Corvin"
    psql(database, "DELETE FROM vyronline.Character WHERE Name IN ('Aldric', 'Brenna', 'Corvin'); "
                   "DELETE FROM vyronline.AccountCharacter WHERE Id IN ('test1', 'test2'); "
                   "DELETE FROM vyronline.MEMB_INFO WHERE memb___id IN ('test1', 'test2', 'test3');")
    again = db_apply(pathlib.Path(ROOT), database)
    assert again.returncode == 0, again.stderr
    assert "created" not in again.stdout
    assert psql(database, accounts) == "" and psql(database, characters) == ""


def test_schema_files_every_time_sample_rows_once_and_a_failed_new_database_goes(tmp_path):
    """db-apply.sh on a schema of our own: a table, sample rows, later a second table, then a file that fails."""
    (tmp_path / "scripts").mkdir()
    shutil.copy(os.path.join(ROOT, "scripts", "db-apply.sh"), tmp_path / "scripts")
    sql = tmp_path / "storage" / "sql"
    sql.mkdir(parents=True)
    (sql / "010_table.sql").write_text("CREATE TABLE IF NOT EXISTS t (x int PRIMARY KEY);\n")
    (sql / "020_t_seed_rows.sql").write_text("INSERT INTO t VALUES (1) ON CONFLICT DO NOTHING;\n")
    db = f"setup_{uuid.uuid4().hex[:12]}"
    try:
        first = db_apply(tmp_path, db)
        assert first.returncode == 0, first.stderr
        assert "created" in first.stdout
        assert psql(db, "SELECT count(*) FROM t") == "1"

        psql(db, "DELETE FROM t")
        (sql / "030_second.sql").write_text("CREATE TABLE IF NOT EXISTS u (y int);\n")
        second = db_apply(tmp_path, db)
        assert second.returncode == 0, second.stderr
        assert psql(db, "SELECT count(*) FROM t") == "0"  # the sample row stays deleted
        assert psql(db, "SELECT count(*) FROM u") == "0"  # the new file was applied

        (sql / "040_broken.sql").write_text("CREATE TABLE v (;\n")
        failed = db_apply(tmp_path, db)
        assert failed.returncode != 0
        assert "040_broken.sql failed" in failed.stderr
        assert exists(db), "a database that was there before is kept"
    finally:
        drop(db)

    fresh = db_apply(tmp_path, db)
    try:
        assert fresh.returncode != 0
        assert "dropped again" in fresh.stderr
        assert not exists(db)
    finally:
        drop(db)


def test_the_private_cluster_of_a_run_keeps_what_it_committed_through_a_crash(tmp_path):
    cluster = pathlib.Path(tempfile.mkdtemp(prefix="db-setup-pg-"))  # the server's own user must reach it
    env = {k: v for k, v in os.environ.items() if not k.startswith("PG")}
    env.update(PG_CLUSTER_DIR=str(cluster), KESTRIN_DB_NAME="durable")
    setup = str(pathlib.Path(ROOT) / "scripts" / "db-setup.sh")
    try:
        started = subprocess.run([setup, str(tmp_path)], capture_output=True, text=True, timeout=300, env=env)
        assert started.returncode == 0, started.stdout + started.stderr
        server = cluster_env(cluster)

        def show(setting):
            return psql("durable", f"SHOW {setting}", env=server)
        assert [show(s) for s in ("fsync", "full_page_writes", "synchronous_commit")] == ["on", "on", "on"]
    finally:
        subprocess.run([setup, "--stop", str(tmp_path)], capture_output=True, timeout=120, env=env)
        shutil.rmtree(cluster, ignore_errors=True)
