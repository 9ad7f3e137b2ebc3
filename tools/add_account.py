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
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import hash_password as hp  # noqa: E402
import kestrin_db  # noqa: E402
from profile_ini import ini_int  # noqa: E402  (scripts/, on the path through kestrin_db)

TOOL = "add_account"

# Account and record go in as psql variables on standard input (no process list shows the record), quoted
# by psql; both are checked texts without quotes, and the schema is a checked plain name.
STATEMENT = """\\set account '{account}'
\\set record '{record}'
INSERT INTO {schema}.MEMB_INFO (memb___id, memb__pwd, bloc_code)
VALUES (:'account', convert_to(:'record', 'UTF8'), 0)
ON CONFLICT (memb___id) DO UPDATE SET memb__pwd = EXCLUDED.memb__pwd
RETURNING xmax = 0;
"""


def main():
    ap = argparse.ArgumentParser(description="Adds an account to the database of a Kestrin, or renews its password.")
    ap.add_argument("account")
    ap.add_argument("--workdir", default=kestrin_db.DEFAULT_WORKDIR,
                    help="Kestrin's working folder (default: var/run/Kestrin)")
    args = ap.parse_args()

    hp.check_account(args.account, TOOL)
    ini = kestrin_db.settings(args.workdir, TOOL)
    if ini_int(ini, "SQL", "PasswordEncryptType", 0) != 3:
        sys.exit(f"{TOOL}: {os.path.join(args.workdir, 'Kestrin.ini')} has a PasswordEncryptType other than 3; "
                 "this tool writes type 3 records")
    schema = kestrin_db.schema(ini, "MeVyrOnlineDB", "VyrOnline", TOOL)
    iterations = hp.iterations_from_ini(ini) or hp.DEFAULT_ITERATIONS
    hp.check_iterations(iterations, TOOL)
    record = hp.make_record(hp.read_password(TOOL), iterations)

    env = kestrin_db.connection(ini)
    statement = STATEMENT.format(account=args.account, record=record, schema=schema)
    added = kestrin_db.run(statement, env, TOOL, "the account") == "t"
    print(f"{TOOL}: account {args.account} {'added to' if added else 'has a new password in'} "
          f"{kestrin_db.where(env)}")


if __name__ == "__main__":
    main()
