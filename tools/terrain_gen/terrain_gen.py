#!/usr/bin/python3
"""Writes the terrain files of the sample world from a small description.

A terrain file is 3 header bytes (an unused byte, the width, the height) followed by the 256 x 256 cell
bytes, row by row. Cell bits: 1 safe zone, 2 occupied (never written here), 4 wall, 8 void.

Every terrain file named by the map list (default maps and event variants, "Null.att" where an entry
gives no file) must have an entry in the description. The output is deterministic: the same description
always gives the same bytes.

A map is in use when a gate of the gate table lies on it, monsters of the spawn table stand on it, or the
description's "in_use" list names it (the maps the events, boss zones and the siege use by number). Every
terrain of a map in use (its own and its event variants) must have a cell that is neither wall nor void, and
every gate's area a cell that is open on its map's own terrain; either fault ends the run with exit 1.

    terrain_gen.py                      write the files into data/Data/Maps/MapTerrains
    terrain_gen.py --check              compare the committed files with a fresh run (exit 1 on a difference)
    terrain_gen.py --out DIR            write into DIR instead
"""

import argparse
import json
import os
import sys
import xml.etree.ElementTree as ET

SIDE = 256
SAFE, OCCUPIED, WALL, VOID = 1, 2, 4, 8
DEFAULT_FILE = "Null.att"

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_DESCRIPTION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "world.json")
DEFAULT_MAP_LIST = os.path.join(ROOT, "data", "Data", "Maps", "MapList.xml")
DEFAULT_GATES = os.path.join(ROOT, "data", "Data", "Warps", "GateSettings.xml")
DEFAULT_SPAWNS = os.path.join(ROOT, "data", "Data", "Monsters", "MonsterSpawn.xml")
DEFAULT_OUT = os.path.join(ROOT, "data", "Data", "Maps", "MapTerrains")


class Lcg:
    """A fixed generator, so that the scattered obstacles never depend on the Python version."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def below(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


def cells_of(rect):
    left, top, right, bottom = rect
    for y in range(max(top, 0), min(bottom, SIDE - 1) + 1):
        for x in range(max(left, 0), min(right, SIDE - 1) + 1):
            yield x, y


def overlaps(a, b, margin=0):
    return not (a[2] + margin < b[0] or b[2] + margin < a[0] or a[3] + margin < b[1] or b[3] + margin < a[1])


def set_bits(grid, rect, bits):
    for x, y in cells_of(rect):
        grid[y * SIDE + x] |= bits


def clear_bits(grid, rect, bits):
    for x, y in cells_of(rect):
        grid[y * SIDE + x] &= ~bits & 0xFF


def ring(rect, thickness, gaps):
    """The wall rectangles of a ring along rect's edge, leaving a centred gap of the given widths."""
    left, top, right, bottom = rect
    t = thickness - 1
    sides = {
        "north": (left, top, right, top + t),
        "south": (left, bottom - t, right, bottom),
        "west": (left, top, left + t, bottom),
        "east": (right - t, top, right, bottom),
    }
    pieces = []
    for name, side in sides.items():
        gap = gaps.get(name, 0)
        if gap <= 0:
            pieces.append(side)
            continue
        if name in ("north", "south"):
            middle = (side[0] + side[2]) // 2
            g0, g1 = middle - gap // 2, middle - gap // 2 + gap - 1
            pieces.append((side[0], side[1], g0 - 1, side[3]))
            pieces.append((g1 + 1, side[1], side[2], side[3]))
        else:
            middle = (side[1] + side[3]) // 2
            g0, g1 = middle - gap // 2, middle - gap // 2 + gap - 1
            pieces.append((side[0], side[1], side[2], g0 - 1))
            pieces.append((side[0], g1 + 1, side[2], side[3]))
    return pieces


def scatter(grid, feature):
    rng = Lcg(feature["seed"])
    area = feature["area"]
    low, high = feature["size"]
    avoid = feature.get("avoid", [])
    bits = {"wall": WALL, "void": VOID}[feature.get("bits", "wall")]
    placed = 0
    for _ in range(feature["count"] * 20):
        if placed == feature["count"]:
            break
        w = low + rng.below(high - low + 1)
        h = low + rng.below(high - low + 1)
        x = area[0] + rng.below(max(area[2] - area[0] - w + 2, 1))
        y = area[1] + rng.below(max(area[3] - area[1] - h + 2, 1))
        block = (x, y, x + w - 1, y + h - 1)
        if any(overlaps(block, a, 1) for a in avoid):
            continue
        set_bits(grid, block, bits)
        placed += 1


