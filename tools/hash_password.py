#!/usr/bin/env python3
"""Makes the stored password of an account for PasswordEncryptType 3 (PBKDF2-HMAC-SHA256 with a salt of
its own): "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>", the text Kestrin reads from MEMB_INFO.memb__pwd.

The password is read from the terminal (or one line of standard input), never from the command line.

  tools/hash_password.py                         prints the record
  tools/hash_password.py --account NAME --sql    prints a statement that creates or updates the account
  --iterations N   work factor (default: PasswordHashIterations of --ini, else 100000)
  --ini FILE       a Kestrin.ini to take the work factor from

tools/add_account.py adds an account straight to the database a Kestrin uses.
"""
import argparse
import getpass
import hashlib
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "scripts"))
from profile_ini import ini_int, read_ini  # noqa: E402

DEFAULT_ITERATIONS = 100000
MIN_ITERATIONS, MAX_ITERATIONS = 1000, 10000000
SALT_SIZE = 16
MIN_PASSWORD = 8
ACCOUNT_NAME = re.compile(r"[A-Za-z0-9_]{1,10}")


def make_record(password: str, iterations: int, salt: bytes = None) -> str:
    salt = os.urandom(SALT_SIZE) if salt is None else salt
    digest = hashlib.pbkdf2_hmac("sha256", password.encode("cp1252"), salt, iterations, 32)
    return f"pbkdf2_sha256${iterations}${salt.hex()}${digest.hex()}"


def iterations_from_ini(sections):
    """PasswordHashIterations of a read Kestrin.ini; None when it is not set."""
    value = ini_int(sections, "SQL", "PasswordHashIterations", 0)
    return value or None


def check_iterations(iterations: int, tool="hash_password"):
    if not MIN_ITERATIONS <= iterations <= MAX_ITERATIONS:
        sys.exit(f"{tool}: iterations must lie in {MIN_ITERATIONS}..{MAX_ITERATIONS}")


def check_account(account, tool="hash_password"):
    if not (account and ACCOUNT_NAME.fullmatch(account)):
        sys.exit(f"{tool}: an account name has 1 to 10 letters, digits or _")


def read_password(tool="hash_password") -> str:
    """From the terminal, asked twice, or one line of standard input; refused unless the world server and the
    login service can take it."""
    if sys.stdin.isatty():
        password = getpass.getpass("Password: ")
        if getpass.getpass("Again: ") != password:
            sys.exit(f"{tool}: the two entries differ")
    else:
        password = sys.stdin.readline().rstrip("\r\n")
    if not password:
        sys.exit(f"{tool}: no password was read (type it at the terminal, or give it as one line of standard input)")
    # The world server and the login service refuse these characters, and the field holds 20. The log-in takes a
    # password of 1 character; a shorter one than MIN_PASSWORD is too easy to guess to be given out.
    if not MIN_PASSWORD <= len(password) <= 20 or any(c in password for c in "' %"):
        sys.exit(f"{tool}: a password has {MIN_PASSWORD} to 20 characters and no blank, apostrophe or percent sign")
    try:
        password.encode("cp1252")
    except UnicodeEncodeError:
        sys.exit(f"{tool}: the password must be single-byte text")
    return password


def main():
    ap = argparse.ArgumentParser(description="Stored password of an account (PasswordEncryptType 3).")
    ap.add_argument("--iterations", type=int)
    ap.add_argument("--ini")
    ap.add_argument("--account")
    ap.add_argument("--sql", action="store_true")
    args = ap.parse_args()

    iterations = args.iterations or (args.ini and iterations_from_ini(read_ini(args.ini))) or DEFAULT_ITERATIONS
    check_iterations(iterations)
    if args.sql:
        check_account(args.account)
    record = make_record(read_password(), iterations)
    if not args.sql:
        print(record)
        return
    print("INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code) "
          f"VALUES ('{args.account}', convert_to('{record}', 'UTF8'), 0) "
          "ON CONFLICT (memb___id) DO UPDATE SET memb__pwd = EXCLUDED.memb__pwd;")


if __name__ == "__main__":
    main()
