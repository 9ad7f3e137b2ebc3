"""What a killed monster leaves behind, seen through its killer's client: a hound of the fields east of the start
town, struck until it dies, leaves its zen on its cell, and the killer's viewport shows the pile with the amount
the world server logged. Kestrin on a database of its own and Valdor on a copy of the sample data whose rates
file gives every death the zen band, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST,
PGPORT, PGUSER)."""
import math
import re
import time

import pytest

from support import enter_world, needs_postgres, start_world, valdor_folder
from tests.client.frames import NoFrame

HOUND = 2                 # MonsterList.xml: the hounds roam the fields east of the town's gate
EAST_FIELDS = (176, 126)  # just outside the gate, in sight of the hounds' rectangle (178-194, 118-134)
HOP = 12                  # a position set moves the character at most 14 cells
BLOCKED = 0x04 | 0x08
ZEN_LINE = re.compile(r"Monster Item Drop \[Zen\] UserAcc:\[test1\],UserName:\[Aldric\],UserLevel:\[\d+\],map:\[0\],"
                      r"monster:\[2\],money:\[(\d+)\]")


def zen_for_every_death(work):
    """The copied rates file: the zen band from 0 to the top of the roll, no apple (the game data is Valdor's
    sibling folder Data)."""
    rates = work.parent / "Data" / "Items" / "Drops" / "ItemDropRateMainControl.dat"
    rates.write_text("[ItemDropControl]\nZenDropRate = 10000\nNoItemRate = 9999\nAppleDropRate = 0\n")


DROP_FILES = ["\\Items\\Drops\\AllMonsterBag.xml", "\\Items\\Drops\\EventItemMonsterBag.xml",
              "\\Items\\Drops\\SetItemMonsterBag.xml", "\\Items\\Drops\\EachMonsterMapDrop.xml",
              "EachMonsterBag0.xml", "EachMonsterBag1.xml", "EachMonsterBag2.xml"]


def valdor_alone_seeded(tmp_path, programs):
    """Valdor alone (its service ports pointing nowhere) on the sample data with a fixed RandomSeed, started at its
    console; (working folder, program)."""
    workdir, _ = valdor_folder(tmp_path)
    ini = workdir / "Valdor.ini"
    assert ";RandomSeed =\n" in ini.read_text()
    ini.write_text(ini.read_text().replace(";RandomSeed =\n", "RandomSeed = 4357\n"))
    return workdir, programs("Valdor", workdir, headless=False)


def test_the_drop_files_load_at_start_and_again_from_the_console(tmp_path, programs):
    _, valdor = valdor_alone_seeded(tmp_path, programs)
    valdor.expect("[ValdorInfo] RandomSeed 4357: the shared random sequence repeats after every start")
    for name in DROP_FILES:
        valdor.expect(f"{name} file load!")
    valdor.expect("the links are tried again")
    assert valdor.count("[error]") == 1, "only the login link's box is an error at start"
    valdor.command("reload_all_monster_bag")
    valdor.expect("AllMonsterBag.xml file load!", times=2)
    valdor.command("reload_map_drop_bags")
    valdor.expect("EachMonsterBag2.xml file load!", times=2)


@pytest.fixture
def world(tmp_path, database, programs):
    world = start_world(tmp_path, database, programs, before_start=zen_for_every_death)
    world["terrain"] = (tmp_path / "Data" / "Maps" / "MapTerrains" / "Town.att").read_bytes()  # map 0
    return world


def cell(terrain, x, y):
    """The attribute byte of a cell of a terrain file (3-byte head, 256 x 256); outside the grid reads wall."""
    return terrain[3 + y * 256 + x] if 0 <= x < 256 and 0 <= y < 256 else 0x04


