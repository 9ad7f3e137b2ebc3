"""Two players trade through the trade window: Aldric asks Corvin, Corvin accepts, Aldric puts a sword and zen in,
both press OK, and each client is told the result, his new zen and his new inventory; the trade is stored with
both characters. A second trade into a full bag is refused for both, and Aldric keeps his sword and his zen. The
trade box takes nothing while the request waits, and however a trade ends (declined, cancelled, either side's
connection gone) the sword is stored in Aldric's bag. Kestrin on a database of its own and Valdor on a copy of the
sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import enter_world, join, needs_postgres, psql, sees, start_world
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35                    # the server takes one gated request in 300 ms
GIVER = ("test1", "Aldric")    # 15000 zen, on map 0 beside Corvin
TAKER = ("test2", "Corvin")    # no zen
SWORD = 0 * 512 + 0            # a short sword, 1 x 3 cells
SWORD_SERIAL = 0x5151
ARROWS = 4 * 512 + 15          # 1 x 1: a bag of them leaves no room
BAG = 12                       # the first bag position
BAG_CELLS = 64                 # 8 rows of 8 without expansions
ZEN = 1000
TRADE_BOX = 1                  # place kinds of the item move
INVENTORY = 0


def set_inventory(db, name, items):
    blob = ks.inventory(items).hex()
    psql(db, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex') WHERE Name = '{name}'")


def stored(db, name, column):
    return psql(db, f"SELECT {column} FROM vyronline.Character WHERE Name = '{name}'")


@pytest.fixture
def world(tmp_path, database, programs):
    set_inventory(database, GIVER[1], {BAG: ks.stored_item(SWORD, durability=20, serial=SWORD_SERIAL)})
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def inventory_of(client):
    """{position: 12 item bytes} of the latest inventory list the client got."""
    listed = client.expect("inventory", timeout=10.0)
    return {e["position"]: bytes.fromhex(e["item"]) for e in listed["items"]}


def side_by_side(giver, taker):
    """Town cells are drawn at random: the taker steps onto the giver's cell (a trade needs two cells or less),
    and the viewport pass shows each to the other; the taker's index as the giver sees it."""
    join(taker, giver)
    index = sees(giver, TAKER[1])
    sees(taker, GIVER[1])
    return index


def request_trade(giver, taker):
    """The request, still waiting for the taker's answer."""
    partner = side_by_side(giver, taker)
    time.sleep(GATE)
    giver.send(msg.trade_request(partner))
    asked = taker.expect("trade_request", timeout=10.0)
    assert asked["frame"] == bytes([0xC3, 0x0D, 0x36]) + msg.fixed(GIVER[1], 10), asked


def accept_trade(giver, taker):
    """The taker's acceptance: both windows open with the other's name."""
    taker.send(msg.trade_answer(True))
    for client, other in ((giver, TAKER[1]), (taker, GIVER[1])):
        opened = client.expect("trade_response", timeout=10.0)
        assert opened["result"] == 1 and opened["partner"] == other, opened


def open_trade(giver, taker):
    """The request and its acceptance."""
    request_trade(giver, taker)
    accept_trade(giver, taker)


def offer(giver, taker, sword):
    """The sword into trade position 0 and ZEN zen; the partner sees both."""
    time.sleep(GATE)
    giver.send(msg.item_move(INVENTORY, BAG, sword, TRADE_BOX, 0))
    moved = giver.expect("item_move", timeout=10.0)
    assert moved["frame"] == bytes([0xC3, 0x11, 0x24, TRADE_BOX, 0]) + sword, moved
    added = taker.expect("trade_item_added", timeout=10.0)
    assert added["frame"] == bytes([0xC1, 0x10, 0x39, 0]) + sword, added
    time.sleep(GATE)
    giver.send(msg.trade_money(ZEN))
    accepted = giver.expect("trade_zen_accepted", timeout=10.0)
    assert accepted["frame"] == bytes([0xC1, 0x04, 0x3A, 0x01]), accepted
    shown = taker.expect("trade_zen", timeout=10.0)
    assert shown["frame"] == bytes([0xC1, 0x08, 0x3B, 0x00]) + ZEN.to_bytes(4, "little"), shown


def press_ok(giver, taker):
    giver.send(msg.trade_ok(True))
    assert taker.expect("trade_ok", where=lambda m: m["value"] == 1, timeout=10.0)["frame"] == \
        bytes([0xC1, 0x04, 0x3C, 0x01])
    taker.send(msg.trade_ok(True))


