"""Errtels in a pentagram: a player sets an errtel into the open socket of his pentagram, opens a second socket
with its key, takes the errtel out again (kept: the pentagram asks less than level 300), refines dust into a new
errtel and raises its first option to level 1, then sets an errtel of the fifth socket whose fourth rank grants
a pentagram skill and puts the pentagram on. Every answer is checked byte for byte; the errtel record is stored
in the database and comes back with the character, and with it the skill. The errtel crafter of the start town
opens the pentagram mix. Kestrin on a database of its own and
Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh."""
import time

import pytest

from support import enter_again, enter_world, needs_postgres, psql, start_world, walk_to
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35
PLAYER = ("test1", "Aldric")
MONEY = 10_000_000
PENTAGRAM, FIRE_ERRTEL, VOID_ERRTEL = 12 * 512 + 200, 12 * 512 + 221, 12 * 512 + 261
DUST, SLOT_KEY = 12 * 512 + 146, 14 * 512 + 313
PENTAGRAM_AT, FIRE_AT, VOID_AT, KEY_AT, DUST_AT, SOURCE_AT = 12, 14, 15, 16, 22, 23
REFINE_CHARGE, UPGRADE_CHARGE = 10_000, 20_000  # PentagramMixNeedSource.xml, no castle tax
SKILL = 720  # granted by rank 4, option 1 of the fifth socket's errtel


def stored(code, durability=1, serial=0, bonus=0, sockets=(255, 255, 255, 255, 255)):
    """A stored item with its socket bonus (byte 10) and five socket bytes (11-15)."""
    record = ks.stored_item(code, durability=durability, serial=serial)
    return record[:10] + bytes([bonus]) + bytes(sockets) + record[16:]