def build(layout):
    width = layout.get("width", 255)
    height = layout.get("height", 255)
    grid = bytearray([layout.get("fill", 0)]) * (SIDE * SIDE)
    border = layout.get("border", 0)
    if border:
        for piece in ring((0, 0, width - 1, height - 1), border, {}):
            set_bits(grid, piece, WALL)
    for feature in layout.get("features", []):
        kind = feature["kind"]
        if kind == "safe":
            set_bits(grid, feature["rect"], SAFE)
        elif kind == "wall":
            set_bits(grid, feature["rect"], WALL)
        elif kind == "void":
            set_bits(grid, feature["rect"], VOID)
        elif kind == "clear":
            clear_bits(grid, feature["rect"], WALL | VOID)
        elif kind == "ring":
            for piece in ring(feature["rect"], feature.get("thickness", 1), feature.get("gaps", {})):
                set_bits(grid, piece, WALL)
        elif kind == "scatter":
            scatter(grid, feature)
        else:
            raise ValueError("unknown feature kind %r" % kind)
    return bytes([0, width, height]) + bytes(grid)


MAP_SECTIONS = ("DefaultMaps", "CrywolfEventAttr", "KanturuEventAttr")


def map_entries(map_list_path):
    """(section, map number, terrain file name) of every entry of the map list, in file order."""
    root = ET.parse(map_list_path).getroot()
    entries = []
    for section in MAP_SECTIONS:
        node = root.find(section)
        if node is None:
            continue
        for entry in node.findall("Map"):
            entries.append((section, int(entry.get("Number", "-1")), entry.get("File", DEFAULT_FILE)))
    return entries


def terrain_files(map_list_path):
    """Every terrain file name the map list refers to, in file order."""
    names = []
    for _, _, name in map_entries(map_list_path):
        if name not in names:
            names.append(name)
    return names


def walkable(data, rect=(0, 0, SIDE - 1, SIDE - 1)):
    """A cell of the rectangle (inside the file's width and height) that is neither wall nor void."""
    width, height = data[1], data[2]
    return any(x < width and y < height and not data[3 + y * SIDE + x] & (WALL | VOID) for x, y in cells_of(rect))


def maps_in_use(gates_path, spawns_path, listed):
    """{map number: why} of every map a player is sent to or meets monsters on."""
    used = {int(number): why for number, why in listed.items()}
    for gate in ET.parse(gates_path).getroot().iter("Gate"):
        used.setdefault(int(gate.get("MapNumber")), "gate %s" % gate.get("Index"))
    for spawn_map in ET.parse(spawns_path).getroot().iter("Map"):
        used.setdefault(int(spawn_map.get("Number")), "monster spawns")
    return used


def walk_faults(entries, built, used, gates_path):
    """Lines naming every map in use without open ground and every gate whose area is closed."""
    faults = []
    files = {}
    for section, number, name in entries:
        files.setdefault(number, []).append(name)
        if number in used and not walkable(built[name]):
            faults.append("map %d (%s) has no walkable cell in %s (%s)" % (number, used[number], name, section))
    # An event's terrain may open a gate's area (the Kanturu tower's arrival lies in rock until the tower opens).
    for gate in ET.parse(gates_path).getroot().iter("Gate"):
        number = int(gate.get("MapNumber"))
        rect = tuple(int(gate.get(k)) for k in ("StartX", "StartY", "EndX", "EndY"))
        if number in files and not any(walkable(built[name], rect) for name in files[number]):
            faults.append("gate %s: no walkable cell in its area %s of map %d (%s)" %
                          (gate.get("Index"), list(rect), number, ", ".join(files[number])))
    return faults


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--description", default=DEFAULT_DESCRIPTION)
    parser.add_argument("--map-list", default=DEFAULT_MAP_LIST)
    parser.add_argument("--gates", default=DEFAULT_GATES)
    parser.add_argument("--spawns", default=DEFAULT_SPAWNS)
    parser.add_argument("--out", default=DEFAULT_OUT)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args(argv)

    with open(args.description, encoding="utf-8") as f:
        description = json.load(f)
    terrains = description["terrains"]
    entries = map_entries(args.map_list)
    names = terrain_files(args.map_list)
    missing = [name for name in names if name not in terrains]
    if missing:
        print("no description for: %s" % ", ".join(missing), file=sys.stderr)
        return 2

    differences = 0
    if not args.check:
        os.makedirs(args.out, exist_ok=True)
    built = {name: build(terrains[name]) for name in names}
    for name in names:
        data = built[name]
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("differs: %s" % path, file=sys.stderr)
                differences += 1
        else:
            with open(path, "wb") as f:
                f.write(data)
    used = maps_in_use(args.gates, args.spawns, description.get("in_use", {}).get("maps", {}))
    faults = walk_faults(entries, built, used, args.gates)
    for line in faults:
        print(line, file=sys.stderr)
    return 1 if differences or faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
