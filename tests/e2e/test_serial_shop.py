"""A purchase of a serial item at the sample town merchant: the price leaves the zen at once, and the item, given
its serial by the storage service, arrives in the bag with a second purchase answer that names its position.
Kestrin on a database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs the
PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import enter_world, hop_to, monsters_seen, needs_postgres, open_neighbour, psql, start_world
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35                # the server takes one gated request in 300 ms
BUYER = ("test1", "Aldric")
MONEY = 50_000_000
MERCHANT = 251             # MonsterList.xml: Town Merchant
MERCHANT_CELL = (136, 149)  # ShopList.xml: the town merchant's shop (the one at 144, 149 serves game masters)
RING = (13, 8)             # TownMerchant.xml: a ring, sold like every good with Serial 1
BAG_FIRST, BAG_LAST = 12, 75


def code_of(item: bytes):
    """(category, index) of a 12-byte item: 0 index bits 0-7 | 3 bit 7 index bit 8 | 5 category in bits 4-7."""
    return item[5] >> 4, item[0] | ((item[3] & 0x80) << 1)


@pytest.fixture
def world(tmp_path, database, programs):
    psql(database, f"UPDATE vyronline.Character SET Money = {MONEY} WHERE Name = '{BUYER[1]}'")
    return start_world(tmp_path, database, programs)


def test_a_serial_purchase_delivers_the_item_the_storage_service_numbered(world):
    player, _ = enter_world(world, *BUYER, 0)
    with player:
        terrain = world["terrain"]
        hop_to(player, terrain, open_neighbour(terrain, MERCHANT_CELL, (player.x, player.y)))
        seen = monsters_seen(player, MERCHANT, timeout=15.0)[MERCHANT]
        merchant = next((m for m in seen if (m["x"], m["y"]) == MERCHANT_CELL), None)
        if merchant is None:  # the keeper beside it came into sight first
            merchant = player.expect("monsters", where=lambda m: any(
                r["class"] == MERCHANT and (r["x"], r["y"]) == MERCHANT_CELL for r in m["records"]), timeout=10.0)
            merchant = next(r for r in merchant["records"] if (r["x"], r["y"]) == MERCHANT_CELL)

        time.sleep(GATE)
        player.send(msg.npc_talk(merchant["index"]))
        assert player.expect("talk_window", timeout=10.0)["window"] == 0
        goods = msg.box_items(player.expect("box_list", timeout=10.0))
        position = next(p for p, item in goods.items() if code_of(item) == RING)

        time.sleep(GATE)
        player.send(msg.shop_buy(position))
        first = player.expect("buy_result", timeout=10.0)
        assert first["position"] == 0xFF, first  # nothing placed yet: the serial is asked for
        delivered = player.expect("buy_result", timeout=10.0)
        assert BAG_FIRST <= delivered["position"] <= BAG_LAST, delivered
        assert code_of(delivered["item"]) == RING, delivered
        world["valdor"].expect("[Shop Buy][ItemSerialCreateRecv][SUCCESS][Type:6664]")
