"""A player drops an item from his bag, picks it up again (it comes back into his bag), equips it (the player
beside him sees the equipment change), moves it back into the bag and drops it; after leaving and coming back
his inventory is as he left it. The known duplication paths are tried on the way and each is refused without
a second copy: a move onto an occupied cell, moves into and out of a trade box while no trade runs, a move out
of a warehouse that is not open, and the drop of one of two items that carry the same serial. A ring that marks
the look leaves its finger, sold or moved into the bag: the player beside sees the look without it. Kestrin on a
database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL
server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import re
import time

import pytest

from support import SAMPLE_PASSWORD, join, needs_postgres, open_merchant_shop, psql, sees, start_world
from tests.client import kestrin_peer as ks
from tests.client import messages as msg
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

DROPPER = ("test1", "Aldric")  # a knight on map 0
WATCHER = ("test2", "Corvin")  # steps beside him
BLADE = 1                      # (0,1): one wide, three high; a weapon for the right hand
AXE = 512 + 1                  # (1,1): one wide, three high
SEED = 12 * 512 + 60           # (12,60): one cell
BLADE_AT, AXE_AT, SEEDS_AT = 12, 14, (16, 17)
TWIN_SERIAL = 0x5103
REQUEST_GAP = 0.35             # the server takes one request of a kind in 300 ms
TRADE, WAREHOUSE = msg.PLACE_TRADE, msg.PLACE_WAREHOUSE


@pytest.fixture
def world(tmp_path, database, programs):
    """The knight carries the blade, the axe and two seeds of one serial, and is strong enough for the blade."""
    blob = ks.inventory({
        BLADE_AT: ks.stored_item(BLADE, level=3, durability=22, serial=0x5101),
        AXE_AT: ks.stored_item(AXE, level=0, durability=26, serial=0x5102),
        SEEDS_AT[0]: ks.stored_item(SEED, durability=1, serial=TWIN_SERIAL),
        SEEDS_AT[1]: ks.stored_item(SEED, durability=1, serial=TWIN_SERIAL),
    }).hex()
    psql(database, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex'), Strength = 100 "
                   f"WHERE Name = '{DROPPER[1]}'")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def items_of(entry):
    """{position: 12-byte item} of the inventory lists a world entry brought."""
    return {i["position"]: bytes.fromhex(i["item"]) for m in entry.get("inventory", []) for i in m["items"]}


def enter(world, who):
    """A client whose character came into the world on map 0, and the inventory its entry brought."""
    client = ValdorClient(world["port"], settings=world["settings"], timeout=10.0)
    client.read_greeting()
    answer = client.login(who[0], SAMPLE_PASSWORD)
    if answer["result"] != 1:
        client.close()
        raise AssertionError(f"log-in refused: {answer}")
    client.character_list()
    client.select_character(who[1])
    entry = client.wait_world_entry(timeout=15.0)
    assert entry["character"]["map"] == 0, entry["character"]
    return client, items_of(entry)


def move_answer(result, position, item):
    return bytes([0xC3, 17, 0x24, result, position]) + item


def map_item_of(client, item, timeout=10.0):
    """The viewport record of the map item whose item form is `item`."""
    def record(m):
        return next((r for r in m["records"] if r["item"] == item.hex()), None)
    for m in list(client.backlog):
        if m["name"] == "map_items" and record(m):
            client.backlog.remove(m)
            return record(m)
    return record(client.expect("map_items", where=record, timeout=timeout))


def test_drop_pick_up_equip_move_and_drop_survive_a_new_log_in(world):
    valdor = world["valdor"]
    watcher, _ = enter(world, WATCHER)
    with watcher:
        player, start = enter(world, DROPPER)
        with player:
            assert {BLADE_AT, AXE_AT, *SEEDS_AT} <= set(start), start
            blade, axe = start[BLADE_AT], start[AXE_AT]
            # Town cells are drawn at random: the watcher steps onto the player's cell and sees him.
            join(watcher, player)
            sees(watcher, DROPPER[1])

            # The blade to the ground: the answer names the position, the viewport shows the item.
            answer = player.drop(BLADE_AT)
            assert answer["frame"] == bytes([0xC1, 5, 0x23, 1, BLADE_AT]), answer
            ground = map_item_of(player, blade)
            assert (ground["x"], ground["y"]) == (player.x, player.y), ground

            # Picked up, it lies in the first cell of the bag that takes it: where it was.
            time.sleep(REQUEST_GAP)
            answer = player.pick_up(ground["slot"])
            slot = ground["slot"]
            assert answer["frame"] == bytes([0xC3, 18, 0x22, BLADE_AT, slot >> 8, slot & 0xFF]) + blade, answer
            # The same map item a second time: it is gone, nothing more comes into the bag.
            time.sleep(REQUEST_GAP)
            again = player.pick_up(slot)
            assert again["frame"] == bytes([0xC3, 6, 0x22, 0xFF, slot >> 8, slot & 0xFF]), again

            # Into the right hand: the watcher sees position 0 with the blade's glow (level 3 glows 1).
            time.sleep(REQUEST_GAP)
            answer = player.move_item(BLADE_AT, blade, 0)
            assert answer["frame"] == move_answer(0, 0, blade), answer
            seen = watcher.expect("equipment", where=lambda m: m["index"] == player.index, timeout=10.0)
            assert seen["frame"] == (bytes([0xC1, 18, 0x25, player.index >> 8, player.index & 0xFF, blade[0],
                                            0x01]) + blade[2:] + bytes([seen["element"]])), seen

            # Back into the bag one cell on; the watcher sees the hand empty.
            time.sleep(REQUEST_GAP)
            answer = player.move_item(0, blade, BLADE_AT + 1)
            assert answer["frame"] == move_answer(0, BLADE_AT + 1, blade), answer
            emptied = watcher.expect("equipment", where=lambda m: m["index"] == player.index, timeout=10.0)
            assert emptied["position"] == 0, emptied

            # The duplication paths: each refused, the item stays where it is.
            time.sleep(REQUEST_GAP)
            answer = player.move_item(BLADE_AT + 1, blade, AXE_AT)  # onto the axe's cells
            assert answer["frame"] == move_answer(0xFF, AXE_AT, blade), answer
            time.sleep(REQUEST_GAP)
            answer = player.move_item(BLADE_AT + 1, blade, 0, target_kind=TRADE)  # no trade runs
            assert answer["frame"] == move_answer(0xFF, 0, blade), answer
            time.sleep(REQUEST_GAP)
            answer = player.move_item(0, blade, 40, source_kind=TRADE)
            assert answer["frame"] == move_answer(0xFF, 0, blade), answer
            assert valdor.wait_for(f"[{DROPPER[0]}][{DROPPER[1]}] error-L1 : used not Trade"), valdor.output()
            time.sleep(REQUEST_GAP)
            answer = player.move_item(0, axe, 40, source_kind=WAREHOUSE)  # no warehouse is open
            assert answer["frame"] == move_answer(0xFF, 0, axe), answer
            assert valdor.wait_for(f"[{DROPPER[0]}][{DROPPER[1]}] error-L1 : used not Warehouse"), valdor.output()

            # The blade to the ground for good.
            time.sleep(REQUEST_GAP)
            answer = player.drop(BLADE_AT + 1)
            assert answer["frame"] == bytes([0xC1, 5, 0x23, 1, BLADE_AT + 1]), answer
            map_item_of(player, blade)
            left = {p: i for p, i in start.items() if p != BLADE_AT}

            # One of two seeds of one serial: refused, the client gets the whole inventory again, and the
            # holder of a copied item is put out of the game (the close saves him as he is).
            time.sleep(REQUEST_GAP)
            player.backlog.clear()
            answer = player.drop(SEEDS_AT[0])
            assert answer["frame"] == bytes([0xC1, 5, 0x23, 0, SEEDS_AT[0]]), answer
            resent = player.expect("inventory", timeout=10.0)
            assert {i["position"] for i in resent["items"]} == set(left), resent
            assert valdor.wait_for("[CGItemDropRequest]Does not have item to throw away"), valdor.output()
            assert valdor.wait_for(f"error-L1: CopyItem Id[{DROPPER[0]}] Char[{DROPPER[1]}] Item[Fire Seed] "
                                   f"InventoryPos[{SEEDS_AT[1]}] serial[{TWIN_SERIAL}]"), valdor.output()
            assert player.wait_closed(timeout=20.0), "the holder of a copied item stays in the game"
        assert valdor.wait_for(f"({DROPPER[1]}) Character closed"), valdor.output()

    # A new log-in brings the inventory as it was left: no blade, one axe, the two seeds.
    deadline, back = time.time() + 30, None
    while time.time() < deadline:
        try:
            player, back = enter(world, DROPPER)
            break
        except AssertionError:
            time.sleep(1)  # the login service may not have seen the log-out yet
    assert back is not None, valdor.output()
    with player:
        assert back == left, (back, left)


RING = 13 * 512 + 169     # (13,169): worn at position 10 or 11 it marks the look (byte 12, bit 3)
RING_AT = 10
RING_MARK = 0x08


def add_marking_ring(work):
    """before_start: the item list of the test's data gets the ring, a copy of the ring of change (13,10)."""
    items = work.parent / "Data" / "Items" / "ItemList.xml"
    text = items.read_text()
    change = re.search(r'\n(\s*<Item Index="10" Slot="10" [^\n]*Name="Ring of Change"[^\n]*)', text).group(1)
    ring = change.replace('Index="10"', 'Index="169"').replace('Name="Ring of Change"', 'Name="Ring of Marks"')
    items.write_text(text.replace(change, change + "\n" + ring))


