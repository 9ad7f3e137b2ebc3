"""The plain shop road and the warehouse. At the sample town merchant a character buys a sword (the price leaves
his zen, the sword arrives in the bag), has a worn sword repaired and sells the new one; at the vault keeper he
puts zen and the worn sword in the warehouse, leaves, comes back and finds both there. Each answer is checked
byte for byte against the money the character is stored with. Kestrin on a database of its own and Valdor on a
copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT,
PGUSER)."""
import time

import pytest

from support import enter_again, enter_world, hop_to, monsters_seen, needs_postgres, open_neighbour, psql, \
    start_world
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35                 # the server takes one gated request in 300 ms
PLAYER = ("test1", "Aldric")
MONEY = 1_000_000
MERCHANT = 251              # MonsterList.xml: Town Merchant
MERCHANT_CELL = (136, 149)  # ShopList.xml: the town merchant's shop
VAULT_KEEPER = 240          # MonsterList.xml: Vault Keeper
VAULT_CELL = (128, 149)     # MonsterSpawn.xml
SWORD = (0, 0)              # TownMerchant.xml sells the short sword
WORN_AT = 12                # the first bag position: a worn short sword
WORN_SERIAL = 0x6161
WORN_DURABILITY = 5
BAG_FIRST, BAG_LAST = 12, 75
DEPOSIT = 250_000
WAREHOUSE = msg.PLACE_WAREHOUSE


def code_of(item: bytes):
    """(category, index) of a 12-byte item: 0 index bits 0-7 | 3 bit 7 index bit 8 | 5 category in bits 4-7."""
    return item[5] >> 4, item[0] | ((item[3] & 0x80) << 1)


def stored_money(db):
    return int(psql(db, f"SELECT Money FROM vyronline.Character WHERE Name = '{PLAYER[1]}'"))


@pytest.fixture
def world(tmp_path, database, programs):
    blob = ks.inventory({WORN_AT: ks.stored_item(SWORD[0] * 512 + SWORD[1], durability=WORN_DURABILITY,
                                                 serial=WORN_SERIAL)}).hex()
    psql(database, f"UPDATE vyronline.Character SET Money = {MONEY}, Inventory = decode('{blob}', 'hex') "
                   f"WHERE Name = '{PLAYER[1]}'")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def walk_to(player, terrain, cell, npc_class):
    """Beside the NPC of that class standing on that cell; its create record once the viewport shows it."""
    hop_to(player, terrain, open_neighbour(terrain, cell, (player.x, player.y)))
    on_cell = [r for r in monsters_seen(player, npc_class, timeout=15.0)[npc_class] if (r["x"], r["y"]) == cell]
    if on_cell:
        return on_cell[0]
    shown = player.expect("monsters", where=lambda m: any(
        r["class"] == npc_class and (r["x"], r["y"]) == cell for r in m["records"]), timeout=15.0)
    return next(r for r in shown["records"] if r["class"] == npc_class and (r["x"], r["y"]) == cell)


def talk(player, npc):
    time.sleep(GATE)
    player.send(msg.npc_talk(npc["index"]))


def bag_of(player):
    listed = player.expect("inventory", timeout=10.0)
    return {e["position"]: bytes.fromhex(e["item"]) for e in listed["items"]}


