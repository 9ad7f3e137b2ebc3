"""A player uses a strength fruit from his bag: the fruit answer names the points added and the statistic, the
fruit leaves the bag, the statistics message shows the new strength, and the character is saved with it when he
leaves. Kestrin on a database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs
the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import enter_world, needs_postgres, psql, set_keys, start_world
from tests.client import kestrin_peer as ks

pytestmark = needs_postgres

PLAYER = ("test1", "Aldric")  # a knight of level 12 on map 0
FRUIT = 13 * 512 + 15         # the stat fruit; its item level 3 picks strength
BAG_CELL = 12                 # the first cell of the bag
GAIN = 2


@pytest.fixture
def world(tmp_path, database, programs):
    """Kestrin and Valdor, started and always stopped; the knight wears nothing and carries one strength fruit in
    the first cell of his bag; every adding fruit succeeds and adds two points."""
    blob = ks.inventory({BAG_CELL: ks.stored_item(FRUIT, level=3, durability=1, serial=0x4242)}).hex()
    psql(database, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex'), FruitAddPoint = 0 "
                   f"WHERE Name = '{PLAYER[1]}'")
    world = start_world(tmp_path, database, programs,
                        lambda work: set_keys(work / "Data" / "ValdorInfo.ini",
                                              {"FruitAddPointSuccessRate": 100, "FruitAddPointMin": GAIN,
                                               "FruitAddPointMax": GAIN}))
    world["db"] = database
    return world


def saved(db, column):
    return int(psql(db, f"SELECT {column} FROM vyronline.Character WHERE Name = '{PLAYER[1]}'"))


def test_a_strength_fruit_from_the_bag_raises_strength(world):
    valdor, db = world["valdor"], world["db"]
    client, info = enter_world(world, *PLAYER, 0)
    with client:
        strength = info["strength"]
        assert info["fruit_added"] == 0, info

        client.use_item(BAG_CELL, 0xFF, 0)
        answer = client.expect("fruit_result", timeout=10.0)
        # Result 0 (added), two points, statistic 3 (strength in the item order).
        assert answer["frame"] == bytes([0xC1, 0x08, 0x2C, 0x00, GAIN, 0x00, 0x03, 0x00]), answer
        removed = client.expect("item_deleted", timeout=10.0)
        assert removed["frame"] == bytes([0xC1, 0x05, 0x28, BAG_CELL, 0x01]), removed
        stats = client.expect("stat_points", where=lambda m: m["strength"] == strength + GAIN, timeout=10.0)
        assert stats["strength"] == strength + GAIN, stats

        client.logout(0)
        client.wait_closed(timeout=10.0)

    # The character is stored with the new strength and the fruit points counted.
    assert valdor.wait_for(f"({PLAYER[1]}) Character closed"), valdor.output()
    deadline = time.time() + 30
    while time.time() < deadline and saved(db, "Strength") != strength + GAIN:
        time.sleep(0.2)
    assert saved(db, "Strength") == strength + GAIN, valdor.output()
    assert saved(db, "FruitAddPoint") == GAIN
