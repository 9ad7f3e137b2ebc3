"""A player's companion inventory: the stored companions arrive in the C4 4E 02 list at entry, the player moves
a companion into the first equipped slot (its condition holds on map 0, so the C1 06 4E 07 flag comes), and
after leaving, the storage server holds the companion in slot 0 and the next entry lists it there. An equipped
companion's option shows in the elemental figures (C1 8C EC 26), and a fighting companion strikes the monster
its owner attacks (C1 0A 4E 12, then its own damage). A companion made on the ground is picked up into the
companion inventory (C3 4E 00) and sold to the town merchant (C1 0C 4E 09). A kill-count companion takes its
stored progress after the period list (C2 4E 20), completes it with a kill and stores it again, in either equipped
slot. Kestrin on a database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs the
PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import (enter_again, enter_world, find_hounds, hop_to, needs_postgres, open_merchant_shop,
                     open_neighbour, psql, start_world, strike_hounds_until, wait_until)
from tests.client import kestrin_peer as ks
from tests.client.frames import NoFrame
from tests.client import messages as msg

pytestmark = needs_postgres

PLAYER = ("test1", "Aldric")  # a knight on map 0
EMBER_FOX = 16 * 512 + 1      # option type 4 on map 0, PexiInfo ID 0
STORM_HAWK = 16 * 512 + 2
SLOTS = 102
RECORD = 32
PLACE_COMPANIONS = 22


def client_item(code, level, durability, rank=0):
    """The 12-byte item form: 0 code bits 0-7 | 1 level (bits 3-6) | 2 durability | 3 code bit 8 (bit 7) |
    4 set option | 5 category bits 0-3 (4-7), category bit 4 (0) | 6 socket bonus (a companion's rank and expired
    mark) | 7-11 sockets."""
    category, index = divmod(code, 512)
    return bytes([index & 0xFF, (level & 0x0F) << 3, durability, (index >> 8) << 7, 0,
                  ((category & 0x0F) << 4) | (category >> 4), rank]) + b"\xff" * 5


def companion_list(entries):
    """C4 4E 02: size (high byte first) | 5 count | entries of position and the 12-byte item."""
    body = b"".join(bytes([position]) + item for position, item in entries)
    size = 6 + len(body)
    return bytes([0xC4, size >> 8, size & 0xFF, 0x4E, 0x02, len(entries)]) + body


def stored_box(db):
    text = psql(db, f"SELECT encode(Items, 'hex') FROM vyronline.PetWarehouse WHERE Name = '{PLAYER[1]}'")
    return bytes.fromhex(text.strip()) if text.strip() else b""


def store_companions(database):
    """The fox in slot 2 and the hawk (level 1, life 200) in slot 3 of the player's stored companion inventory."""
    box = b"".join(ks.stored_item(EMBER_FOX, durability=255, serial=0x7101) if slot == 2 else
                   ks.stored_item(STORM_HAWK, level=1, durability=200, serial=0x7102) if slot == 3 else
                   ks.EMPTY_ITEM for slot in range(SLOTS))
    psql(database, "INSERT INTO vyronline.PetWarehouse (AccountID, Name, DbVersion, SubEquip, Items) "
                   f"VALUES ('{PLAYER[0]}', '{PLAYER[1]}', 3, 0, decode('{box.hex()}', 'hex')) "
                   "ON CONFLICT (Name) DO UPDATE SET Items = EXCLUDED.Items")


@pytest.fixture
def world(tmp_path, database, programs):
    store_companions(database)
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


# The fox's option of the copied data made type 19: both elemental defences rise by its number, 7 at level 0
# with the add-option 3 of PexiInfo.xml ID 0 (type 2, an addition): 10.
FOX_DEFENCE_OPTION = ('<Option Index="0" Type="19" Value0="7" Value1="8" Value2="9" Value3="10" Value4="11" '
                      'Value5="12" ConditionType="1" ConditionValue1="0" ConditionValue2="0" />')
FOX_DEFENCE = 10
ELEMENTAL_DEFENCE = 28  # EC 26: the defence against monsters at 28, against players at 32 (32-bit, little-endian)
HOUND_DEFENCE = 2       # MonsterList.xml
HAWK = 1                # the equipped slot the hawk goes to, where its option counts half
MOVE_GATE = 0.35        # the server takes one item move in 300 ms


