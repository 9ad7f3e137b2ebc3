"""A player uses the level jewel of his bag on his blade: the rule of the sample level-jewel file (the blade, 100 %)
raises the blade to level 15, the client is sent the new blade at its position, then the jewel's removal and
the refill that ends the use; the character is stored with the changed blade and without the jewel. Kestrin on a
database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server
of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import SAMPLE_PASSWORD, needs_postgres, psql, start_world
from tests.client import kestrin_peer as ks
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

PLAYER = ("test1", "Aldric")  # a knight on map 0
LEVEL_JEWEL = 14 * 512 + 502
BLADE = 1                     # (0,1), durability 22 as stored
JEWEL_AT, BLADE_AT = 12, 13
STORED_SIZE = 32


def client_item(code, level, durability):
    """The 12-byte item form: 0 code bits 0-7 | 1 skill (7), level (3-6), luck (2), option (0-1) | 2 durability |
    3 code bit 8 (7), option 4 or more (6), excellent bits | 4 set option | 5 category bits 0-3 (4-7), 380 (3),
    period (1-2), category bit 4 (0) | 6 harmony or socket bonus | 7-11 sockets."""
    category, index = divmod(code, 512)
    return bytes([index & 0xFF, (level & 0x0F) << 3, durability, (index >> 8) << 7, 0,
                  ((category & 0x0F) << 4) | (category >> 4), 0]) + b"\xff" * 5


@pytest.fixture
def world(tmp_path, database, programs):
    blob = ks.inventory({
        JEWEL_AT: ks.stored_item(LEVEL_JEWEL, durability=1, serial=0x6101),
        BLADE_AT: ks.stored_item(BLADE, level=3, durability=22, serial=0x6102),
    }).hex()
    psql(database, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex') WHERE Name = '{PLAYER[1]}'")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def stored_inventory(db):
    return bytes.fromhex(psql(db, f"SELECT encode(Inventory, 'hex') FROM vyronline.Character "
                                  f"WHERE Name = '{PLAYER[1]}'"))


def test_the_level_jewel_raises_the_blade_and_the_client_sees_it(world):
    valdor, db = world["valdor"], world["db"]
    client = ValdorClient(world["port"], settings=world["settings"], timeout=10.0)
    with client:
        client.read_greeting()
        assert client.login(PLAYER[0], SAMPLE_PASSWORD)["result"] == 1
        client.character_list()
        client.select_character(PLAYER[1])
        entry = client.wait_world_entry(timeout=15.0)
        items = {i["position"]: bytes.fromhex(i["item"]) for m in entry.get("inventory", []) for i in m["items"]}
        assert items[BLADE_AT] == client_item(BLADE, 3, 22), items

        client.use_item(JEWEL_AT, BLADE_AT, 0)
        changed = client.expect("inventory_item", timeout=10.0)
        assert changed["frame"] == bytes([0xC1, 0x11, 0xF3, 0x14, BLADE_AT]) + client_item(BLADE, 15, 22), changed
        removed = client.expect("item_deleted", timeout=10.0)
        assert removed["frame"] == bytes([0xC1, 0x05, 0x28, JEWEL_AT, 0x01]), removed
        refill = client.expect("refill", where=lambda m: m["frame"][3] == 0xFD, timeout=10.0)
        assert refill["frame"][:4] == bytes([0xC1, 0x14, 0x26, 0xFD]), refill
        assert valdor.wait_for("[Custom Jewel of Level] ItemName: Hunting Blade  -  SuccessRate: 100"), \
            valdor.output()

        client.logout(0)
        client.wait_closed(timeout=10.0)

    assert valdor.wait_for(f"({PLAYER[1]}) Character closed"), valdor.output()
    deadline = time.time() + 30
    while time.time() < deadline and stored_inventory(db)[JEWEL_AT * STORED_SIZE] != 0xFF:
        time.sleep(0.2)
    stored = stored_inventory(db)
    assert stored[JEWEL_AT * STORED_SIZE:(JEWEL_AT + 1) * STORED_SIZE] == b"\xff" * STORED_SIZE
    blade = stored[BLADE_AT * STORED_SIZE:(BLADE_AT + 1) * STORED_SIZE]
    assert blade[0] == BLADE and (blade[1] >> 3) & 0x0F == 15 and blade[2] == 22, blade.hex()
