"""Personal shops and the buy-back of sold items. Aldric prices the sword in his shop band and opens his shop;
Corvin asks for the list and buys it: the sword and the zen (less the 1 % commission) change hands once, the
sold-out shop closes, and both characters are stored so. An offline shop: Aldric turns his open shop into an
offline one with the offline-trade command and his client is closed, Corvin still buys from it, and the sold-out
offline character leaves the world with its takings stored. Corvin sells a +7 sword to the town merchant and buys
it back from his buy-back list with the time key the list showed. Kestrin on a database of its own and Valdor
on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT,
PGUSER)."""
import time

import pytest

from support import enter_world, join, needs_postgres, open_merchant_shop, psql, sees, start_world
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35                    # the server takes one gated request in 300 ms
SELLER = ("test1", "Aldric")   # 15000 zen, level 12
BUYER = ("test2", "Corvin")    # given 1000 zen
SWORD = 0 * 512 + 0            # a short sword
SWORD_SERIAL = 0x5151
SHOP_POSITION = 204            # the first position of the shop band
PRICE = 150
COMMISSION = 2                 # 1 % of 150, rounded half up
BAG = 12


def set_inventory(db, name, items):
    blob = ks.inventory(items).hex()
    psql(db, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex') WHERE Name = '{name}'")


def stored(db, name, column):
    return psql(db, f"SELECT {column} FROM vyronline.Character WHERE Name = '{name}'")


def leave(client):
    client.logout(0)
    client.wait_closed(timeout=10.0)


def wait_stored(db, name, column, value, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline and stored(db, name, column) != value:
        time.sleep(0.2)
    return stored(db, name, column)


def open_shop(seller):
    """The seller prices the sword in his shop band and opens his shop, each answer byte for byte."""
    time.sleep(GATE)
    seller.send(msg.pshop_set_price(SHOP_POSITION, PRICE))
    priced = seller.expect("pshop_price", timeout=10.0)
    assert priced["frame"] == bytes([0xC1, 0x06, 0x3F, 0x01, 0x01, SHOP_POSITION]), priced
    seller.send(msg.pshop_open("Fine blades"))
    opened = seller.expect("pshop_open", timeout=10.0)
    assert opened["frame"] == bytes([0xC1, 0x05, 0x3F, 0x02, 0x01]), opened


@pytest.fixture
def world(tmp_path, database, programs):
    set_inventory(database, SELLER[1], {SHOP_POSITION: ks.stored_item(SWORD, durability=20, serial=SWORD_SERIAL)})
    psql(database, f"UPDATE vyronline.Character SET Money = 1000 WHERE Name = '{BUYER[1]}'")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def test_a_shop_item_and_its_price_change_hands_once(world):
    db = world["db"]
    seller, _ = enter_world(world, *SELLER, 0)
    buyer, _ = enter_world(world, *BUYER, 0)
    with seller, buyer:
        join(buyer, seller)
        seller_index = sees(buyer, SELLER[1])

        open_shop(seller)

        buyer.send(msg.pshop_list_request(seller_index))
        listed = buyer.expect("pshop_list", timeout=10.0)
        assert listed["result"] == 1 and listed["seller"] == seller_index, listed
        assert listed["seller_name"] == SELLER[1] and listed["title"] == "Fine blades", listed
        assert [(e["position"], e["zen"], e["jewels"]) for e in listed["entries"]] == \
            [(SHOP_POSITION, PRICE, [0, 0, 0])], listed
        sword = listed["entries"][0]["item"]

        buyer.send(msg.pshop_buy(seller_index, SELLER[1], SHOP_POSITION, SWORD, PRICE))
        bought = buyer.expect("pshop_buy", timeout=10.0)
        assert bought["result"] == 1 and bought["seller"] == seller_index, bought
        assert BAG <= bought["position"] < 76 and bought["item"] == sword, bought
        assert buyer.expect("money", where=lambda m: m["money"] == 1000 - PRICE, timeout=10.0)
        assert seller.expect("money", where=lambda m: m["money"] == 15000 + PRICE - COMMISSION, timeout=10.0)
        closed = seller.expect("pshop_closed", timeout=10.0)
        assert closed["frame"] == bytes([0xC1, 0x07, 0x3F, 0x03, 0x01]) + seller_index.to_bytes(2, "big"), closed

        # The same item asked for again: the shop is closed, nothing moves a second time.
        buyer.send(msg.pshop_buy(seller_index, SELLER[1], SHOP_POSITION, SWORD, PRICE))
        again = buyer.expect("pshop_buy", timeout=10.0)
        assert again["frame"] == bytes([0xC1, 0x14, 0x3F, 0x06, 0x03]) + seller_index.to_bytes(2, "big") + \
            bytes(13), again
        leave(seller)
        leave(buyer)

    assert wait_stored(db, BUYER[1], "Money", str(1000 - PRICE)) == str(1000 - PRICE)
    assert wait_stored(db, SELLER[1], "Money", str(15000 + PRICE - COMMISSION)) == str(15000 + PRICE - COMMISSION)
    bought_blob = bytes.fromhex(stored(db, BUYER[1], "encode(Inventory, 'hex')"))
    sold_blob = bytes.fromhex(stored(db, SELLER[1], "encode(Inventory, 'hex')"))
    record = ks.stored_item(SWORD, durability=20, serial=SWORD_SERIAL)
    assert sum(bought_blob[32 * p:32 * p + 32] == record for p in range(12, 204)) == 1
    assert record not in [sold_blob[32 * p:32 * p + 32] for p in range(237)]


def test_an_offline_shop_keeps_selling_after_its_player_left(world):
    db = world["db"]
    seller, _ = enter_world(world, *SELLER, 0)
    buyer, _ = enter_world(world, *BUYER, 0)
    with seller, buyer:
        join(buyer, seller)
        seller_index = sees(buyer, SELLER[1])
        open_shop(seller)

        seller.say("/offtrade zen", wait=False)
        started = seller.expect("notice", where=lambda m: m["text"] == "Offline trade started.", timeout=10.0)
        assert started["frame"] == msg.notice_frame("Offline trade started.", 1), started["frame"].hex()
        assert seller.wait_closed(timeout=10.0), "the offline trader's client is closed"

        # The character stays: the shop answers with the zen shop's title.
        buyer.send(msg.pshop_list_request(seller_index))
        listed = buyer.expect("pshop_list", timeout=10.0)
        assert listed["result"] == 1 and listed["title"] == "Zen shop", listed
        buyer.send(msg.pshop_buy(seller_index, SELLER[1], SHOP_POSITION, SWORD, PRICE))
        bought = buyer.expect("pshop_buy", timeout=10.0)
        assert bought["result"] == 1 and bought["seller"] == seller_index, bought
        assert buyer.expect("money", where=lambda m: m["money"] == 1000 - PRICE, timeout=10.0)
        leave(buyer)

    # Sold out: the offline character leaves the world and is stored with its takings.
    paid = str(15000 + PRICE - COMMISSION)
    assert wait_stored(db, SELLER[1], "Money", paid) == paid
    deadline = time.time() + 30
    online = f"SELECT ConnectStat FROM vyronline.MEMB_STAT WHERE memb___id = '{SELLER[0]}'"
    while time.time() < deadline and psql(db, online) != "0":
        time.sleep(0.2)
    assert psql(db, online) == "0", "the offline trader's account is logged out"

def test_a_sold_item_is_bought_back(world):
    db = world["db"]
    set_inventory(db, BUYER[1], {BAG: ks.stored_item(SWORD, level=7, durability=20, serial=0x6262)})
    psql(db, f"UPDATE vyronline.Character SET Money = 100000 WHERE Name = '{BUYER[1]}'")
    player, _ = enter_world(world, *BUYER, 0)
    with player:
        open_merchant_shop(player, world["terrain"])

        time.sleep(GATE)
        player.send(msg.shop_sell(BAG))
        sold = player.expect("sell_result", timeout=10.0)
        assert sold["result"] == 1, sold
        paid = sold["money"] - 100000

        time.sleep(GATE)
        player.send(msg.restore_list_open())
        listed = player.expect("restore_list", timeout=10.0)
        assert listed["refresh"] == 0 and len(listed["entries"]) == 1, listed
        entry = listed["entries"][0]
        assert entry["price"] == paid + paid * 10 // 100 and entry["count"] == 1 and entry["slot"] == 0, entry
        assert 86000 < entry["seconds"] <= 86340, entry

        time.sleep(GATE)
        player.send(msg.restore_item(entry["seconds"] + 5, entry["price"], SWORD, 0))
        refused = player.expect("restore_result", timeout=10.0)
        assert refused["frame"] == bytes([0xC1, 0x05, 0x6F, 0x02, 0xFE]), refused

        player.send(msg.restore_item(entry["seconds"], entry["price"], SWORD, 0))
        inventory = player.expect("inventory", timeout=10.0)
        assert any(bytes.fromhex(e["item"]) == entry["item"] for e in inventory["items"]), inventory
        assert player.expect("restore_list", timeout=10.0)["refresh"] == 1
        left = sold["money"] - entry["price"]
        assert player.expect("money", where=lambda m: m["money"] == left, timeout=10.0)
        restored = player.expect("restore_result", timeout=10.0)
        assert restored["frame"] == bytes([0xC1, 0x05, 0x6F, 0x02, 0x00]), restored
        leave(player)

    assert wait_stored(db, BUYER[1], "Money", str(left)) == str(left)
    blob = bytes.fromhex(stored(db, BUYER[1], "encode(Inventory, 'hex')"))
    assert any(blob[32 * p:32 * p + 32] == ks.stored_item(SWORD, level=7, durability=20, serial=0x6262)
               for p in range(12, 204))