def fox_defends(work):
    options = work.parent / "Data" / "PexiSystem" / "PexiOption.xml"
    text = options.read_text()
    start = text.index('<Option Index="0"')
    end = text.index("/>", start) + 2
    options.write_text(text[:start] + FOX_DEFENCE_OPTION + text[end:])


@pytest.fixture
def defending_world(tmp_path, database, programs):
    store_companions(database)
    return start_world(tmp_path, database, programs, before_start=fox_defends)


def last_figures(client):
    """The elemental figures a recalculation sent last (it sends them once before its derived figures and once
    after)."""
    figures = client.expect("elemental", timeout=10.0)["frame"]
    while True:
        try:
            figures = client.expect("elemental", timeout=1.0)["frame"]
        except NoFrame:
            return figures


def damage_frame(target, damage):
    """C1 14 DF as the tables give it: 3-4 target (high first) | 5-6 damage (high first) | 7-8 kind | 9-10 shield
    | 11 zero | 12-15 damage (little-endian) | 16 extra | 17-19 zero."""
    return bytes([0xC1, 0x14, 0xDF, target >> 8, target & 0xFF, damage >> 8 & 0xFF, damage & 0xFF, 0, 0, 0, 0,
                  0]) + struct.pack("<I", damage) + bytes(4)


