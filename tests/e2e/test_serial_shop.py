"""A purchase of a serial item at the sample town merchant: the price leaves the zen at once, and the item, given
its serial by the storage service, arrives in the bag with a second purchase answer that names its position.
Kestrin on a database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs the
PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import enter_world, needs_postgres, open_merchant_shop, psql, start_world
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35                # the server takes one gated request in 300 ms
BUYER = ("test1", "Aldric")
MONEY = 50_000_000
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
        open_merchant_shop(player, world["terrain"])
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
