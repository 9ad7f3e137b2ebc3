#!/usr/bin/python3
"""Writes the two skill hit-box files of the sample data set.

A hit-box file is 36 headings of 10 degrees, each a 21 x 21 grid of cell offsets -10..+10 (row = y offset + 10,
column = x offset + 10), one byte per cell, non-zero inside the shape: exactly 15876 bytes, no header. Heading
step s covers the angles 10 s to 10 s + 9 of the skill rules, where angle 0 points toward +y, 90 toward -x,
180 toward -y and 270 toward +x; each step's shape is drawn for the middle of its range.

    SkillSpear.hit   a thrust: a narrow band from 1 to 6 cells ahead
    SkillElect.hit   a discharge: a cone from 1 to 7 cells ahead that widens with the distance

    hitbox_gen.py              write both files into data/Data/Character/Skills
    hitbox_gen.py --check      compare the committed files with a fresh run (exit 1 on a difference)
    hitbox_gen.py --out DIR    write into DIR instead
"""

import argparse
import math
import os
import sys

DIRECTIONS, SIDE, REACH = 36, 21, 10
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_OUT = os.path.join(ROOT, "data", "Data", "Character", "Skills")


def spear(along, side):
    return 0.5 <= along <= 6.5 and abs(side) <= 0.75


def elect(along, side):
    return 0.5 <= along <= 7.5 and abs(side) <= 0.5 + along * 0.35


SHAPES = {"SkillSpear.hit": spear, "SkillElect.hit": elect}


def table(inside):
    out = bytearray()
    for step in range(DIRECTIONS):
        angle = math.radians(step * 10 + 5)
        ahead = (-math.sin(angle), math.cos(angle))
        across = (math.cos(angle), math.sin(angle))
        for dy in range(-REACH, REACH + 1):
            for dx in range(-REACH, REACH + 1):
                along = dx * ahead[0] + dy * ahead[1]
                side = dx * across[0] + dy * across[1]
                out.append(1 if inside(along, side) else 0)
    assert len(out) == DIRECTIONS * SIDE * SIDE
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--out", default=DEFAULT_OUT)
    args = parser.parse_args()
    stale = []
    for name, inside in SHAPES.items():
        path = os.path.join(args.out, name)
        data = table(inside)
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
            continue
        os.makedirs(args.out, exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if stale:
        print("stale: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
