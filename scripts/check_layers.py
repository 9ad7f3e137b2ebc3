#!/usr/bin/env python3
"""Checks the layering of the world server's include lines, and of its bodies in a build.

Every file of world/ belongs to the layer that its first folder under world/ names (world/wire/client/x.h
lies in wire); a file may include its own layer and the layers below it. The include lines that point
upwards are recorded in scripts/layers_upward.txt; the check fails on an upward line that is not recorded
(a new one) and on a recorded line that is gone (so the list only shrinks: rewrite it with --update). It
also prints the size of the largest include circle, a header and its source file counted as one node, and
how many circles cross folders (each subfolder a folder of its own).

With --bodies BUILD it reads instead the world library's object files of that build (nm): a symbol that an
object file uses and does not define itself counts against the layering when every object file that defines
it lies in a higher layer. The moment lists and the world state, which app fills by design, are not counted
(their uses are printed apart). It fails on any such use.

    scripts/check_layers.py                  check (exit 1 on a new or a stale line)
    scripts/check_layers.py --update         rewrite the recorded list from the tree
    scripts/check_layers.py --list           print every upward line with both layers
    scripts/check_layers.py --bodies BUILD   check the bodies (exit 1 on a use from below); --list prints them
"""
import argparse
import os
import re
import subprocess
import sys
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECORD = os.path.join(ROOT, "scripts", "layers_upward.txt")

# Layers from the bottom up. Features are ordered among themselves: a feature may include the ones before it.
LAYERS = [
    "base", "data", "wire", "objects",
    "items", "social", "skills", "drops", "crafting", "combat", "monsters", "economy", "quests",
    "events", "handlers", "app",
]
RANK = {name: i for i, name in enumerate(LAYERS)}

# The layer of a file is its folder: the first folder under world/ (only world/ files are read, and only their
# includes of world/ files).

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    parts = path.split("/")
    if parts[0] == "world":
        return parts[1] if len(parts) > 2 and parts[1] in RANK else None
    return None


def world_files():
    for folder, _, names in os.walk(os.path.join(ROOT, "world")):
        for name in names:
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(folder, name), ROOT).replace(os.sep, "/")


def include_lines(files):
    """(source, target) of every include of a world/ file, in file order."""
    lines = []
    for path in sorted(files):
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            for text in f:
                m = INCLUDE.match(text)
                if m and m.group(1).startswith("world/"):
                    lines.append((path, m.group(1)))
    return lines


def upward(lines):
    out = []
    for source, target in lines:
        a, b = layer_of(source), layer_of(target)
        if a is None or b is None:
            continue
        if RANK[b] > RANK[a]:
            out.append((source, target, a, b))
    return out


def largest_circle(lines):
    """Largest strongly connected set of the include graph, a header with its source file as one node."""
    node = lambda p: os.path.splitext(p)[0]
    graph = defaultdict(set)
    for source, target in lines:
        if node(source) != node(target):
            graph[node(source)].add(node(target))
    index, low, on_stack, stack, comps = {}, {}, set(), [], []
    counter = [0]

    def strong(v):
        # iterative Tarjan: the include graph is deep enough to exhaust Python's recursion
        work = [(v, iter(sorted(graph[v])))]
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        while work:
            u, children = work[-1]
            for w in children:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(graph[w]))))
                    break
                if w in on_stack:
                    low[u] = min(low[u], index[w])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[u])
                if low[u] == index[u]:
                    comp = []
                    while True:
                        w = stack.pop()
                        on_stack.discard(w)
                        comp.append(w)
                        if w == u:
                            break
                    comps.append(comp)

    for v in sorted(set(graph) | {t for ts in graph.values() for t in ts}):
        if v not in index:
            strong(v)
    comps.sort(key=len, reverse=True)
    return comps


# Defined in app by design: the moment lists with their listeners, and the world state.
REGISTRIES = {"world/app/moment_table.cpp", "world/app/world_state.cpp"}


def object_files(build):
    """(source path, object path) of every object file of the world library; an object file left behind by a
    source file that is gone (moved or removed since that build) is no part of the library any more."""
    top = os.path.join(build, "CMakeFiles", "world.dir")
    for where, _, names in os.walk(top):
        for name in names:
            if name.endswith(".cpp.o"):
                path = os.path.join(where, name)
                source = os.path.relpath(path, top)[: -len(".o")].replace(os.sep, "/")
                if os.path.exists(os.path.join(ROOT, source)):
                    yield source, path


