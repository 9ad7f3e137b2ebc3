#!/usr/bin/python3
"""Writes the client checksum table of the sample data: 1024 unsigned 32-bit values, little-endian.

The values come from a fixed linear congruential sequence, so the file is the same on every run.

    checksum_gen.py              write data/Data/Other/CheckSum.dat
    checksum_gen.py --check      compare the committed file with a fresh run (exit 1 on a difference)
    checksum_gen.py --out FILE   write FILE instead
"""

import argparse
import os
import struct
import sys

COUNT = 1024
SEED = 0x5EED1234
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_OUT = os.path.join(ROOT, "data", "Data", "Other", "CheckSum.dat")


def table():
    value = SEED
    out = bytearray()
    for _ in range(COUNT):
        value = (value * 1103515245 + 12345) & 0xFFFFFFFF
        out += struct.pack("<I", value)
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--out", default=DEFAULT_OUT)
    args = parser.parse_args()
    data = table()
    if args.check:
        with open(args.out, "rb") as f:
            same = f.read() == data
        print("CheckSum.dat is up to date" if same else "CheckSum.dat differs from a fresh run")
        return 0 if same else 1
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
