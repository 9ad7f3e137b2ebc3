#!/usr/bin/env python3
"""Makes a character a game master, or an ordinary player again, in the database a Kestrin uses.

  tools/set_game_master.py CHARACTER [--event] [--mask N] [--days N] [--workdir DIR]
  tools/set_game_master.py CHARACTER --remove [--workdir DIR]

A world server reads both of what it writes when the character enters the world (not before: a character in the
world keeps its rights until its next entry): the character's control code (Character.CtlCode: 8 an administrator,
authority 2; --event 32 an event game master, authority 32) and its game-master record (T_GMSystem: AuthorityMask
and Expiry, --days from today; a character without a record, or with one that has run out, plays as an ordinary
one). The mask's bits: 0x200 the account and character blocks, 4 and 8 together the set-position command; the
default, 0x20C, gives both. --remove clears both control bits and deletes the record.

DIR is Kestrin's working folder (default: var/run/Kestrin, the one of ./run.sh), whose Kestrin.ini names the
database as for tools/add_account.py; the characters are in the schema VyrOnlineDB. The database must be running.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kestrin_db  # noqa: E402

TOOL = "set_game_master"
# A character's name: what the game allows, without the quote and backslash that psql's \set would read.
CHARACTER_NAME = re.compile(r"[^\s'\\\x00-\x1f]{1,10}")
ADMINISTRATOR = 8
EVENT_GAME_MASTER = 32
DEFAULT_MASK = 0x200 | 4 | 8
DEFAULT_DAYS = 365

# The name goes in as a psql variable, quoted by psql; the numbers are checked integers, the schema a plain name.
# One statement each, so one transaction: the record is written only for a character that is there.
GRANT = """\\set name '{name}'
WITH c AS (UPDATE {schema}.Character SET CtlCode = (CtlCode & ~{both}) | {bit} WHERE Name = :'name' RETURNING Name)
INSERT INTO {schema}.T_GMSystem (Name, AuthorityMask, Expiry) SELECT Name, {mask}, CURRENT_DATE + {days} FROM c
ON CONFLICT (Name) DO UPDATE SET AuthorityMask = EXCLUDED.AuthorityMask, Expiry = EXCLUDED.Expiry
RETURNING Expiry;
"""
REMOVE = """\\set name '{name}'
WITH c AS (UPDATE {schema}.Character SET CtlCode = CtlCode & ~{both} WHERE Name = :'name' RETURNING Name),
     g AS (DELETE FROM {schema}.T_GMSystem WHERE Name IN (SELECT Name FROM c))
SELECT Name FROM c;
"""


def number(text):
    return int(text, 0)


def main():
    ap = argparse.ArgumentParser(description="Makes a character a game master, or an ordinary player again.")
    ap.add_argument("character")
    ap.add_argument("--event", action="store_true", help="an event game master (control code 32, authority 32) "
                                                         "instead of an administrator (8, authority 2)")
    ap.add_argument("--mask", type=number, default=DEFAULT_MASK, help="the AuthorityMask (default 0x20C)")
    ap.add_argument("--days", type=int, default=DEFAULT_DAYS, help=f"days from today (default {DEFAULT_DAYS})")
    ap.add_argument("--remove", action="store_true", help="an ordinary player again")
    ap.add_argument("--workdir", default=kestrin_db.DEFAULT_WORKDIR,
                    help="Kestrin's working folder (default: var/run/Kestrin)")
    args = ap.parse_args()

    if not CHARACTER_NAME.fullmatch(args.character):
        sys.exit(f"{TOOL}: a character's name has 1 to 10 characters, without blanks, quotes or backslashes")
    if not 0 <= args.mask <= 0x7FFFFFFF:
        sys.exit(f"{TOOL}: --mask takes 0 to 0x7FFFFFFF")
    if not 1 <= args.days <= 36500:
        sys.exit(f"{TOOL}: --days takes 1 to 36500")
    ini = kestrin_db.settings(args.workdir, TOOL)
    schema = kestrin_db.schema(ini, "VyrOnlineDB", "VyrOnline", TOOL)
    env = kestrin_db.connection(ini)
    both = ADMINISTRATOR | EVENT_GAME_MASTER
    if args.remove:
        statement = REMOVE.format(name=args.character, schema=schema, both=both)
    else:
        bit = EVENT_GAME_MASTER if args.event else ADMINISTRATOR
        statement = GRANT.format(name=args.character, schema=schema, both=both, bit=bit, mask=args.mask,
                                 days=args.days)
    answer = kestrin_db.run(statement, env, TOOL, "the change")
    if not answer:
        sys.exit(f"{TOOL}: {kestrin_db.where(env)} has no character {args.character}")
    if args.remove:
        what = "an ordinary player again"
    else:
        kind = "an event game master (authority 32)" if args.event else "an administrator (authority 2)"
        what = f"{kind} with the mask 0x{args.mask:X} until {answer}"
    print(f"{TOOL}: {args.character} is {what} in {kestrin_db.where(env)}, from the character's next entry into the "
          "world")


if __name__ == "__main__":
    main()