def object_symbols(path):
    """(defined, used) mangled names of one object file. A weak reference without a value (w, v) is a use too."""
    out = subprocess.run(["nm", "-P", path], check=True, capture_output=True, text=True).stdout
    defined, used = set(), set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) < 2:
            continue
        if fields[1] == "U" or (fields[1] in ("w", "v") and len(fields) < 3):
            used.add(fields[0])
        elif fields[1] not in ("a", "N"):
            defined.add(fields[0])
    return defined, used


def upward_bodies(objs):
    """(user, symbol, definer) of every use of a body only a higher layer defines, and the registries' count."""
    definers, uses = defaultdict(list), {}
    with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        symbols = list(pool.map(lambda obj: object_symbols(obj[1]), objs))
    for (source, _), (defined, used) in zip(objs, symbols):
        uses[source] = used
        for name in defined:
            definers[name].append(source)
    found, registry = [], 0
    for source, used in sorted(uses.items()):
        mine = RANK[layer_of(source)]
        for name in sorted(used):
            where = definers.get(name)
            if not where or min(RANK[layer_of(d)] for d in where) <= mine:
                continue
            if any(d in REGISTRIES for d in where):
                registry += 1
            else:
                found.append((source, name, where[0]))
    return found, registry


def check_bodies(build, show):
    objs = sorted(object_files(build))
    unplaced = sorted(s for s, _ in objs if layer_of(s) is None)
    if not objs or unplaced:
        print(f"check_layers: no world object files under {build}" if not objs
              else "check_layers: no layer for " + ", ".join(unplaced), file=sys.stderr)
        return 1
    found, registry = upward_bodies(objs)
    print(f"check_layers: {len(objs)} world object files; {len(found)} use(s) of a body only a higher layer "
          f"defines, from {len({u for u, _, _ in found})} file(s); {registry} use(s) of the moment lists and "
          "world state aside")
    if found and show:
        names = subprocess.run(["c++filt"], input="\n".join(n for _, n, _ in found), check=True,
                               capture_output=True, text=True).stdout.splitlines()
        for (user, _, definer), name in zip(found, names):
            print(f"{user} -> {name} [{definer}]")
    return 1 if found else 0


def folder(node):
    return node.rsplit("/", 1)[0]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--update", action="store_true", help="rewrite the recorded list from the tree")
    ap.add_argument("--list", action="store_true", help="print every upward include (or body use) with its layers")
    ap.add_argument("--bodies", metavar="BUILD", help="check the bodies in the object files of this build folder")
    args = ap.parse_args()
    if args.bodies:
        return check_bodies(args.bodies, args.list)

    files = list(world_files())
    unplaced = sorted(p for p in files if layer_of(p) is None)
    if unplaced:
        print("check_layers: no layer for " + ", ".join(unplaced), file=sys.stderr)
        return 1
    lines = include_lines(files)
    up = upward(lines)
    found = sorted({f"{s} -> {t}" for s, t, _, _ in up})

    if args.list:
        for s, t, a, b in up:
            print(f"{s} ({a}) -> {t} ({b})")

    comps = largest_circle(lines)
    big = comps[0] if len(comps) and len(comps[0]) > 1 else []
    big_files = sum(1 for p in files if os.path.splitext(p)[0] in set(big))
    crossing = [c for c in comps if len({folder(n) for n in c}) > 1]
    print(f"check_layers: {len(lines)} include lines of world/, {len(up)} pointing upwards; "
          f"largest include circle {big_files} files; "
          f"{len(crossing)} circle(s) across folders")

    if args.update:
        with open(RECORD, "w", encoding="utf-8") as f:
            f.write("# Include lines of world/ that point upwards (scripts/check_layers.py). This list only shrinks.\n")
            for line in found:
                f.write(line + "\n")
        print(f"check_layers: recorded {len(found)} upward include lines in {os.path.relpath(RECORD, ROOT)}")
        return 0

    recorded = set()
    if os.path.exists(RECORD):
        with open(RECORD, encoding="utf-8") as f:
            recorded = {l.strip() for l in f if l.strip() and not l.startswith("#")}
    new = [l for l in found if l not in recorded]
    stale = sorted(recorded - set(found))
    for l in new:
        print(f"check_layers: new upward include: {l}", file=sys.stderr)
    if stale:
        print(f"check_layers: {len(stale)} recorded upward include(s) are gone: "
              "run scripts/check_layers.py --update to shrink the list", file=sys.stderr)
    return 1 if new or stale else 0


if __name__ == "__main__":
    sys.exit(main())