def hop_to(player, terrain, target):
    """Along the row, then the column, in hops the position set takes; each answered with the new cell."""
    x, y = player.x, player.y
    for axis in (0, 1):
        while (x, y)[axis] != target[axis]:
            step = max(-HOP, min(HOP, target[axis] - (x, y)[axis]))
            nx, ny = (x + step, y) if axis == 0 else (x, y + step)
            assert not cell(terrain, nx, ny) & BLOCKED, f"({nx}, {ny}) is not open"
            time.sleep(0.35)  # the server takes one position set in 300 ms
            player.set_position(nx, ny)
            answer = player.expect("position", where=lambda m: m["index"] == player.index, timeout=10.0)
            assert (answer["x"], answer["y"]) == (nx, ny), answer
            x, y = nx, ny


def open_beside(terrain, target, towards):
    """An open cell next to target, on the side of towards when that side is open."""
    around = sorted(((dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if (dx, dy) != (0, 0)),
                    key=lambda d: math.dist((target[0] + d[0], target[1] + d[1]), towards))
    for dx, dy in around:
        if not cell(terrain, target[0] + dx, target[1] + dy) & BLOCKED:
            return target[0] + dx, target[1] + dy
    raise AssertionError(f"no open cell next to {target}")


def a_hound(player, timeout=15.0):
    """The create record of a hound the viewport has sent; None when no hound comes into sight."""
    def hound(m):
        return next((r for r in m["records"] if r["class"] == HOUND), None)
    for m in player.backlog:
        if m["name"] == "monsters" and hound(m):
            return hound(m)
    try:
        return hound(player.expect("monsters", where=hound, timeout=timeout))
    except NoFrame:
        return None


def strike_a_hound_until(player, terrain, collect, wanted, timeout=90.0):
    """Walks to the hounds east of the town and strikes one, each strike answered with its damage, until collect
    (the messages so far) finds the wanted number of records or the time is up; the records found. Skips when no
    hound comes into sight or no strike is answered (monsters or attacks not built)."""
    hop_to(player, terrain, EAST_FIELDS)
    hound = a_hound(player)
    if hound is None:
        pytest.skip("no hound comes into sight east of the town: the monsters are not placed in this tree")
    index = hound["index"]
    hop_to(player, terrain, open_beside(terrain, (hound["x"], hound["y"]), (player.x, player.y)))
    found, struck = [], False
    deadline = time.monotonic() + timeout
    while len(found) < wanted and time.monotonic() < deadline:
        player.attack(index)
        try:
            m = player.expect("damage", "map_items", where=lambda m: m["name"] == "map_items" or
                              m["target"] == index, timeout=3.0)
        except NoFrame:
            if not struck:
                pytest.skip("no attack is answered with its damage: nothing can kill the hound in this tree")
            m = None  # the hound is dead: the strikes go unanswered while what it left is on its way
        struck = True
        found = collect(([m] if m else []) + player.backlog)
        time.sleep(0.6)
    return found


def zen_piles(messages):
    return [r for m in messages if m["name"] == "map_items" for r in m["records"] if r["zen"] is not None]


@needs_postgres
def test_a_killed_hound_leaves_its_zen_where_the_killer_sees_it(world):
    terrain, valdor = world["terrain"], world["valdor"]
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        piles = strike_a_hound_until(player, terrain, zen_piles, 1)
        assert piles, "the hound left no zen in its killer's viewport\n" + valdor.output()

        pile = piles[0]
        assert pile["new"], pile
        assert math.dist((pile["x"], pile["y"]), (player.x, player.y)) <= 3, (pile, player.x, player.y)
        # The map's zen table gives twice 20-60 (or that times the hound's level); no bonus raises it.
        assert 40 <= pile["zen"] <= 240 and pile["zen"] % 2 == 0, pile
        amount = pile["zen"]
        assert pile["item"][:14] == f"0f{amount >> 16:02x}{(amount >> 8) & 0xFF:02x}00{amount & 0xFF:02x}e000", pile
        assert valdor.wait_for(f"money:[{amount}]"), valdor.output()
        logged = [int(m.group(1)) for m in map(ZEN_LINE.search, valdor.text().splitlines()) if m]
        assert amount in logged, logged
