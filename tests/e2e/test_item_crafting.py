"""A player works his bag: he composes a seed sphere from a seed, a sphere and two jewels and sets it into the
first socket of his socket blade; a Jewel of Grace raises his blade from +3 to +4; a Jewel of Harmony gives his
+1 sword its harmony option and a lesser refining stone raises that option a level; he splits four sphere dust off a
stack of ten and decomposes his excellent armour into powder. Every answer is checked byte for byte, and the character
is stored with what the bag became. Kestrin on a database of its own and Valdor on a copy of the sample data, on
free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import enter_world, needs_postgres, psql, start_world
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

PLAYER = ("test1", "Aldric")  # a knight on map 0


def code(category, index):
    return category * 512 + index


GRACE, HARMONY, LESSER_STONE = code(14, 13), code(14, 42), code(14, 43)
FIRE_SEED, SPHERE_ONE, MAYHEM, MAKING = code(12, 60), code(12, 70), code(12, 15), code(14, 22)
FIRE_SPHERE = code(12, 100)
DUST, FAINT_POWDER = code(12, 401), code(14, 290)  # sphere dust stacks to 255
BLADE, SWORD = code(0, 1), code(0, 0)          # Hunting Blade (durability 22), Short Sword (durability 20)
SOCKET_BLADE, ARMOUR = code(0, 26), code(8, 1)  # Bronze Armour (durability 26)

# Bag positions: a row of small items from 12, the weapons and the armour from row 4 on.
AT = {"grace": 12, "harmony": 13, "stone": 14, "seed": 15, "sphere": 16, "mayhem": 17, "making": 18,
      "mayhem2": 19, "making2": 20, "dust": 21,
      "blade": 44, "sword": 45, "socket_blade": 46, "armour": 47}
STORED_SIZE = 32
MONEY = 5000000


def stored(code_, level=0, durability=1, serial=0, sockets=None, harmony=0, excellent=0):
    """A stored item; byte 7 holds the excellent bits, byte 10 the harmony byte or the socket bonus (255 none) of a
    socket item."""
    record = bytearray(ks.stored_item(code_, level=level, durability=durability, serial=serial))
    record[7] |= excellent
    record[10] = harmony
    if sockets is not None:
        record[11:16] = bytes(sockets)
    return bytes(record)


def client_item(code_, level, durability, harmony=0, sockets=b"\xff" * 5):
    """The 12-byte client form: 0 code bits 0-7 | 1 level (3-6) | 2 durability | 3 code bit 8 (7), excellent bits |
    4 set option | 5 category bits 0-3 (4-7), category bit 4 (0) | 6 harmony or socket bonus | 7-11 sockets."""
    category, index = divmod(code_, 512)
    return bytes([index & 0xFF, (level & 0x0F) << 3, durability, (index >> 8) << 7, 0,
                  ((category & 0x0F) << 4) | (category >> 4), harmony]) + bytes(sockets)


def slot_frame(position, item):
    return bytes([0xC1, 0x11, 0xF3, 0x14, position]) + item


def deleted(position):
    return bytes([0xC1, 0x05, 0x28, position, 0x01])


@pytest.fixture
def world(tmp_path, database, programs):
    empty_sockets = [0xFE, 0xFE, 0xFE, 0xFF, 0xFF]
    items = {
        AT["grace"]: stored(GRACE, serial=0x5601),
        AT["harmony"]: stored(HARMONY, serial=0x5602),
        AT["stone"]: stored(LESSER_STONE, serial=0x5603),
        AT["seed"]: stored(FIRE_SEED, level=1, serial=0x5604),
        AT["sphere"]: stored(SPHERE_ONE, serial=0x5605),
        AT["mayhem"]: stored(MAYHEM, serial=0x5606),
        AT["making"]: stored(MAKING, serial=0x5607),
        AT["mayhem2"]: stored(MAYHEM, serial=0x5608),
        AT["making2"]: stored(MAKING, serial=0x5609),
        AT["dust"]: stored(DUST, durability=10, serial=0x560A),
        AT["blade"]: stored(BLADE, level=3, durability=25, serial=0x560B),
        AT["sword"]: stored(SWORD, level=1, durability=21, serial=0x560C),
        AT["socket_blade"]: stored(SOCKET_BLADE, durability=60, serial=0x560D, sockets=empty_sockets, harmony=0xFF),
        AT["armour"]: stored(ARMOUR, durability=26, serial=0x560E, excellent=0x01),
    }
    blob = ks.inventory(items).hex()
    psql(database, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex'), Money = {MONEY} "
                   f"WHERE Name = '{PLAYER[1]}'")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def stored_inventory(db):
    return bytes.fromhex(psql(db, f"SELECT encode(Inventory, 'hex') FROM vyronline.Character "
                                  f"WHERE Name = '{PLAYER[1]}'"))


def stored_at(inventory, position):
    return inventory[position * STORED_SIZE:(position + 1) * STORED_SIZE]


def test_the_bag_crafting_requests_answer_and_round_trip(world):
    valdor, db = world["valdor"], world["db"]
    client, _ = enter_world(world, PLAYER[0], PLAYER[1], 0)
    with client:

        # A seed, a sphere of the first circle and the two jewels make the fire sphere, placed at the first free
        # cell of the bag: the seed's own, emptied with the other materials.
        client.send(msg.socket_compose(AT["seed"], AT["sphere"], AT["mayhem"], AT["making"]))
        for position in (AT["seed"], AT["sphere"], AT["mayhem"], AT["making"]):
            gone = client.expect("item_deleted", timeout=10.0)
            assert gone["frame"] == deleted(position), gone
        placed = client.expect("inventory_item", timeout=10.0)
        assert placed["frame"] == slot_frame(AT["seed"], client_item(FIRE_SPHERE, 1, 1)), placed
        answer = client.expect("socket_mix_result", timeout=10.0)
        assert answer["frame"] == bytes([0xC1, 0x07, 0x78, 0x01, 0x01, 0x00, AT["seed"]]), answer
        sphere_at = AT["seed"]

        # The fire sphere goes into the first socket of the socket blade: seed option 0 at sphere level 1.
        client.send(msg.socket_set_sphere(AT["socket_blade"], sphere_at, 0, [AT["mayhem2"]], [AT["making2"]]))
        for position in (sphere_at, AT["mayhem2"], AT["making2"]):
            gone = client.expect("item_deleted", timeout=10.0)
            assert gone["frame"] == deleted(position), gone
        socketed = client.expect("inventory_item", timeout=10.0)
        assert socketed["frame"] == slot_frame(
            AT["socket_blade"], client_item(SOCKET_BLADE, 0, 60, 0xFF, b"\x00\xfe\xfe\xff\xff")), socketed
        answer = client.expect("socket_mix_result", timeout=10.0)
        assert answer["frame"] == bytes([0xC1, 0x07, 0x78, 0x01, 0x01, 0x00, 0x00]), answer

        # A Jewel of Grace (always, up to +9) raises the +3 blade to +4; its durability keeps its share.
        client.use_item(AT["grace"], AT["blade"], 0)
        raised = client.expect("inventory_item", timeout=10.0)
        assert raised["frame"] == slot_frame(AT["blade"], client_item(BLADE, 4, 26)), raised
        gone = client.expect("item_deleted", timeout=10.0)
        assert gone["frame"] == deleted(AT["grace"]), gone

        # The Jewel of Harmony draws among the weapon options a +1 item may take: only the first.
        client.use_item(AT["harmony"], AT["sword"], 0)
        harmony_text = b"Adding Jewel Of Harmony Succes!"
        notice = client.expect("notice", where=lambda m: harmony_text in m["frame"], timeout=10.0)
        assert notice["frame"][13:].split(b"\0")[0] == harmony_text, notice
        strengthened = client.expect("inventory_item", timeout=10.0)
        assert strengthened["frame"] == slot_frame(AT["sword"], client_item(SWORD, 1, 21, 0x10)), strengthened
        gone = client.expect("item_deleted", timeout=10.0)
        assert gone["frame"] == deleted(AT["harmony"]), gone

        # The lesser refining stone (always, in the sample settings) raises the option level from 0 to 1.
        client.use_item(AT["stone"], AT["sword"], 0)
        gone = client.expect("item_deleted", timeout=10.0)
        assert gone["frame"] == deleted(AT["stone"]), gone
        refined = client.expect("inventory_item", timeout=10.0)
        assert refined["frame"] == slot_frame(AT["sword"], client_item(SWORD, 1, 21, 0x11)), refined

        # Four of the ten sphere dust split off; the new stack lands on the first free cell.
        client.send(msg.item_split(AT["dust"], AT["grace"], 4))
        left = client.expect("durability", timeout=10.0)
        assert left["frame"] == bytes([0xC1, 0x06, 0x2A, AT["dust"], 6, 0]), left
        split = client.expect("inventory_item", timeout=10.0)
        assert split["frame"] == slot_frame(AT["grace"], client_item(DUST, 0, 4)), split

        # The excellent armour decomposes into two faint powders (the sample rule of excellent and socket items).
        client.send(msg.item_decompose(AT["armour"], 1))
        gone = client.expect("item_deleted", timeout=10.0)
        assert gone["frame"] == deleted(AT["armour"]), gone
        answer = client.expect("decomposition_result", timeout=10.0)
        assert answer["frame"] == bytes([0xC1, 0x0C, 0x35, 0x01]) + struct.pack("<ii", FAINT_POWDER, 2), answer
        for position in (AT["harmony"], AT["stone"]):
            powder = client.expect("inventory_item", where=lambda m: m["frame"][4] == position, timeout=10.0)
            assert powder["frame"] == slot_frame(position, client_item(FAINT_POWDER, 0, 1)), powder

        client.logout(0)
        client.wait_closed(timeout=10.0)

    assert valdor.wait_for(f"({PLAYER[1]}) Character closed"), valdor.output()
    deadline = time.time() + 30
    while time.time() < deadline and stored_at(stored_inventory(db), AT["armour"]) != b"\xff" * STORED_SIZE:
        time.sleep(0.2)
    inventory = stored_inventory(db)
    blade = stored_at(inventory, AT["blade"])
    assert blade[0] == BLADE and (blade[1] >> 3) & 0x0F == 4 and blade[2] == 26, blade.hex()
    sword = stored_at(inventory, AT["sword"])
    assert sword[0] == SWORD and sword[10] == 0x11, sword.hex()
    socket_blade = stored_at(inventory, AT["socket_blade"])
    assert socket_blade[0] == SOCKET_BLADE and socket_blade[11:16] == b"\x00\xfe\xfe\xff\xff", socket_blade.hex()
    assert stored_at(inventory, AT["dust"])[2] == 6
    assert stored_at(inventory, AT["grace"])[:3] == bytes([DUST & 0xFF, 0, 4])
    for position in (AT["seed"], AT["sphere"], AT["mayhem"], AT["making"], AT["mayhem2"], AT["making2"],
                     AT["armour"]):
        assert stored_at(inventory, position) == b"\xff" * STORED_SIZE, position
    for position in (AT["harmony"], AT["stone"]):
        assert stored_at(inventory, position)[0] == FAINT_POWDER & 0xFF, position
    money = int(psql(db, f"SELECT Money FROM vyronline.Character WHERE Name = '{PLAYER[1]}'"))
    assert money == MONEY - 1000000 - 1000000 - 100000
