#!/usr/bin/env python3
"""Makes the stored password of an account for PasswordEncryptType 3 (PBKDF2-HMAC-SHA256 with a salt of
its own): "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>", the text Kestrin reads from MEMB_INFO.memb__pwd.

The password is read from the terminal (or one line of standard input), never from the command line.

  tools/hash_password.py                         prints the record
  tools/hash_password.py --account NAME --sql    prints a statement that creates or updates the account
  --iterations N   work factor (default: PasswordHashIterations of --ini, else 100000)
  --ini FILE       a Kestrin.ini to take the work factor from
"""
import argparse
import configparser
import getpass
import hashlib
import os
import re
import sys

DEFAULT_ITERATIONS = 100000
MIN_ITERATIONS, MAX_ITERATIONS = 1000, 10000000
SALT_SIZE = 16


def make_record(password: str, iterations: int, salt: bytes = None) -> str:
    salt = os.urandom(SALT_SIZE) if salt is None else salt
    digest = hashlib.pbkdf2_hmac("sha256", password.encode("cp1252"), salt, iterations, 32)
    return f"pbkdf2_sha256${iterations}${salt.hex()}${digest.hex()}"


def iterations_from_ini(path: str):
    parser = configparser.ConfigParser(inline_comment_prefixes=(";",), strict=False)
    parser.optionxform = str.lower
    with open(path, encoding="latin-1") as f:
        parser.read_file(f)
    for section in parser.sections():
        if section.lower() == "sql" and parser.has_option(section, "passwordhashiterations"):
            match = re.match(r"\s*(\d+)", parser.get(section, "passwordhashiterations"))
            if match:
                return int(match.group(1))
    return None


def read_password() -> str:
    if sys.stdin.isatty():
        first = getpass.getpass("Password: ")
        if getpass.getpass("Again: ") != first:
            sys.exit("hash_password: the two entries differ")
        return first
    return sys.stdin.readline().rstrip("\r\n")


def main():
    ap = argparse.ArgumentParser(description="Stored password of an account (PasswordEncryptType 3).")
    ap.add_argument("--iterations", type=int)
    ap.add_argument("--ini")
    ap.add_argument("--account")
    ap.add_argument("--sql", action="store_true")
    args = ap.parse_args()

    iterations = args.iterations or (args.ini and iterations_from_ini(args.ini)) or DEFAULT_ITERATIONS
    if not MIN_ITERATIONS <= iterations <= MAX_ITERATIONS:
        sys.exit(f"hash_password: iterations must lie in {MIN_ITERATIONS}..{MAX_ITERATIONS}")
    if args.sql and not (args.account and re.fullmatch(r"[A-Za-z0-9_]{1,10}", args.account)):
        sys.exit("hash_password: --sql needs --account of 1 to 10 letters, digits or _")
    password = read_password()
    # The world server and the login service refuse these characters, and the field holds 20.
    if not password or len(password) > 20 or any(c in password for c in "' %"):
        sys.exit("hash_password: a password has 1 to 20 characters and no blank, apostrophe or percent sign")
    try:
        password.encode("cp1252")
    except UnicodeEncodeError:
        sys.exit("hash_password: the password must be single-byte text")
    record = make_record(password, iterations)
    if not args.sql:
        print(record)
        return
    print("INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code) "
          f"VALUES ('{args.account}', convert_to('{record}', 'UTF8'), 0) "
          "ON CONFLICT (memb___id) DO UPDATE SET memb__pwd = EXCLUDED.memb__pwd;")


if __name__ == "__main__":
    main()
