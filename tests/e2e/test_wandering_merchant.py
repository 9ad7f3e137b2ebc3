"""The wandering merchant of the sample world on a set clock: Valdor starts a little before half past, when the
merchant (class 492) comes to map 51 at (22, 225) for its ShopTime. Aldric stands beside that cell, talks to it and
gets its fixed list, and buys at shop slot 0: the price of the merchant file (PriceItem) leaves his zen, and the
storage service's serial brings him a random item of group 0 (0,0 or 0,1 in MossMerchantItem.xml) into his bag,
where it is stored. Kestrin on a database of its own and Valdor on free loopback ports. Needs the PostgreSQL server
of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

from support import clocked, enter_world, monsters_seen, needs_postgres, psql, start_world
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35                   # the server takes one gated request in 300 ms
MERCHANT = 492
VILLAGE = 51
CELL = (22, 225)              # MossMerchant.SpawnNpc
PRICE = 1000000               # MossMerchant.xml: PriceItem
ZEN = PRICE + 250000
GROUP_0 = {(0, 0), (0, 1)}    # MossMerchantItem.xml: the items of slot 0's group
BAG_FIRST, BAG_LAST = 12, 75


def test_a_purchase_at_the_wandering_merchant_gambles_and_takes_its_price(tmp_path, database, programs):
    psql(database, f"UPDATE vyronline.Character SET MapNumber = {VILLAGE}, MapPosX = {CELL[0] + 1}, "
                   f"MapPosY = {CELL[1]}, Money = {ZEN}, Inventory = NULL WHERE Name = 'Aldric'")
    world = start_world(tmp_path, database, clocked(programs, "2026-12-26 19:29:55"))
    player, _ = enter_world(world, "test1", "Aldric", VILLAGE)
    with player:
        merchant = next(r for r in monsters_seen(player, MERCHANT, timeout=30.0)[MERCHANT]
                        if (r["x"], r["y"]) == CELL)
        time.sleep(GATE)
        player.send(msg.npc_talk(merchant["index"]))
        opened = player.expect("talk_window", timeout=10.0)
        assert opened["frame"] == bytes([0xC3, 0x06, 0x30, 0x00, 0x27, 0x00]), opened["frame"].hex()
        listed = player.expect("box_list", timeout=10.0)
        assert len(listed["frame"]) == 71 and listed["count"] == 5, listed["frame"].hex()

        time.sleep(GATE)
        player.send(msg.shop_buy(0))
        paid = player.expect("money", where=lambda m: m["money"] == ZEN - PRICE, timeout=10.0)
        assert paid["frame"] == bytes([0xC3, 0x12, 0x22, 0xFE, 0, 0]) + struct.pack(">I", ZEN - PRICE) + bytes(8), \
            paid["frame"].hex()
        answered = player.expect("buy_result", timeout=10.0)
        assert answered["frame"] == bytes([0xC1, 0x10, 0x32, 0xFF]) + bytes(12), answered["frame"].hex()
        arrived = player.expect("inventory_item", timeout=15.0)
        item = arrived["frame"][5:]
        assert arrived["frame"][:4] == bytes([0xC1, 0x11, 0xF3, 0x14]), arrived["frame"].hex()
        place = arrived["frame"][4]
        assert BAG_FIRST <= place <= BAG_LAST, arrived["frame"].hex()
        assert (item[5] >> 4, item[0] | ((item[3] & 0x80) << 1)) in GROUP_0, item.hex()
        player.logout(0)
        player.wait_closed(timeout=10.0)
    deadline = time.time() + 30
    query = "SELECT Money FROM vyronline.Character WHERE Name = 'Aldric'"
    while time.time() < deadline and psql(database, query) != str(ZEN - PRICE):
        time.sleep(0.2)
    assert psql(database, query) == str(ZEN - PRICE)
    blob = bytes.fromhex(psql(database, "SELECT encode(Inventory, 'hex') FROM vyronline.Character WHERE Name = 'Aldric'"))
    record = blob[32 * place:32 * place + 32]
    serial = ks.stored_serial(record)
    assert record[0] == item[0] and serial not in (0, 2 ** 64 - 1), record.hex()
