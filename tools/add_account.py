#!/usr/bin/env python3
"""Adds an account to the database a Kestrin uses, or gives an account that is there a new password.

  tools/add_account.py NAME [--workdir DIR]

DIR is Kestrin's working folder (default: var/run/Kestrin, the one of ./run.sh). Its Kestrin.ini says where the
accounts are, as it says it to Kestrin: [SQL] SQLServerName, SQLPort, SQLDatabase, User, Pass (KESTRIN_DB_USER and
KESTRIN_DB_PASSWORD override the last two, as for Kestrin), the account schema MeVyrOnlineDB, and the work factor
PasswordHashIterations. The password is read from the terminal, twice (or one line of standard input), never from
the command line. The database must be running (it is while ./run.sh runs); PostgreSQL only.
"""
import argparse
import os
import re
import subprocess
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
sys.path[:0] = [TOOLS, os.path.join(ROOT, "scripts")]
import hash_password as hp  # noqa: E402
from profile_ini import ini_int, ini_text, read_ini  # noqa: E402

TOOL = "add_account"
PLAIN_NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")

# Account and record go in as psql variables on standard input (no process list shows the record), quoted
# by psql; both are checked texts without quotes, and the schema is a checked plain name.
STATEMENT = """\\set account '{account}'
\\set record '{record}'
INSERT INTO {schema}.MEMB_INFO (memb___id, memb__pwd, bloc_code)
VALUES (:'account', convert_to(:'record', 'UTF8'), 0)
ON CONFLICT (memb___id) DO UPDATE SET memb__pwd = EXCLUDED.memb__pwd
RETURNING xmax = 0;
"""


def connection(ini):
    """The psql environment of the database Kestrin's settings name (the login never on a command line)."""
    host = ini_text(ini, "SQL", "SQLServerName", "(local)")
    env = dict(os.environ)
    env.update({
        # The Windows names of the local server mean the local host, as for Kestrin.
        "PGHOST": "localhost" if host in ("(local)", ".", "") else host,
        "PGPORT": str(ini_int(ini, "SQL", "SQLPort", 5432)),
        "PGDATABASE": ini_text(ini, "SQL", "SQLDatabase", "kestrin"),
        "PGUSER": os.environ.get("KESTRIN_DB_USER") or ini_text(ini, "SQL", "User", "sa"),
        "PGPASSWORD": os.environ.get("KESTRIN_DB_PASSWORD", ini_text(ini, "SQL", "Pass", "")),
        "PGCONNECT_TIMEOUT": "10",
    })
    return env


def main():
    ap = argparse.ArgumentParser(description="Adds an account to the database of a Kestrin, or renews its password.")
    ap.add_argument("account")
    ap.add_argument("--workdir", default=os.path.join(ROOT, "var", "run", "Kestrin"),
                    help="Kestrin's working folder (default: var/run/Kestrin)")
    args = ap.parse_args()

    hp.check_account(args.account, TOOL)
    settings = os.path.join(args.workdir, "Kestrin.ini")
    if not os.path.isfile(settings):
        sys.exit(f"{TOOL}: no {settings} (start ./run.sh once, or give --workdir)")
    ini = read_ini(settings)
    if ini_text(ini, "SQL", "SqlDialect", "postgresql").lower() != "postgresql":
        sys.exit(f"{TOOL}: {settings} names no PostgreSQL database (SqlDialect)")
    if ini_int(ini, "SQL", "PasswordEncryptType", 0) != 3:
        sys.exit(f"{TOOL}: {settings} has a PasswordEncryptType other than 3; this tool writes type 3 records")
    schema = ini_text(ini, "SQL", "MeVyrOnlineDB", "VyrOnline")
    if not PLAIN_NAME.fullmatch(schema):
        sys.exit(f"{TOOL}: MeVyrOnlineDB {schema!r} is not a plain name")
    iterations = hp.iterations_from_ini(ini) or hp.DEFAULT_ITERATIONS
    hp.check_iterations(iterations, TOOL)
    record = hp.make_record(hp.read_password(TOOL), iterations)

    env = connection(ini)
    where = f"the database {env['PGDATABASE']} on {env['PGHOST']}:{env['PGPORT']}"
    statement = STATEMENT.format(account=args.account, record=record, schema=schema.lower())
    done = subprocess.run(["psql", "-X", "-q", "-At", "-v", "ON_ERROR_STOP=1"], input=statement, env=env,
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        sys.exit(f"{TOOL}: {where} refused the account (is ./run.sh running?):\n{done.stderr.strip()}")
    added = done.stdout.strip() == "t"
    print(f"{TOOL}: account {args.account} {'added to' if added else 'has a new password in'} {where}")


if __name__ == "__main__":
    main()