def test_an_equipped_companion_raises_the_figures_and_fights_beside_its_owner(defending_world):
    world = defending_world
    fox = client_item(EMBER_FOX, 0, 255)
    hawk = client_item(STORM_HAWK, 1, 200)
    client, _ = enter_world(world, *PLAYER, 0)
    with client:
        client.expect("companion_list", timeout=15.0)
        client.backlog.clear()

        # The recalculation after the equip sends the figures with the fox, the one after it left the slot
        # without it: both defences 10 higher with it, nothing else.
        client.send(msg.item_move(PLACE_COMPANIONS, 2, fox, PLACE_COMPANIONS, 0))
        assert client.expect("item_move", timeout=10.0)["frame"][3:5] == bytes([PLACE_COMPANIONS, 0])
        condition = client.expect("companion_condition", timeout=10.0)
        assert condition["frame"] == bytes([0xC1, 0x06, 0x4E, 0x07, 0x00, 0x01]), condition
        equipped = last_figures(client)
        time.sleep(MOVE_GATE)
        client.send(msg.item_move(PLACE_COMPANIONS, 0, fox, PLACE_COMPANIONS, 2))
        assert client.expect("item_move", timeout=10.0)["frame"][3:5] == bytes([PLACE_COMPANIONS, 2])
        condition = client.expect("companion_condition", timeout=10.0)
        assert condition["frame"] == bytes([0xC1, 0x06, 0x4E, 0x07, 0x00, 0x00]), condition
        plain = last_figures(client)
        raised = bytearray(plain)
        for at in (ELEMENTAL_DEFENCE, ELEMENTAL_DEFENCE + 4):
            struct.pack_into("<i", raised, at, struct.unpack_from("<i", plain, at)[0] + FOX_DEFENCE)
        assert equipped == bytes(raised), (plain.hex(), equipped.hex())

        # The hawk (option 50 while the level is 1 to 400) goes to the second slot.
        time.sleep(MOVE_GATE)
        client.send(msg.item_move(PLACE_COMPANIONS, 3, hawk, PLACE_COMPANIONS, HAWK))
        assert client.expect("item_move", timeout=10.0)["frame"][3:5] == bytes([PLACE_COMPANIONS, HAWK])
        condition = client.expect("companion_condition", where=lambda m: m["slot"] == HAWK, timeout=10.0)
        assert condition["frame"] == bytes([0xC1, 0x06, 0x4E, 0x07, HAWK, 0x01]), condition

        # One strike of the owner on a hound gives the hawk its target; it strikes on its own, 600 ms after its
        # notice, for (master level 0 + level 12) x its value 3 / 2 (second slot) + 10, less the defence.
        # A hound roams: one that has left the hawk's reach of 4 cells before its turn drops out as its target,
        # so the owner strikes another until the hawk takes one.
        terrain = world["terrain"]
        for _ in range(3):
            hound = find_hounds(client, terrain)[0]
            hop_to(client, terrain, open_neighbour(terrain, (hound["x"], hound["y"]), (client.x, client.y)))
            target = hound["index"]
            client.backlog.clear()
            client.attack(target)
            client.expect("damage", where=lambda m: m["target"] == target, timeout=10.0)
            try:
                notice = client.expect("companion_notice", timeout=10.0)
                break
            except NoFrame:
                continue
        else:
            raise AssertionError("the hawk took none of three hounds its owner struck")
        assert notice["frame"] == bytes([0xC1, 0x0A, 0x4E, 0x12, HAWK, 50, client.index >> 8, client.index & 0xFF,
                                         target >> 8, target & 0xFF]), notice
        blow = client.expect("damage", where=lambda m: m["target"] == target, timeout=5.0)
        assert blow["frame"] == damage_frame(target, 12 * (3 // 2) + 10 - HOUND_DEFENCE), blow
        assert 0.5 <= blow["at"] - notice["at"] <= 2.0, (notice["at"], blow["at"])


MONEY = 1000
COMPANION_PRICE = 500000  # a companion's price at the shops


@pytest.fixture
def game_master_world(tmp_path, database, programs):
    store_companions(database)
    psql(database, f"UPDATE vyronline.Character SET CtlCode = 8, Money = {MONEY} WHERE Name = '{PLAYER[1]}';"
                   "INSERT INTO vyronline.T_GMSystem (Name, AuthorityMask, Expiry) "
                   f"VALUES ('{PLAYER[1]}', 512, CURRENT_DATE + 30) ON CONFLICT (Name) DO NOTHING;")
    return start_world(tmp_path, database, programs)


def test_a_companion_is_picked_up_from_the_ground_and_sold(game_master_world):
    world = game_master_world
    fox = client_item(EMBER_FOX, 0, 255, rank=1)  # a new companion carries the rank of its PexiInfo.xml row
    client, _ = enter_world(world, *PLAYER, 0)
    with client:
        client.expect("companion_list", timeout=15.0)
        client.say(f"/make 1 {EMBER_FOX // 512} {EMBER_FOX % 512} 0 255", wait=False)
        dropped = client.expect("map_items", where=lambda m: any(r["new"] for r in m["records"]), timeout=15.0)
        record = next(r for r in dropped["records"] if r["new"])
        assert (record["item"], record["x"], record["y"]) == (fox.hex(), client.x, client.y), record
        slot = record["slot"]

        # Slots 2 and 3 hold the stored companions: the first free one is 4.
        client.send(msg.companion_pickup(slot))
        picked = client.expect("companion_pickup", timeout=10.0)
        assert picked["frame"] == bytes([0xC3, 0x11, 0x4E, 0x00, 4]) + fox, picked
        # The item is gone from the ground: a second pick-up fails.
        client.send(msg.companion_pickup(slot))
        again = client.expect("companion_pickup", timeout=10.0)
        assert again["frame"] == bytes([0xC3, 0x05, 0x4E, 0x00, 0xFF]), again

        # Sold at the town merchant's shop, it is paid for at the companion price.
        open_merchant_shop(client, world["terrain"])
        client.send(msg.companion_sell(4))
        sold = client.expect("companion_sale", timeout=10.0)
        assert sold["frame"] == bytes([0xC1, 0x0C, 0x4E, 0x09, 1, 0, 0, 0]) + struct.pack(
            "<I", MONEY + COMPANION_PRICE), sold
        # The position is empty now: a second sale answers 0 with the zen as it is.
        client.send(msg.companion_sell(4))
        refused = client.expect("companion_sale", timeout=10.0)
        assert refused["frame"] == bytes([0xC1, 0x0C, 0x4E, 0x09, 0, 0, 0, 0]) + struct.pack(
            "<I", MONEY + COMPANION_PRICE), refused


HAWK_PRIME = 16 * 512 + 3  # PexiInfo.xml ID 2: option 2, condition type 5, 20 kills
KILLS_NEEDED = 20


def stored_progress(db):
    """Each equipped slot's stored condition, slot:type:value, in slot order."""
    return psql(db, "SELECT string_agg(SlotIndex || ':' || ConditionType || ':' || Value, ',' ORDER BY SlotIndex) "
                    f"FROM vyronline.T_PexiConditionInfo WHERE Name = '{PLAYER[1]}'").strip()


def hunting_world_in_slot(tmp_path, database, programs, equipped):
    """The hawk prime equipped in the slot with 19 of its 20 kills stored."""
    box = b"".join(ks.stored_item(HAWK_PRIME, durability=255, serial=0x7103) if slot == equipped else ks.EMPTY_ITEM
                   for slot in range(SLOTS))
    psql(database, "INSERT INTO vyronline.PetWarehouse (AccountID, Name, DbVersion, SubEquip, Items) "
                   f"VALUES ('{PLAYER[0]}', '{PLAYER[1]}', 3, 0, decode('{box.hex()}', 'hex')) "
                   "ON CONFLICT (Name) DO UPDATE SET Items = EXCLUDED.Items;"
                   f"DELETE FROM vyronline.T_PexiConditionInfo WHERE Name = '{PLAYER[1]}';"
                   "INSERT INTO vyronline.T_PexiConditionInfo (Name, SlotIndex, ConditionType, Value) "
                   f"VALUES ('{PLAYER[1]}', {equipped}, 5, {KILLS_NEEDED - 1})")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


@pytest.fixture
def hunting_world(tmp_path, database, programs):
    return hunting_world_in_slot(tmp_path, database, programs, 0)


@pytest.fixture
def second_slot_hunting_world(tmp_path, database, programs):
    return hunting_world_in_slot(tmp_path, database, programs, 1)


def test_a_kill_count_companion_takes_its_stored_progress_and_completes_it(hunting_world):
    world, db = hunting_world, hunting_world["db"]
    client, _ = enter_world(world, *PLAYER, 0)
    with client:
        listed = client.expect("companion_list", timeout=15.0)
        assert listed["frame"] == companion_list([(0, client_item(HAWK_PRIME, 0, 255))]), listed
        # The period list follows the inventory (no timed companion: empty), and with it the progress is asked for.
        periods = client.expect("companion_periods", timeout=15.0)
        assert periods["frame"] == bytes([0xC2, 0x00, 0x08, 0x4E, 0x20, 0, 0, 0]), periods
        # The storage server answers the progress request (its line follows the answer).
        assert world["kestrin"].wait_for(f"[GDReqPexiPeriodInfoSelect][{PLAYER[1]}]"), world["kestrin"].output()
        # The twentieth kill meets the condition: its flag is sent once.
        flag = strike_hounds_until(client, world["terrain"], lambda: client.expect("companion_condition",
                                                                                  timeout=0.7))
        assert flag["frame"] == bytes([0xC1, 0x06, 0x4E, 0x07, 0x00, 0x01]), flag

    assert world["valdor"].wait_for(f"[PexiInvenItem] [{PLAYER[0]}][{PLAYER[1]}] Pexi Item Save Complete."), \
        world["valdor"].output()
    # Both slots are stored; the second holds no companion.
    assert wait_until(lambda: stored_progress(db) == f"0:5:{KILLS_NEEDED},1:0:0"), stored_progress(db)

    # Back in the world the stored progress completes the condition again at once.
    client, _ = enter_again(world, *PLAYER)
    with client:
        client.expect("companion_list", timeout=15.0)
        flag = client.expect("companion_condition", timeout=15.0)
        assert flag["frame"] == bytes([0xC1, 0x06, 0x4E, 0x07, 0x00, 0x01]), flag


def test_a_companion_in_the_second_slot_keeps_its_progress_too(second_slot_hunting_world):
    world, db = second_slot_hunting_world, second_slot_hunting_world["db"]
    client, _ = enter_world(world, *PLAYER, 0)
    with client:
        listed = client.expect("companion_list", timeout=15.0)
        assert listed["frame"] == companion_list([(1, client_item(HAWK_PRIME, 0, 255))]), listed
        client.expect("companion_periods", timeout=15.0)
        assert world["kestrin"].wait_for(f"[GDReqPexiPeriodInfoSelect][{PLAYER[1]}]"), world["kestrin"].output()
        flag = strike_hounds_until(client, world["terrain"], lambda: client.expect("companion_condition",
                                                                                  timeout=0.7))
        assert flag["frame"] == bytes([0xC1, 0x06, 0x4E, 0x07, 0x01, 0x01]), flag

    assert world["valdor"].wait_for(f"[PexiInvenItem] [{PLAYER[0]}][{PLAYER[1]}] Pexi Item Save Complete."), \
        world["valdor"].output()
    assert wait_until(lambda: stored_progress(db) == f"0:0:0,1:5:{KILLS_NEEDED}"), stored_progress(db)

    client, _ = enter_again(world, *PLAYER)
    with client:
        client.expect("companion_list", timeout=15.0)
        flag = client.expect("companion_condition", timeout=15.0)
        assert flag["frame"] == bytes([0xC1, 0x06, 0x4E, 0x07, 0x01, 0x01]), flag