def test_a_character_buys_has_a_sword_repaired_and_sells(world):
    db = world["db"]
    player, _ = enter_world(world, *PLAYER, 0)
    with player:
        worn = bag_of(player)[WORN_AT]
        merchant = walk_to(player, world["terrain"], MERCHANT_CELL, MERCHANT)
        talk(player, merchant)
        assert player.expect("talk_window", timeout=10.0)["frame"][:4] == bytes([0xC3, 0x0B, 0x30, 0x00])
        player.expect("box_list", timeout=10.0)

        # The purchase: the sword, given a serial by the storage service, lands in a bag cell, and the zen the
        # client is told of is what was paid.
        time.sleep(GATE)
        player.send(msg.shop_buy(3))  # the fourth good of the list: the short sword
        asked = player.expect("buy_result", timeout=10.0)
        assert asked["position"] == 0xFF, asked
        bought = player.expect("buy_result", timeout=10.0)
        assert BAG_FIRST <= bought["position"] <= BAG_LAST and bought["position"] != WORN_AT, bought
        assert code_of(bought["item"]) == SWORD, bought
        paid = player.expect("money", timeout=10.0)
        assert paid["money"] < MONEY, paid
        assert paid["frame"] == bytes([0xC3, 0x12, 0x22, 0xFE, 0, 0]) + paid["money"].to_bytes(4, "big") + bytes(8)
        after_purchase = paid["money"]

        # The repair of the worn sword: the answer carries the zen left, and its durability is full again.
        time.sleep(GATE)
        player.send(msg.item_repair(WORN_AT))
        repaired = player.expect("repair_result", timeout=10.0)
        assert 0 < repaired["money"] < after_purchase, repaired
        assert repaired["frame"] == bytes([0xC1, 0x08, 0x34, 0x00]) + repaired["money"].to_bytes(4, "little")
        durability = player.expect("durability", where=lambda m: m["position"] == WORN_AT, timeout=10.0)
        assert durability["durability"] > WORN_DURABILITY, durability
        after_repair = repaired["money"]

        # The sale of the new sword: the answer says sold with the zen after it, and the cell is empty.
        time.sleep(GATE)
        player.send(msg.shop_sell(bought["position"]))
        sold = player.expect("sell_result", timeout=10.0)
        assert sold["result"] == 1 and sold["money"] > after_repair, sold
        assert sold["frame"] == bytes([0xC1, 0x08, 0x33, 0x01]) + sold["money"].to_bytes(4, "little"), sold
        player.logout(0)
        player.wait_closed(timeout=10.0)

    deadline = time.time() + 30
    while time.time() < deadline and stored_money(db) != sold["money"]:
        time.sleep(0.2)
    assert stored_money(db) == sold["money"]


def deposit_and_store(world):
    """At the vault keeper: zen in, the worn sword into warehouse cell 0, the window closed; the zen left."""
    player, _ = enter_world(world, *PLAYER, 0)
    with player:
        worn = bag_of(player)[WORN_AT]
        keeper = walk_to(player, world["terrain"], VAULT_CELL, VAULT_KEEPER)
        talk(player, keeper)
        # An account without a stored warehouse gets the window and the zen, and no list.
        window = player.expect("talk_window", timeout=10.0)
        assert window["frame"][:4] == bytes([0xC3, 0x0B, 0x30, 0x02]), window
        opened = player.expect("warehouse_money", timeout=10.0)
        assert opened["frame"] == bytes([0xC1, 0x0C, 0x81, 0x01]) + (0).to_bytes(4, "little") + \
            MONEY.to_bytes(4, "little"), opened

        time.sleep(GATE)
        player.send(msg.warehouse_money(False, DEPOSIT))
        moved = player.expect("warehouse_money", timeout=10.0)
        assert moved["frame"] == bytes([0xC1, 0x0C, 0x81, 0x01]) + DEPOSIT.to_bytes(4, "little") + \
            (MONEY - DEPOSIT).to_bytes(4, "little"), moved

        time.sleep(GATE)
        put = player.move_item(WORN_AT, worn, 0, target_kind=WAREHOUSE, timeout=10.0)
        assert put["frame"] == bytes([0xC3, 0x11, 0x24, WAREHOUSE, 0x00]) + worn, put

        time.sleep(GATE)
        player.send(msg.warehouse_close())
        closed = player.expect("warehouse_closed", timeout=10.0)
        assert closed["frame"] == bytes([0xC1, 0x03, 0x82]), closed
        player.logout(0)
        player.wait_closed(timeout=10.0)
    return worn


def test_zen_and_an_item_left_in_the_warehouse_are_there_after_coming_back(world):
    worn = deposit_and_store(world)
    player, _ = enter_again(world, *PLAYER)
    with player:
        assert WORN_AT not in bag_of(player)
        keeper = walk_to(player, world["terrain"], VAULT_CELL, VAULT_KEEPER)
        talk(player, keeper)
        listed = player.expect("box_list", timeout=10.0)
        assert msg.box_items(listed) == {0: worn}, listed
        shown = player.expect("warehouse_money", timeout=10.0)
        assert shown["frame"] == bytes([0xC1, 0x0C, 0x81, 0x01]) + DEPOSIT.to_bytes(4, "little") + \
            (MONEY - DEPOSIT).to_bytes(4, "little"), shown
