"""What a killed monster leaves behind, seen through its killer's client: a hound of the fields east of the start
town, struck until it dies, leaves its zen on its cell, and the killer's viewport shows the pile with the amount
the world server logged. Kestrin on a database of its own and Valdor on a copy of the sample data whose rates
file gives every death the zen band, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST,
PGPORT, PGUSER)."""
import re
import time

import pytest

from support import (cells_told, enter_world, find_hounds, hop_to, needs_postgres, on_last_walk, open_neighbour,
                     start_world, valdor_folder, zen_for_every_death)
from tests.client.frames import NoFrame

ZEN_LINE = re.compile(r"Monster Item Drop \[Zen\] UserAcc:\[test1\],UserName:\[Aldric\],UserLevel:\[\d+\],map:\[0\],"
                      r"monster:\[2\],money:\[(\d+)\]")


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
    return start_world(tmp_path, database, programs, before_start=zen_for_every_death)


def strike_a_hound_until(player, terrain, collect, wanted, timeout=90.0):
    """Walks to the hounds east of the town and strikes one, each strike answered with its damage (the killing one
    with the death message), until collect (the messages so far) finds the wanted number of records or the time is
    up; (the records found, the cells the client was told the hound stood on or walked to until it died: a hound
    that comes back in its slot later must not add its new cell)."""
    hound = find_hounds(player, terrain)[0]
    index = hound["index"]
    hop_to(player, terrain, open_neighbour(terrain, (hound["x"], hound["y"]), (player.x, player.y)))
    found, struck, told = [], False, None
    deadline = time.monotonic() + timeout
    while len(found) < wanted and time.monotonic() < deadline:
        player.attack(index)
        try:
            m = player.expect("damage", "death", "map_items", where=lambda m: m["name"] == "map_items" or
                              m.get("target", m.get("index")) == index, timeout=3.0)
        except NoFrame:
            assert struck, "the first strike on the hound went unanswered"
            m = None  # the hound is dead: the strikes go unanswered while what it left is on its way
        struck = True
        if m is not None and m["name"] == "death" and told is None:
            told = cells_told(player, index)
        found = collect(([m] if m else []) + list(player.backlog))
        time.sleep(0.6)
    return found, told if told is not None else cells_told(player, index)


def zen_piles(messages):
    return [r for m in messages if m["name"] == "map_items" for r in m["records"] if r["zen"] is not None]


@needs_postgres
def test_a_killed_hound_leaves_its_zen_where_the_killer_sees_it(world):
    terrain, valdor = world["terrain"], world["valdor"]
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        piles, told = strike_a_hound_until(player, terrain, zen_piles, 1)
        assert piles, "the hound left no zen in its killer's viewport\n" + valdor.output()

        pile = piles[0]
        assert pile["new"], pile
        # The zen lies on the hound's cell: it may roam while struck, and a strike is not range-checked.
        assert told and on_last_walk((pile["x"], pile["y"]), told), (pile, told)
        # The map's zen table gives twice 20-60 (or that times the hound's level); no bonus raises it.
        assert 40 <= pile["zen"] <= 240 and pile["zen"] % 2 == 0, pile
        amount = pile["zen"]
        assert pile["item"][:14] == f"0f{amount >> 16:02x}{(amount >> 8) & 0xFF:02x}00{amount & 0xFF:02x}e000", pile
        assert valdor.wait_for(f"money:[{amount}]"), valdor.output()
        logged = [int(m.group(1)) for m in map(ZEN_LINE.search, valdor.text().splitlines()) if m]
        assert amount in logged, logged