def record(jewel, main, code, level, ranks):
    """An errtel record of the inventory table: 17 bytes."""
    return bytes([0, jewel, main, code // 512]) + (code % 512).to_bytes(2, "little") + bytes([level]) + bytes(ranks)


def errtel_list(records=(), place=0):
    body = b"".join(records)
    size = 8 + len(body)
    return bytes([0xC2, size >> 8, size & 0xFF, 0xEE, 0x01, 1 if records else 0, len(records), place]) + body


def money_frame(money: int) -> bytes:
    return bytes([0xC3, 0x12, 0x22, 0xFE, 0, 0]) + money.to_bytes(4, "big") + bytes(8)


def with_socket(item: bytes, socket: int, value: int) -> bytes:
    """The 12-byte client form with one socket byte changed (sockets at 7-11)."""
    return item[:7 + socket] + bytes([value]) + item[8 + socket:]


FIRE_RANKS = [1, 0, 15, 15, 15, 15, 15, 15, 15, 15]
VOID_RANKS = [1, 0, 1, 0, 1, 0, 1, 0, 15, 15]


@pytest.fixture
def world(tmp_path, database, programs):
    items = {
        PENTAGRAM_AT: stored(PENTAGRAM, durability=5, serial=0x5700, bonus=0x01, sockets=(254, 255, 255, 255, 254)),
        FIRE_AT: stored(FIRE_ERRTEL, serial=0x5701, bonus=0x11, sockets=(0x01, 255, 255, 255, 255)),
        VOID_AT: stored(VOID_ERRTEL, serial=0x5702, bonus=0x44, sockets=(0x01, 0x01, 0x01, 0x01, 255)),
        KEY_AT: stored(SLOT_KEY, serial=0x5703),
        DUST_AT: stored(DUST, durability=5, serial=0x5704),
        SOURCE_AT: stored(DUST, durability=1, serial=0x5705),
    }
    blob = ks.inventory(items).hex()
    psql(database, f"UPDATE vyronline.Character SET Money = {MONEY}, cLevel = 150, "
                   f"Inventory = decode('{blob}', 'hex') WHERE Name = '{PLAYER[1]}'")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def step(player, frame):
    time.sleep(GATE)
    player.send(frame)


def frame_of(player, name, timeout=10.0, where=None):
    return player.expect(name, where=where, timeout=timeout)["frame"]


def test_errtels_go_in_and_out_refine_upgrade_and_come_back(world):
    try:
        play(world)
    except AssertionError:
        time.sleep(1.5)
        print("\n".join(line for line in world["valdor"].output().splitlines() if "EXP]" not in line)[-8000:])
        raise


def play(world):
    player, _ = enter_world(world, *PLAYER, 0)
    with player:
        bag = {e["position"]: bytes.fromhex(e["item"]) for e in player.expect("inventory", timeout=10.0)["items"]}
        # The two empty tables of the log-in.
        assert frame_of(player, "errtel_list", where=lambda m: m["place"] == 0) == errtel_list()
        assert frame_of(player, "errtel_list", where=lambda m: m["place"] == 1) == errtel_list(place=1)

        # The fire errtel goes into socket 1 as record 0 and leaves the bag.
        step(player, msg.errtel_put_in(PENTAGRAM_AT, FIRE_AT))
        assert frame_of(player, "item_deleted") == bytes([0xC1, 0x05, 0x28, FIRE_AT, 0])
        fire = record(0, 0x11, FIRE_ERRTEL, 0, FIRE_RANKS)
        assert frame_of(player, "errtel_in") == bytes([0xC1, 0x16, 0xEC, 0x00, 1]) + fire
        pentagram = with_socket(bag[PENTAGRAM_AT], 0, 0)
        assert frame_of(player, "inventory_item") == bytes([0xC1, 0x11, 0xF3, 0x14, PENTAGRAM_AT]) + pentagram
        assert frame_of(player, "errtel_done") == bytes([0xC1, 0x05, 0xEC, 0x04, 1])

        # The key opens socket 2 and is spent.
        step(player, msg.pentagram_slot_open(PENTAGRAM_AT, KEY_AT))
        assert frame_of(player, "item_deleted") == bytes([0xC1, 0x05, 0x28, KEY_AT, 1])
        pentagram = with_socket(pentagram, 1, 254)
        assert frame_of(player, "inventory_item") == bytes([0xC1, 0x11, 0xF3, 0x14, PENTAGRAM_AT]) + pentagram
        assert frame_of(player, "pentagram_slot_open") == bytes([0xC1, 0x05, 0xEC, 0x05, 1])

        # Out again: the errtel comes back into the bag as it went in.
        step(player, msg.errtel_take_out(PENTAGRAM_AT, 0))
        pentagram = with_socket(pentagram, 0, 254)
        assert frame_of(player, "inventory_item") == bytes([0xC1, 0x11, 0xF3, 0x14, PENTAGRAM_AT]) + pentagram
        assert frame_of(player, "errtel_out") == bytes([0xC1, 0x07, 0xEC, 0x01, 1, 0, 0])
        back = player.expect("inventory_item", where=lambda m: m["position"] != PENTAGRAM_AT, timeout=10.0)
        assert back["frame"][5:] == bag[FIRE_AT], back["frame"].hex()
        assert frame_of(player, "errtel_done") == bytes([0xC1, 0x05, 0xEC, 0x04, 1])

        # The dust becomes an errtel of embers of rank 1.
        step(player, msg.pentagram_refine(1, SOURCE_AT))
        assert frame_of(player, "money") == money_frame(MONEY - REFINE_CHARGE)
        assert frame_of(player, "item_deleted") == bytes([0xC1, 0x05, 0x28, SOURCE_AT, 1])
        made = player.expect("inventory_item", timeout=10.0)
        at = made["position"]
        assert frame_of(player, "pentagram_refine") == bytes([0xC1, 0x07, 0xEC, 0x02, 1, 0, at])

        # Its first option goes to level 1 for one dust.
        step(player, msg.errtel_upgrade(0, at, target=1, rank=1, groups=((DUST_AT,), (), (), ())))
        assert frame_of(player, "money") == money_frame(MONEY - REFINE_CHARGE - UPGRADE_CHARGE)
        assert player.expect("inventory_item", where=lambda m: m["position"] == DUST_AT, timeout=10.0)
        raised = player.expect("inventory_item", where=lambda m: m["position"] == at, timeout=10.0)
        assert bytes.fromhex(raised["item"])[7] == 0x11, raised["item"]
        assert frame_of(player, "errtel_upgrade") == bytes([0xC1, 0x07, 0xEC, 0x03, 1, 1, at])

        # The void errtel goes into socket 5; worn, the pentagram grants its skill.
        step(player, msg.errtel_put_in(PENTAGRAM_AT, VOID_AT))
        void = record(0, 0x44, VOID_ERRTEL, 0, VOID_RANKS)
        assert frame_of(player, "errtel_in") == bytes([0xC1, 0x16, 0xEC, 0x00, 1]) + void
        pentagram = with_socket(pentagram, 4, 0)
        assert frame_of(player, "inventory_item") == bytes([0xC1, 0x11, 0xF3, 0x14, PENTAGRAM_AT]) + pentagram
        time.sleep(GATE)
        moved = player.move_item(PENTAGRAM_AT, pentagram, 236, timeout=10.0)
        assert moved["frame"] == bytes([0xC3, 0x11, 0x24, msg.PLACE_INVENTORY, 236]) + pentagram, moved
        added = player.expect("skills", where=lambda m: m["kind"] == "added", timeout=10.0)
        assert [s["number"] for s in added["skills"]] == [SKILL], added

        time.sleep(GATE)
        player.logout(0)
        player.wait_closed(timeout=10.0)

    stored_row = None
    deadline = time.time() + 30
    while time.time() < deadline:
        stored_row = psql(world["db"], "SELECT JewelPos, JewelIndex, ItemType, ItemIndex, MainAttribute, Rank4, "
                                       "Rank4Level FROM vyronline.T_PentagramInfo "
                                       f"WHERE Name = '{PLAYER[1]}' ORDER BY JewelIndex")
        if stored_row.strip():
            break
        time.sleep(0.2)
    assert stored_row.split() == ["0|0|12|261|68|1|0"], stored_row

    # Back in the world: the record is listed again, and the worn pentagram gives the skill back.
    again, _ = enter_again(world, *PLAYER)
    with again:
        skills = []
        listed = None
        deadline = time.time() + 15
        while listed is None and time.time() < deadline:
            m = again.expect("errtel_list", "skills", timeout=15.0)
            if m["name"] == "skills":
                skills += [s["number"] for s in m["skills"]]
            elif m["place"] == 0:
                listed = m
        assert listed is not None
        assert listed["frame"] == errtel_list([void]), listed["frame"].hex()
        if SKILL not in skills:
            skills += [s["number"] for s in again.expect("skills", where=lambda m: m["kind"] == "added",
                                                          timeout=10.0)["skills"]]
        assert SKILL in skills, skills
        again.logout(0)
        again.wait_closed(timeout=10.0)


CRAFTER, CRAFTER_CELL = 582, (154, 122)  # MonsterSpawn.xml: the errtel crafter in the start town


def test_the_errtel_crafter_opens_the_pentagram_mix(world):
    town = world
    player, _ = enter_world(town, *PLAYER, 0)
    with player:
        crafter = walk_to(player, town["terrain"], CRAFTER_CELL, CRAFTER)
        step(player, msg.npc_talk(crafter["index"]))
        window = player.expect("talk_window", timeout=10.0)
        assert window["frame"] == bytes([0xC3, 0x0B, 0x30, 0x29]) + bytes(7), window["frame"].hex()
        assert town["valdor"].wait_for(f"[PentagramMix] [{PLAYER[0]}][{PLAYER[1]}] Pentagram Mix Start"), \
            town["valdor"].output()
        # The box closes as the chaos machine's does.
        step(player, msg.chaos_box_close())
        assert player.expect("chaos_box_closed", timeout=10.0)["frame"] == bytes([0xC1, 0x03, 0x87])
