"""An evolving monster through a client. Aldric carries the evolver's scroll in his event inventory, which comes to
him with his world entry; standing among the hounds east of the start town he drops it, and the scroll summons
his evolving monster. Struck until it dies, it reaches level 2 of its table, whose awakening always succeeds, and
the monster of the next stage takes its place. Each answer on its bytes. Kestrin on a database of its own and
Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST,
PGPORT, PGUSER)."""
import time

import pytest

from support import enter_world, needs_postgres, psql, start_world
from test_offline_levelling import HOUNDS, open_cell_near
from tests.client import kestrin_peer as ks
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

PLAYER = ("test1", "Aldric")
SCROLL = 14 * 512 + 244  # data/Data/Items/ItemList.xml: Scroll of the Evolver, an event item
EVOLVER = 681            # data/Data/Monsters/MonsterList.xml
# The scroll in the 12-byte item form: index 244 | level 0 | durability 1 | 0 | set 0 | category 14 | 0 | no sockets.
SCROLL_FORM = bytes.fromhex("f400010000e000ffffffffff")
AWAKENED = "Awakening succeeded. After a moment, awakened monster appear."


@pytest.fixture
def world(tmp_path, database, programs):
    blob = b"".join(ks.stored_item(SCROLL, durability=1, serial=0x7810) if k == 0 else ks.EMPTY_ITEM
                    for k in range(32)).hex()
    psql(database, f"INSERT INTO vyronline.T_Event_Inventory (AccountID, Name, Inventory) "
                   f"VALUES ('{PLAYER[0]}', '{PLAYER[1]}', decode('{blob}', 'hex'))")
    world = start_world(tmp_path, database, programs)
    terrain = (tmp_path / "Data" / "Maps" / "MapTerrains" / "Town.att").read_bytes()
    x, y = open_cell_near(terrain, HOUNDS)
    psql(database, f"UPDATE vyronline.Character SET cLevel = 150, Strength = 600, Vitality = 600, MapNumber = 0, "
                   f"MapPosX = {x}, MapPosY = {y} WHERE Name = '{PLAYER[1]}'")
    return world


def evolver_shown(player, timeout=15.0):
    """The next create record of the evolving monster (a monster with an owner comes as a summon record); records
    already on the backlog count."""
    def evolver(m):
        return next((r for r in m["records"] if r["class"] == EVOLVER), None)

    m = player.expect("monsters", "summons", where=lambda m: evolver(m) is not None, timeout=timeout)
    return evolver(m)


def strike_until_dead(player, index, timeout=60.0):
    """Strikes the object until its death message comes."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        player.attack(index)
        try:
            m = player.expect("damage", "death", where=lambda m: m.get("target", m.get("index")) == index,
                              timeout=3.0)
        except NoFrame:
            continue
        if m["name"] == "death":
            return m
        time.sleep(0.6)
    raise AssertionError(f"object {index} did not die within {timeout} s")


def test_the_scroll_summons_an_evolving_monster_that_evolves_as_its_table_says(world):
    player, _ = enter_world(world, *PLAYER, 0)
    with player:
        listed = player.expect("event_inventory", timeout=15.0)
        assert listed["frame"] == bytes([0xC4, 0x00, 0x13, 0x4D, 0x02, 1, 0]) + SCROLL_FORM, listed["frame"].hex()

        player.send(msg.event_item_drop(player.x, player.y, 0))
        summoned = player.expect("evolving_summon", timeout=10.0)
        assert summoned["frame"] == bytes([0xC1, 0x0C, 0x3E, 0x03]) + bytes(8), summoned["frame"].hex()
        dropped = player.expect("event_drop", timeout=10.0)
        assert dropped["frame"] == bytes([0xC1, 0x06, 0x4D, 0x01, 1, 0]), dropped["frame"].hex()

        first = evolver_shown(player)
        # MonsterList.xml: level 10, life 400; level 1 of EvolutionMonster.xml keeps it.
        assert first["owner"] == PLAYER[1] and first["level"] == 10 and first["max_life"] == 400, first
        strike_until_dead(player, first["index"])
        level = player.expect("evolving_level", timeout=10.0)
        assert level["frame"] == bytes([0xC1, 0x06, 0x3E, 0x11, 2, 0]), level["frame"].hex()

        # The summoned stage is level 1; its kill reaches level 2, whose awakening succeeds at 10000 out of 10000:
        # the next stage's monster comes.
        awake = player.expect("notice", where=lambda m: m["text"] == AWAKENED, timeout=15.0)
        assert awake["frame"] == msg.notice_frame(AWAKENED, 1), awake["frame"].hex()
        player.backlog.clear()
        second = evolver_shown(player)
        # Level 2 of EvolutionMonster.xml: life 1.5 times the 400 of the class.
        assert second["owner"] == PLAYER[1] and second["max_life"] == 600, second