@pytest.fixture
def ring_world(tmp_path, database, programs):
    """The knight wears the ring and nothing else."""
    blob = ks.inventory({RING_AT: ks.stored_item(RING, durability=100, serial=0x5201)}).hex()
    psql(database, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex') WHERE Name = '{DROPPER[1]}'")
    world = start_world(tmp_path, database, programs, before_start=add_marking_ring)
    world["db"] = database
    return world


def in_sight(watcher, name):
    """The record of the named player that the watcher got last, once two passes have settled what the hops on
    the way showed and hid; he is still in sight."""
    time.sleep(2.5)
    last = None
    for m in list(watcher.backlog) + watcher.drain(quiet=0.5, limit=3.0):
        if m["name"] == "players":
            last = next((r for r in m["records"] if r["name"] == name), last)
        elif m["name"] == "destroy_objects" and last is not None and last["index"] in m["indexes"]:
            last = None
    watcher.backlog.clear()
    assert last is not None, f"{name} is not in sight"
    return last


def sold(world, player, ring):
    open_merchant_shop(player, world["terrain"])
    return lambda: player.send(msg.shop_sell(RING_AT))


def moved_into_the_bag(world, player, ring):
    return lambda: player.move_item(RING_AT, ring, BLADE_AT)


@pytest.mark.parametrize("road", [sold, moved_into_the_bag], ids=lambda road: road.__name__)
def test_the_player_beside_sees_the_look_without_the_ring(ring_world, road):
    world = ring_world
    watcher, _ = enter(world, WATCHER)
    with watcher:
        player, start = enter(world, DROPPER)
        with player:
            take_off = road(world, player, start[RING_AT])
            join(watcher, player)
            record = in_sight(watcher, DROPPER[1])
            worn = bytearray.fromhex(record["appearance"])
            assert worn[12] & RING_MARK, record

            time.sleep(REQUEST_GAP)
            take_off()
            # The block built after the ring left: its mark gone, and byte 0 without the record's appear bits.
            bare = bytearray(worn)
            bare[0] &= 0xFC
            bare[12] &= ~RING_MARK & 0xFF
            told = watcher.expect("appearance", where=lambda m: m["index"] == record["index"], timeout=10.0)
            assert told["frame"] == (bytes([0xC1, 0x18, 0xF3, 0x13, record["index"] >> 8, record["index"] & 0xFF])
                                     + bytes(bare)), told
