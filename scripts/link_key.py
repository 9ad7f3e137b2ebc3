#!/usr/bin/env python3
"""The shared link key of a run: the LinkKey that Kestrin.ini and every Valdor.ini must hold alike, so that the
world servers may register on Kestrin's services. The samples in data/ carry one value for all to read; a run
keeps a key of its own in var/link.key (made at the first set-up from the system's random source, readable by its
owner only) and run.sh writes it into the settings files it lays out under var/run/, after the copies of data/
and local/. Delete var/link.key for a new key at the next start. The key itself is never printed, and every file
that holds it is readable by its owner only, in folders only he may enter (RUN_DIR among them).

  link_key.py apply RUN_DIR [KEY_FILE]
                               writes the run's key (of KEY_FILE, default var/link.key; run.sh's is beside RUN_DIR)
                               into RUN_DIR/Kestrin/Kestrin.ini and every Valdor.ini below RUN_DIR (the key made
                               first when there is none)
"""
import os
import secrets
import sys

from profile_ini import set_keys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KEY_FILE = os.path.join(ROOT, "var", "link.key")
KEY_BYTES = 16  # 32 hexadecimal characters, the most the registrations carry


def run_key(key_file):
    """The run's key, made (and kept) when the file is missing or empty."""
    try:
        with open(key_file, encoding="ascii") as f:
            key = f.read().strip()
    except FileNotFoundError:
        key = ""
    if key:
        if len(key) > 32:
            sys.exit(f"link key: {key_file} holds more than 32 characters")
        return key
    key = secrets.token_hex(KEY_BYTES)
    os.makedirs(os.path.dirname(key_file), exist_ok=True)
    descriptor = os.open(key_file, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(descriptor, "w", encoding="ascii") as f:
        f.write(key + "\n")
    return key


def settings_files(run_dir):
    """Kestrin.ini of the run and every Valdor.ini below the run's folder (one a world server's working folder)."""
    found = [os.path.join(run_dir, "Kestrin", "Kestrin.ini")]
    for folder, _, names in sorted(os.walk(run_dir)):
        found += [os.path.join(folder, name) for name in sorted(names) if name.lower() == "valdor.ini"]
    return found


def apply(run_dir, key):
    files = settings_files(run_dir)
    for folder in [run_dir] + sorted({os.path.dirname(path) for path in files}):
        os.makedirs(folder, exist_ok=True)
        os.chmod(folder, 0o700)
    for path in files:
        section = "SETTINGS" if os.path.basename(path).lower() == "kestrin.ini" else "ValdorInfo"
        set_keys(path, section, {"LinkKey": key}, private=True)
    return files


def main(argv):
    if argv[:1] == ["apply"] and len(argv) in (2, 3):
        key_file = argv[2] if len(argv) == 3 else KEY_FILE
        files = apply(argv[1], run_key(key_file))
        kept = os.path.relpath(key_file, ROOT)
        print(f"link key: the run's key (kept in {key_file if kept.startswith('..') else kept}) written into "
              f"{len(files)} settings files")
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
