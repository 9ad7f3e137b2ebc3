"""A player's companion inventory: the stored companions arrive in the C4 4E 02 list at entry, the player moves
a companion into the first equipped slot (its condition holds on map 0, so the C1 06 4E 07 flag comes), and
after leaving, the storage server holds the companion in slot 0 and the next entry lists it there. Kestrin on a
database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL
server of ./test.sh (PGHOST, PGPORT, PGUSER)."""

import pytest

from support import enter_again, enter_world, needs_postgres, psql, start_world, wait_until
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

PLAYER = ("test1", "Aldric")  # a knight on map 0
EMBER_FOX = 16 * 512 + 1      # option type 4 on map 0, PexiInfo ID 0
STORM_HAWK = 16 * 512 + 2
SLOTS = 102
RECORD = 32
PLACE_COMPANIONS = 22


def client_item(code, level, durability):
    """The 12-byte item form: 0 code bits 0-7 | 1 level (bits 3-6) | 2 durability | 3 code bit 8 (bit 7) |
    4 set option | 5 category bits 0-3 (4-7), category bit 4 (0) | 6 socket bonus (a companion's rank and expired
    mark) | 7-11 sockets."""
    category, index = divmod(code, 512)
    return bytes([index & 0xFF, (level & 0x0F) << 3, durability, (index >> 8) << 7, 0,
                  ((category & 0x0F) << 4) | (category >> 4), 0]) + b"\xff" * 5


def companion_list(entries):
    """C4 4E 02: size (high byte first) | 5 count | entries of position and the 12-byte item."""
    body = b"".join(bytes([position]) + item for position, item in entries)
    size = 6 + len(body)
    return bytes([0xC4, size >> 8, size & 0xFF, 0x4E, 0x02, len(entries)]) + body


def stored_box(db):
    text = psql(db, f"SELECT encode(Items, 'hex') FROM vyronline.PetWarehouse WHERE Name = '{PLAYER[1]}'")
    return bytes.fromhex(text.strip()) if text.strip() else b""


@pytest.fixture
def world(tmp_path, database, programs):
    box = b"".join(ks.stored_item(EMBER_FOX, durability=255, serial=0x7101) if slot == 2 else
                   ks.stored_item(STORM_HAWK, level=1, durability=200, serial=0x7102) if slot == 3 else
                   ks.EMPTY_ITEM for slot in range(SLOTS))
    psql(database, "INSERT INTO vyronline.PetWarehouse (AccountID, Name, DbVersion, SubEquip, Items) "
                   f"VALUES ('{PLAYER[0]}', '{PLAYER[1]}', 3, 0, decode('{box.hex()}', 'hex')) "
                   "ON CONFLICT (Name) DO UPDATE SET Items = EXCLUDED.Items")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def test_the_companion_inventory_is_listed_equipped_and_kept(world):
    valdor, db = world["valdor"], world["db"]
    fox = client_item(EMBER_FOX, 0, 255)
    hawk = client_item(STORM_HAWK, 1, 200)
    client, _ = enter_world(world, *PLAYER, 0)
    with client:
        listed = client.expect("companion_list", timeout=15.0)
        assert listed["frame"] == companion_list([(2, fox), (3, hawk)]), listed

        client.send(msg.item_move(PLACE_COMPANIONS, 2, fox, PLACE_COMPANIONS, 0))
        moved = client.expect("item_move", timeout=10.0)
        assert moved["frame"] == bytes([0xC3, 0x11, 0x24, PLACE_COMPANIONS, 0]) + fox, moved
        # The fox's condition (map 0) holds: the first flag of slot 0 is sent once.
        condition = client.expect("companion_condition", timeout=10.0)
        assert condition["frame"] == bytes([0xC1, 0x06, 0x4E, 0x07, 0x00, 0x01]), condition

        # Levelling the hawk with itself is refused (source and target the same slot).
        client.send(msg.companion_item_use(3, 3, 1))
        refused = client.expect("companion_use", timeout=10.0)
        assert refused["frame"] == bytes([0xC1, 0x06, 0x4E, 0x08, 0x01, 0x01]), refused

    assert valdor.wait_for(f"[PexiInvenItem] [{PLAYER[0]}][{PLAYER[1]}] Pexi Item Save Complete."), valdor.output()

    def saved():
        box = stored_box(db)
        return len(box) == SLOTS * RECORD and box[:RECORD] == ks.stored_item(EMBER_FOX, durability=255,
                                                                              serial=0x7101)
    assert wait_until(saved), stored_box(db)[:3 * RECORD].hex()
    assert stored_box(db)[2 * RECORD:3 * RECORD] == ks.EMPTY_ITEM

    client, entry = enter_again(world, *PLAYER)
    with client:
        listed = client.expect("companion_list", timeout=15.0)
        assert listed["frame"] == companion_list([(0, fox), (3, hawk)]), listed
        # The equipped fox's condition is sent again with the list.
        condition = client.expect("companion_condition", timeout=10.0)
        assert condition["frame"] == bytes([0xC1, 0x06, 0x4E, 0x07, 0x00, 0x01]), condition