def trade_the_sword(world):
    """Both enter, Aldric offers his sword and the zen, both press OK; (giver, taker, the sword's 12 bytes, the
    taker's inventory at his world entry)."""
    giver, _ = enter_world(world, *GIVER, 0)
    taker, _ = enter_world(world, *TAKER, 0)
    sword = inventory_of(giver)[BAG]
    before = inventory_of(taker)
    open_trade(giver, taker)
    offer(giver, taker, sword)
    press_ok(giver, taker)
    return giver, taker, sword, before


def leave(client):
    client.logout(0)
    client.wait_closed(timeout=10.0)


def both_told_of_the_trade(giver, taker):
    """Each side gets the trade's result (done) and his new zen."""
    for client, money in ((giver, 15000 - ZEN), (taker, ZEN)):
        done = client.expect("trade_result", timeout=10.0)
        assert done["frame"] == bytes([0xC1, 0x04, 0x3D, 0x01]), done
        zen = client.expect("money", where=lambda m: m["money"] == money, timeout=10.0)
        assert zen["money"] == money, zen


def wait_stored_money(db, name, money):
    deadline = time.time() + 30
    while time.time() < deadline and stored(db, name, "Money") != str(money):
        time.sleep(0.2)
    assert stored(db, name, "Money") == str(money)


def test_a_sword_and_zen_change_hands_and_both_see_it(world):
    valdor, db = world["valdor"], world["db"]
    giver, taker, sword, before = trade_the_sword(world)
    with giver, taker:
        both_told_of_the_trade(giver, taker)
        assert BAG not in inventory_of(giver)
        assert before == {}, before
        received = inventory_of(taker)
        assert list(received.values()) == [sword], received
        valdor.expect("[test2][Corvin],[test1][Aldric] Money Trade (0) (1000)")
        leave(giver)
        leave(taker)

    # Both characters are stored with the trade.
    wait_stored_money(db, TAKER[1], ZEN)
    assert stored(db, GIVER[1], "Money") == str(15000 - ZEN)
    blob = bytes.fromhex(stored(db, TAKER[1], "encode(Inventory, 'hex')"))
    assert any(blob[32 * p:32 * p + 32] == ks.stored_item(SWORD, durability=20, serial=SWORD_SERIAL)
               for p in range(12, 204)), "the sword is in Corvin's stored bag"


def test_a_trade_into_a_full_bag_is_refused_and_nothing_is_lost(world):
    db = world["db"]
    set_inventory(db, TAKER[1], {BAG + k: ks.stored_item(ARROWS, durability=10, serial=0x9000 + k)
                                 for k in range(BAG_CELLS)})
    giver, taker, sword, before = trade_the_sword(world)
    with giver, taker:
        for client in (giver, taker):
            refused = client.expect("trade_result", where=lambda m: m["value"] != 0, timeout=10.0)
            assert refused["frame"] == bytes([0xC1, 0x04, 0x3D, 0x02]), refused
        # The cancel gave Aldric his bag and his zen back.
        assert giver.expect("money", where=lambda m: m["money"] == 15000, timeout=10.0)["money"] == 15000
        assert inventory_of(giver).get(BAG) == sword
        kept = inventory_of(taker)
        assert kept == before and len(kept) == BAG_CELLS, kept
        leave(giver)
        leave(taker)
    assert stored(db, TAKER[1], "Money") == "0"


def test_a_sword_taken_back_during_an_open_trade_stays_with_its_owner_only(world):
    # The move road of an open trade: the sword goes into the trade box, Corvin agrees, Aldric cannot move the
    # sword from the box into his warehouse, then takes it back out; Corvin's agreement is withdrawn, and the
    # trade both then agree to gives the zen alone. The sword is never in two places.
    db = world["db"]
    giver, _ = enter_world(world, *GIVER, 0)
    taker, _ = enter_world(world, *TAKER, 0)
    with giver, taker:
        sword = inventory_of(giver)[BAG]
        open_trade(giver, taker)
        offer(giver, taker, sword)
        time.sleep(GATE)
        taker.send(msg.trade_ok(True))
        assert giver.expect("trade_ok", where=lambda m: m["value"] == 1, timeout=10.0)["frame"] == \
            bytes([0xC1, 0x04, 0x3C, 0x01])

        # Out of the trade box into a warehouse that is not open: refused, the sword stays in the box.
        time.sleep(GATE)
        stored_away = giver.move_item(0, sword, 0, source_kind=TRADE_BOX, target_kind=msg.PLACE_WAREHOUSE,
                                      timeout=10.0)
        assert stored_away["frame"] == bytes([0xC3, 0x11, 0x24, 0xFF, 0x00]) + sword, stored_away

        time.sleep(GATE)
        back = giver.move_item(0, sword, BAG, source_kind=TRADE_BOX, target_kind=INVENTORY, timeout=10.0)
        assert back["frame"] == bytes([0xC3, 0x11, 0x24, INVENTORY, BAG]) + sword, back
        left = taker.expect("trade_item_left", timeout=10.0)
        assert left["frame"] == bytes([0xC1, 0x04, 0x38, 0x00]), left
        withdrawn = taker.expect("trade_ok", where=lambda m: m["value"] != 1, timeout=10.0)
        assert withdrawn["frame"] == bytes([0xC1, 0x04, 0x3C, 0x02]), withdrawn
        own = giver.expect("trade_ok", where=lambda m: m["value"] == 0, timeout=10.0)
        assert own["frame"] == bytes([0xC1, 0x04, 0x3C, 0x00]), own

        time.sleep(GATE)
        press_ok(giver, taker)
        both_told_of_the_trade(giver, taker)
        assert inventory_of(giver).get(BAG) == sword
        assert inventory_of(taker) == {}
        leave(giver)
        leave(taker)

    wait_stored_money(db, TAKER[1], ZEN)
    holders = sword_holders(db)
    assert [name for name, _ in holders] == [GIVER[1]], holders


