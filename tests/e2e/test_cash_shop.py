"""The cash shop: Aldric opens the shop, sees his balances, buys a package with goblin points (sending the
request twice) and finds it once in his box; the balance is taken once. He gives a package to Corvin, who
finds the gift in his gift box, and the reward storage opens for both. Kestrin on a database of its own and
Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST,
PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import enter_world, needs_postgres, psql, start_world
from tests.client import messages as msg
from tests.client.valdor_client import NoFrame

pytestmark = needs_postgres

BUYER = ("test1", "Aldric")
RECEIVER = ("test2", "Corvin")
OWN_BOX, GIFT_BOX = 83, 71
# Sample catalogue: package 1001 holds product 1101 (base 11) for 500 goblin points (currency 3); package 1002
# holds products 11, 12 and 13 for 250 QuellC (currency 1) and gives 20 goblin points with it.
PACKAGE, PRODUCT_BASE, PRODUCT_MAIN, PRICE = 1001, 11, 1101, 500
GIFT_PACKAGE, GIFT_PRICE, GIFT_BONUS = 1002, 250, 20
GIFT_TEXT = "Happy travels"


def c1(*body):
    return bytes([0xC1, len(body) + 2]) + bytes(body)


def points_frame(quell_c, quell_p, duziri):
    return bytes([0xC1, 29, 0xD2, 0x01, 0]) + struct.pack("<ddd", quell_c, quell_p, duziri)


def box_count_frame(items, entries, page, pages):
    return bytes([0xC1, 12, 0xD2, 0x06]) + struct.pack("<HHHH", items, entries, page, pages)


def balances(db, account):
    row = psql(db, f"SELECT QuellC::int || ',' || QuellP::int || ',' || DuziriPoint::int "
                   f"FROM vyronline.T_InGameShop_Point WHERE AccountID = '{account}'")
    return tuple(int(v) for v in row.split(","))


def wait_balances(db, account, wanted, timeout=15):
    deadline = time.time() + timeout
    while time.time() < deadline and balances(db, account) != wanted:
        time.sleep(0.2)
    return balances(db, account)


def ask_points(client):
    client.send(msg.cash_shop_points())
    return client.expect("cash_shop_points", timeout=10.0)["frame"]


def shop_anywhere(work):
    data = work.parent / "Data" / "CashShop.xml"
    data.write_text(data.read_text().replace('OpenOnAllZone="0"', 'OpenOnAllZone="1"'))


@pytest.fixture
def world(tmp_path, database, programs):
    for account, quell_c, duziri in ((BUYER[0], 1000, 1000), (RECEIVER[0], 0, 0)):
        psql(database, f"DELETE FROM vyronline.T_InGameShop_Point WHERE AccountID = '{account}'")
        psql(database, f"INSERT INTO vyronline.T_InGameShop_Point (AccountID, QuellC, QuellP, DuziriPoint) "
                       f"VALUES ('{account}', {quell_c}, 0, {duziri})")
    psql(database, "DELETE FROM vyronline.CashShopInventory")
    world = start_world(tmp_path, database, programs, before_start=shop_anywhere)
    world["db"] = database
    return world


def test_a_purchase_takes_the_balance_once_and_a_gift_reaches_its_receiver(world):
    db = world["db"]
    buyer, _ = enter_world(world, *BUYER, 0)
    with buyer:
        # At character load: the shop is on, then the script and banner versions of the sample CashShop.xml.
        assert buyer.expect("cash_shop_on", timeout=10.0)["frame"] == c1(0xD2, 0x00)
        assert buyer.expect("cash_shop_script", timeout=10.0)["frame"] == \
            bytes([0xC1, 10, 0xD2, 0x0C]) + struct.pack("<HHH", 512, 2014, 1)
        assert buyer.expect("cash_shop_banner", timeout=10.0)["frame"] == \
            bytes([0xC1, 10, 0xD2, 0x15]) + struct.pack("<HHH", 583, 2014, 1)
        # and the balances, asked for at log-in
        assert buyer.expect("cash_shop_points", timeout=10.0)["frame"] == points_frame(1000, 0, 1000)

        buyer.send(msg.cash_shop_open())
        assert buyer.expect("cash_shop_window", timeout=10.0)["frame"] == c1(0xD2, 0x02, 1)
        assert ask_points(buyer) == points_frame(1000, 0, 1000)

        # The same purchase twice in one write: the second finds the first in flight and is dropped.
        once = buyer.framer.wrap(msg.cash_shop_buy(PACKAGE), False)
        buyer.link.send(once + once)
        assert buyer.expect("cash_shop_bought", timeout=10.0)["frame"] == c1(0xD2, 0x03, 0)
        with pytest.raises(NoFrame):
            buyer.expect("cash_shop_bought", timeout=2.0)
        assert wait_balances(db, BUYER[0], (1000, 0, 1000 - PRICE)) == (1000, 0, 1000 - PRICE)
        assert ask_points(buyer) == points_frame(1000, 0, 1000 - PRICE)

        buyer.send(msg.cash_shop_list(1, OWN_BOX))
        assert buyer.expect("cash_shop_box", timeout=10.0)["frame"] == box_count_frame(1, 1, 1, 1)
        row = buyer.expect("cash_shop_item", timeout=10.0)
        assert row["frame"][12:] == struct.pack("<iiidB", PACKAGE, PRODUCT_BASE, PRODUCT_MAIN, PRICE, 80), row
        assert len(row["frame"]) == 33 and row["frame"][:4] == bytes([0xC1, 33, 0xD2, 0x0D]), row

        # A gift of a three-product package, paid by the buyer in QuellC, with its bonus goblin points.
        buyer.send(msg.cash_shop_gift(GIFT_PACKAGE, RECEIVER[1], GIFT_TEXT))
        assert buyer.expect("cash_shop_gifted", timeout=10.0)["frame"] == c1(0xD2, 0x04, 0)
        wanted = (1000 - GIFT_PRICE, 0, 1000 - PRICE + GIFT_BONUS)
        assert wait_balances(db, BUYER[0], wanted) == wanted

        buyer.send(msg.reward_storage_open())
        assert buyer.expect("reward_storage_open", timeout=10.0)["frame"] == c1(0x4F, 0x05, 0)

    receiver, _ = enter_world(world, *RECEIVER, 0)
    with receiver:
        receiver.send(msg.cash_shop_list(0, GIFT_BOX))
        assert receiver.expect("cash_shop_box", timeout=10.0)["frame"] == box_count_frame(3, 3, 1, 1)
        gifts = [receiver.expect("cash_shop_gift", timeout=10.0) for _ in range(3)]
        assert sorted(g["product_base"] for g in gifts) == [11, 12, 13], gifts
        for g in gifts:
            f = g["frame"]
            assert len(f) == 244 and f[:4] == bytes([0xC1, 244, 0xD2, 0x0E]), g
            assert f[12:16] == struct.pack("<i", GIFT_PACKAGE) and f[32] == 80, g
            assert f[33:44] == msg.fixed(BUYER[1], 11) and f[44:244] == msg.fixed(GIFT_TEXT, 200), g
        receiver.send(msg.cash_shop_list(1, OWN_BOX))
        assert receiver.expect("cash_shop_box", timeout=10.0)["frame"] == box_count_frame(0, 0, 0, 0)
        assert balances(db, RECEIVER[0]) == (0, 0, 0)


def test_the_item_kind_query_answers_at_once(world):
    client, _ = enter_world(world, *BUYER, 0)
    with client:
        for code, kind in ((13 * 512 + 43, 2), (14 * 512 + 13, 3)):
            client.send(msg.cash_shop_kind(code))
            assert client.expect("cash_shop_kind", timeout=10.0)["frame"] == \
                bytes([0xC1, 8, 0xD2, 0x0F]) + struct.pack("<H", code) + bytes([kind, 0])
