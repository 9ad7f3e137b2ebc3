"""Reward bags seen from outside: the bag files load at start and again from the console, a bag file that breaks is
reported at its reload, and a hound that carries a monster bag, struck to death, leaves the bag's items where its
killer sees them. Kestrin on a database of its own and Valdor on a copy of the sample data, on free loopback ports.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER) for the world."""
import time

import pytest

from support import enter_world, needs_postgres, start_world
from test_drops import strike_a_hound_until, valdor_alone_seeded

HOUND = 2
BAG_ITEMS = 3
# The potion the hound's bag gives, in the 12-byte item form: index 1 | level 0, no options | 3 in the stack | code
# bit 8 and excellent 0 | set 0 | category 14 | 0 | no sockets.
POTION_FORM = "0100030000e000ffffffffff"
HOUND_BAG = """<MonsterBag><Settings><name>Hound</name><zen min="0" max="0" /></Settings>
<Drop Rate="10000"><Item Cat="14" Index="1" MinLvl="0" MaxLvl="0" Durability="3" /></Drop></MonsterBag>"""


# Items other than zen reach the ground once the storage service has given them their serials.
def bag_files(work):
    return work.parent / "Data" / "ItemBagManager"


def test_the_bag_files_load_at_start_and_again_from_the_console(tmp_path, programs):
    workdir, valdor = valdor_alone_seeded(tmp_path, programs)
    valdor.expect("[ItemMonsterSpawner] loaded 1 node(s)")
    valdor.expect("[CustomQuest Reward] ItemBag Load successfull")
    valdor.expect("the links are tried again")
    assert valdor.count("[error]") == 1, "only the login link's box is an error at start"

    valdor.command("reload_item_monster_spawner")
    valdor.expect("[ItemMonsterSpawner] loaded 1 node(s)", times=2)
    valdor.command("reload_custom_quest")
    valdor.expect("[CustomQuest Reward] ItemBag Load successfull", times=2)
    for word in ("reload_item_bags", "reload_item_bag_renewall", "reload_drop_by_condition"):
        valdor.command(word)
    valdor.command("reload_item_monster_spawner")
    valdor.expect("[ItemMonsterSpawner] loaded 1 node(s)", times=3)
    assert valdor.count("[error]") == 1, valdor.output()

    # A bag file that breaks is named at the next reload; the other bags stay.
    broken = bag_files(workdir) / "MonsterBags" / "Kundun.xml"
    broken.write_text("<MonsterBag><Settings><zen min=\"9\" max=\"1\" /></Settings></MonsterBag>")
    valdor.command("reload_item_bags")
    valdor.expect("[MonsterItemBag] ..\\Data\\ItemBagManager\\MonsterBags\\Kundun.xml")
    assert valdor.count("[Error] MinMoney > MaxMoney") == 1, valdor.output()
    assert valdor.running()


def hound_bag(work):
    """The copied monster bag index gives the hounds a bag of three potion stacks, nothing else."""
    bags = bag_files(work)
    (bags / "MonsterBags" / "Hound.xml").write_text(HOUND_BAG)
    (bags / "MonsterItemBag.xml").write_text(
        f'<MonsterItemBag><Monster><MonsterBag MonsterID="{HOUND}" DropItemCount="{BAG_ITEMS}" SetItemDropRate="0">'
        "MonsterBags\\Hound.xml</MonsterBag></Monster></MonsterItemBag>")


@pytest.fixture
def world(tmp_path, database, programs):
    world = start_world(tmp_path, database, programs, before_start=hound_bag)
    world["terrain"] = (tmp_path / "Data" / "Maps" / "MapTerrains" / "Town.att").read_bytes()  # map 0
    return world


def potions(messages):
    """The map-item records of items of index 1 in category 14 (the potion) among the messages, one a slot."""
    records = {}
    for m in messages:
        for r in m["records"] if m["name"] == "map_items" else []:
            if r["item"][:2] == "01" and r["item"][10:12] == "e0":
                records.setdefault(r["slot"], r)
    return list(records.values())


@needs_postgres
def test_a_hound_with_a_bag_leaves_the_bags_items_where_its_killer_sees_them(world):
    terrain, valdor = world["terrain"], world["valdor"]
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        # Struck until it dies: its bag rolls its three stacks, and no zen besides.
        strike_a_hound_until(player, terrain, lambda messages: [m for m in messages if m["name"] == "death"],
                                       1)
        assert valdor.wait_for("[MonsterItemBag] Item:(Small Healing Draught)7169 Level:0 Durability:3",
                               times=BAG_ITEMS), valdor.output()
        assert valdor.count("money:[") == 0, "the bag is the hound's whole drop"

        # The stacks may come in one viewport message or several: keep every one taken off the link.
        seen = list(player.backlog)
        found = potions(seen)
        deadline = time.monotonic() + 15.0
        while len(found) < BAG_ITEMS and time.monotonic() < deadline:
            seen.append(player.expect("map_items", timeout=max(deadline - time.monotonic(), 0.1)))
            found = potions(seen + list(player.backlog))
        assert len(found) >= BAG_ITEMS, "the hound's bag left no items in its killer's viewport\n" + valdor.output()
        for record in found[:BAG_ITEMS]:
            assert record["item"] == POTION_FORM, record
            assert record["new"], record
            # The bag scatters its items up to 3 cells around its killer (he stands on the hound's map), not around
            # the hound, which may have roamed further off while struck.
            assert abs(record["x"] - player.x) <= 3 and abs(record["y"] - player.y) <= 3, (record, player.x, player.y)
