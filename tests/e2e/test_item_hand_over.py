"""An item handed over on the ground is stored in one character only, whatever crashes: Aldric drops his sword,
Corvin picks it up, and Valdor is killed (kill -9) at once, or after Corvin has left (his log-out save stores the
sword). After the crash exactly one stored character holds the sword's serial, Corvin, and once Valdor is back
Corvin comes into the world with the sword and Aldric without it. Kestrin on a database of its own and Valdor on a
copy of the sample data (loot time 0, so that another may take a drop at once), on free loopback ports. Needs the
PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import (enter_again, enter_world, needs_postgres, psql, set_keys, sees, start_world, wait_listening,
                     wait_until)
from tests.client import kestrin_peer as ks

pytestmark = needs_postgres

GIVER = ("test1", "Aldric")
TAKER = ("test2", "Corvin")
SWORD = 0 * 512 + 0  # a short sword
SWORD_SERIAL = 0x7A11
BAG = 12
REQUEST_GAP = 0.35   # one request of a kind in 300 ms


def holders(db, serial):
    """The characters whose stored inventory carries the serial (bytes 3-6 and 16-19 of a 32-byte record)."""
    high, low = serial >> 32, serial & 0xFFFFFFFF
    names = []
    for line in psql(db, "SELECT Name, encode(Inventory, 'hex') FROM vyronline.Character "
                         "WHERE Inventory IS NOT NULL ORDER BY Name").splitlines():
        name, blob = line.split("|")
        data = bytes.fromhex(blob)
        for at in range(0, len(data) - 31, 32):
            record = data[at:at + 32]
            if (int.from_bytes(record[3:7], "big"), int.from_bytes(record[16:20], "big")) == (high, low) and \
                    record != b"\xff" * 32:
                names.append(name)
                break
    return names


def no_loot_time(work):
    set_keys(work / "Data" / "ValdorInfo.ini", {"LootingTime": 0})


@pytest.fixture
def world(tmp_path, database, programs):
    blob = ks.inventory({BAG: ks.stored_item(SWORD, durability=20, serial=SWORD_SERIAL)}).hex()
    psql(database, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex') WHERE Name = '{GIVER[1]}'")
    world = start_world(tmp_path, database, programs, before_start=no_loot_time)
    world.update(db=database, programs=programs)
    return world


def inventory_of(entry):
    return {i["position"]: bytes.fromhex(i["item"]) for m in entry.get("inventory", []) for i in m["items"]}


def hand_over(world):
    """Aldric drops the sword where Corvin stands, Corvin picks it up; (giver, taker)."""
    giver, _ = enter_world(world, *GIVER, 0)
    taker, _ = enter_world(world, *TAKER, 0)
    sword = {i["position"]: bytes.fromhex(i["item"]) for i in giver.expect("inventory", timeout=10.0)["items"]}[BAG]
    taker.set_position(giver.x, giver.y)
    sees(taker, GIVER[1])
    time.sleep(REQUEST_GAP)
    assert giver.drop(BAG)["frame"] == bytes([0xC1, 5, 0x23, 1, BAG])

    def lying(m):
        return next((r for r in m["records"] if r["item"] == sword.hex()), None)
    ground = lying(taker.expect("map_items", where=lying, timeout=10.0))
    time.sleep(REQUEST_GAP)
    taken = taker.pick_up(ground["slot"])
    assert taken["frame"][3] == BAG, taken
    return giver, taker


def restart_valdor(world):
    valdor = world["programs"]("Valdor", world["work"])
    assert valdor.wait_for(f"Valdor create PORT [ {world['port']} ]", timeout=60), valdor.output()
    wait_listening(world["port"], valdor)
    world["valdor"] = valdor


@pytest.mark.parametrize("taker_leaves", [False, True], ids=["crash after the pick-up", "crash after the taker left"])
def test_an_item_handed_over_on_the_ground_is_stored_in_one_character_after_a_crash(world, taker_leaves):
    db = world["db"]
    giver, taker = hand_over(world)
    with giver, taker:
        # The pick-up stores both sides together: the giver without the sword, the taker with it.
        assert wait_until(lambda: holders(db, SWORD_SERIAL) == [TAKER[1]]), holders(db, SWORD_SERIAL)
        if taker_leaves:
            taker.logout(0)
            assert taker.wait_closed(timeout=10.0)
            assert world["valdor"].wait_for(f"({TAKER[1]}) Character closed"), world["valdor"].output()
        world["valdor"].kill()

    assert holders(db, SWORD_SERIAL) == [TAKER[1]]
    assert psql(db, f"SELECT Name FROM vyronline.ItemSerialHolder WHERE Serial = {SWORD_SERIAL}") == TAKER[1]

    restart_valdor(world)
    taker, entry = enter_again(world, *TAKER)
    with taker:
        assert BAG in inventory_of(entry), inventory_of(entry)
    giver, entry = enter_again(world, *GIVER)
    with giver:
        assert BAG not in inventory_of(entry), inventory_of(entry)