def sword_holders(db):
    """(name, position) of every stored copy of the sword in both characters' inventories."""
    mine = ks.stored_item(SWORD, durability=20, serial=SWORD_SERIAL)
    holders = []
    for name in (GIVER[1], TAKER[1]):
        blob = bytes.fromhex(stored(db, name, "encode(Inventory, 'hex')"))
        holders += [(name, p) for p in range(0, 204) if blob[32 * p:32 * p + 32] == mine]
    return holders


def refused_while_asked(giver, sword):
    """The sword into the trade box while the request waits for its answer: refused, it stays in the bag."""
    time.sleep(GATE)
    early = giver.move_item(BAG, sword, 0, target_kind=TRADE_BOX, timeout=10.0)
    assert early["frame"] == bytes([0xC3, 0x11, 0x24, 0xFF, 0x00]) + sword, early


def declined(giver, taker, sword):
    taker.send(msg.trade_answer(False))
    answer = giver.expect("trade_response", timeout=10.0)
    assert answer["result"] == 0 and answer["partner"] == TAKER[1], answer
    return [giver]


def told_of_the_cancel(client):
    cancelled = client.expect("trade_result", timeout=10.0)
    assert cancelled["frame"] == bytes([0xC1, 0x04, 0x3D, 0x00]), cancelled


def accepted_then_cancelled(giver, taker, sword):
    accept_trade(giver, taker)
    offer(giver, taker, sword)
    time.sleep(GATE)
    giver.send(msg.trade_cancel())
    told_of_the_cancel(giver)
    told_of_the_cancel(taker)
    assert inventory_of(giver).get(BAG) == sword
    return [giver, taker]


def drops_mid_trade(side):
    """The road on which one side's connection goes with the sword in the box (a trading player's log-out request
    is refused); the other side is told of the cancel."""
    def road(giver, taker, sword):
        accept_trade(giver, taker)
        offer(giver, taker, sword)
        gone, stays = (giver, taker) if side == "giver" else (taker, giver)
        gone.close()
        told_of_the_cancel(stays)
        return [stays]
    road.__name__ = f"the_{side}_drops_mid_trade"
    return road


ROADS = [declined, accepted_then_cancelled, drops_mid_trade("giver"), drops_mid_trade("taker")]


@pytest.mark.parametrize("road", ROADS, ids=lambda road: road.__name__)
def test_the_sword_is_stored_with_its_owner_whatever_ends_the_trade(world, road):
    # Each road tries the trade box first while the request still waits: refused. However the trade then ends,
    # the giver's stored bag holds the sword where it was, and the taker's holds none.
    db = world["db"]
    giver, _ = enter_world(world, *GIVER, 0)
    taker, _ = enter_world(world, *TAKER, 0)
    # The stored zen is set aside while both play: the save of each one's leave writes it back.
    psql(db, f"UPDATE vyronline.Character SET Money = 1 WHERE Name IN ('{GIVER[1]}', '{TAKER[1]}')")
    with giver, taker:
        sword = inventory_of(giver)[BAG]
        request_trade(giver, taker)
        refused_while_asked(giver, sword)
        for client in road(giver, taker, sword):
            leave(client)

    wait_stored_money(db, GIVER[1], 15000)
    wait_stored_money(db, TAKER[1], 0)
    assert sword_holders(db) == [(GIVER[1], BAG)]
