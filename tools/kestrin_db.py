"""The database a Kestrin uses, as the operator's tools reach it: the [SQL] settings of its Kestrin.ini (as Kestrin
reads them: KESTRIN_DB_USER and KESTRIN_DB_PASSWORD override User and Pass; without a password the driver takes
PGPASSWORD, and so does psql), and statements run with psql, the login never on a command line."""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from profile_ini import ini_int, ini_text, read_ini  # noqa: E402

DEFAULT_WORKDIR = os.path.join(ROOT, "var", "run", "Kestrin")
PLAIN_NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def settings(workdir, tool):
    """{section: {key: value}} of the Kestrin.ini in the working folder; stops when there is none or it names no
    PostgreSQL database."""
    path = os.path.join(workdir, "Kestrin.ini")
    if not os.path.isfile(path):
        sys.exit(f"{tool}: no {path} (start ./run.sh once, or give --workdir)")
    ini = read_ini(path)
    if ini_text(ini, "SQL", "SqlDialect", "postgresql").lower() != "postgresql":
        sys.exit(f"{tool}: {path} names no PostgreSQL database (SqlDialect)")
    return ini


def schema(ini, key, default, tool):
    """The schema a database setting names ([SQL] key, e.g. VyrOnlineDB), in lower case; stops on one that is not
    a plain name."""
    name = ini_text(ini, "SQL", key, default)
    if not PLAIN_NAME.fullmatch(name):
        sys.exit(f"{tool}: {key} {name!r} is not a plain name")
    return name.lower()


def connection(ini):
    """The psql environment of the database Kestrin's settings name."""
    host = ini_text(ini, "SQL", "SQLServerName", "(local)")
    env = dict(os.environ)
    env.update({
        # The Windows names of the local server mean the local host, as for Kestrin.
        "PGHOST": "localhost" if host in ("(local)", ".", "") else host,
        "PGPORT": str(ini_int(ini, "SQL", "SQLPort", 5432)),
        "PGDATABASE": ini_text(ini, "SQL", "SQLDatabase", "kestrin"),
        "PGUSER": os.environ.get("KESTRIN_DB_USER") or ini_text(ini, "SQL", "User", "sa"),
        "PGCONNECT_TIMEOUT": "10",
    })
    password = os.environ.get("KESTRIN_DB_PASSWORD", ini_text(ini, "SQL", "Pass", ""))
    if password:
        env["PGPASSWORD"] = password
    return env


def where(env):
    return f"the database {env['PGDATABASE']} on {env['PGHOST']}:{env['PGPORT']}"


def run(statement, env, tool, refused):
    """psql runs the statement (with its variables, on standard input, where no process list shows them); its
    output, or a stop with `refused` and psql's reason."""
    done = subprocess.run(["psql", "-X", "-q", "-At", "-v", "ON_ERROR_STOP=1"], input=statement, env=env,
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        sys.exit(f"{tool}: {where(env)} refused {refused} (is ./run.sh running?):\n{done.stderr.strip()}")
    return done.stdout.strip()
