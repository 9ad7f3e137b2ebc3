"""The bots of the sample bot list stand in the start town as characters. Aldric asks the buffer Blessa for a
trade: she gives him her two buffs, says her thanks and takes her price in zen, and no trade window opens. He
then trades three jewels of grace to the crafter Smithy, who shows him the jewel of spirit they make and, on OK,
creates it in his bag. The shop bot Tallow lists its goods to him and sells him jewels of bless for zen, and its shop
stays stocked; its sword, bought twice, comes from the storage service each time with a serial of its own. Kestrin on a database of its own and Valdor on a copy of the sample data, on free loopback
ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import enter_world, join, needs_postgres, psql, sees, start_world
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35                   # the server takes one gated request in 300 ms
PLAYER = ("test1", "Aldric")  # 15000 zen, on map 0
ZEN = 15000
BUFFER = ("Blessa", (140, 130), 2000)   # data/Data/Character/BotList.xml: name, cell, price
CRAFTER = ("Smithy", (136, 130))
SHOP_BOT = ("Tallow", (144, 130), "Tallow's Provisions")
# data/Data/Character/Bots/ShopBot.xml: its first goods, placed at the first shop position
BLESS, BLESS_PRICE, SHOP_POSITION = 14 * 512 + 13, 300, 204
# and its sword (0,1) of level 3, which a serial check on (the sample's ItemSerialCheck 1) lets out only with a serial
SWORD, SWORD_LEVEL, SWORD_PRICE = 0 * 512 + 1, 3, 12000
# data/Data/Character/Bots/BuffBot.xml: buff, group (its EffectType in BuffEffectManager.xml), duration, value
BUFFS = ((1, 1, 600, 25), (2, 2, 600, 20))
THANKS = "Take my blessings, traveller."  # language text 367
GRACE = 14 * 512 + 13
SPIRIT = 14 * 512 + 14
BAG = 12
INVENTORY = 0
TRADE_BOX = 1


@pytest.fixture
def world(tmp_path, database, programs):
    blob = ks.inventory({BAG + k: ks.stored_item(GRACE, durability=1, serial=0x7700 + k) for k in range(3)}).hex()
    psql(database, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex') WHERE Name = '{PLAYER[1]}'")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def buff_frame(buff, group, seconds, value):
    """C1 20 2D as a buff added with its first effect: group, effect type, operation 0, time, buff, value."""
    return (bytes([0xC1, 0x20, 0x2D, 0]) + struct.pack("<HHB3xI", group, group, 0, seconds) + bytes([buff]) +
            bytes(13) + struct.pack("<H", value))


def money_frame(zen):
    """C3 12 22 FE: the zen, high byte first, at 6."""
    return bytes([0xC3, 0x12, 0x22, 0xFE, 0, 0]) + struct.pack(">I", zen) + bytes(8)


def leave(client):
    """The character logs out to the character list and the client's connection ends."""
    client.logout(0)
    client.wait_closed(timeout=10.0)


def stored_money(db, money):
    """The player's stored zen once it reads `money`, or what it reads after 30 s."""
    deadline = time.time() + 30
    query = f"SELECT Money FROM vyronline.Character WHERE Name = '{PLAYER[1]}'"
    while time.time() < deadline and psql(db, query) != str(money):
        time.sleep(0.2)
    return psql(db, query)


def stand_beside(client, cell, name):
    """The character steps next to the bot's cell; the bot's index once the viewport shows it."""
    join(client, (cell[0] + 1, cell[1]))
    return sees(client, name)


def shop_bot_list(client):
    """Beside the shop bot, its list asked for: (the bot's index, the list)."""
    bot = stand_beside(client, SHOP_BOT[1], SHOP_BOT[0])
    time.sleep(GATE)
    client.send(msg.pshop_list_request(bot))
    return bot, client.expect("pshop_list", timeout=10.0)


def test_the_buffer_buffs_a_character_that_asks_it_for_a_trade(world):
    client, _ = enter_world(world, *PLAYER, 0)
    with client:
        bot = stand_beside(client, BUFFER[1], BUFFER[0])
        time.sleep(GATE)
        client.send(msg.trade_request(bot))
        for buff, group, seconds, value in BUFFS:
            added = client.expect("buff_effect", where=lambda m, b=buff: m["buff"] == b, timeout=10.0)
            assert added["frame"] == buff_frame(buff, group, seconds, value), added
        said = client.expect("object_speech", where=lambda m: m["index"] == bot, timeout=10.0)
        assert said["frame"] == bytes([0xC1, len(THANKS) + 6, 0x01]) + struct.pack(">H", bot) + \
            THANKS.encode() + b"\0", said
        paid = client.expect("money", where=lambda m: m["money"] == ZEN - BUFFER[2], timeout=10.0)
        assert paid["frame"] == money_frame(ZEN - BUFFER[2]), paid
        assert not any(m["name"] == "trade_response" for m in client.backlog), "no trade window opens"
        assert world["valdor"].wait_for(f"[{PLAYER[0]}][{PLAYER[1]}] Use buff bot"), world["valdor"].output()
        leave(client)
    # Leaving without an evolving monster out stores no evolving-monster score.
    assert world["valdor"].wait_for(f"({PLAYER[1]}) Character closed"), world["valdor"].output()
    time.sleep(1)
    assert psql(world["db"], "SELECT count(*) FROM vyronline.Zolt_EvoMonRanking") == "0"


def test_the_crafter_turns_the_traded_jewels_into_its_product(world):
    client, _ = enter_world(world, *PLAYER, 0)
    with client:
        listed = client.expect("inventory", timeout=10.0)
        jewels = {e["position"]: bytes.fromhex(e["item"]) for e in listed["items"]}
        assert sorted(jewels) == [BAG, BAG + 1, BAG + 2], jewels
        bot = stand_beside(client, CRAFTER[1], CRAFTER[0])
        time.sleep(GATE)
        client.send(msg.trade_request(bot))
        opened = client.expect("trade_response", timeout=10.0)
        assert opened["frame"] == bytes([0xC1, 0x14, 0x37, 0x01]) + msg.fixed(CRAFTER[0], 10) + \
            struct.pack("<HI", 400, 0), opened

        for k, position in enumerate(sorted(jewels)):
            time.sleep(GATE)
            client.send(msg.item_move(INVENTORY, position, jewels[position], TRADE_BOX, k))
            moved = client.expect("item_move", timeout=10.0)
            assert moved["frame"] == bytes([0xC3, 0x11, 0x24, TRADE_BOX, k]) + jewels[position], moved
            if k < 2:
                # Fewer jewels than the recipe's three: the bot's side shows nothing.
                left = client.expect("trade_item_left", timeout=10.0)
                assert left["frame"] == bytes([0xC1, 0x04, 0x38, 0x01]), left
        shown = client.expect("trade_item_added", where=lambda m: m["position"] == 1, timeout=10.0)
        product = shown["frame"][4:16]
        assert shown["frame"][:4] == bytes([0xC1, 0x10, 0x39, 0x01]), shown
        assert product[0] == SPIRIT & 0xFF and product[5] >> 4 == 14 & 0x0F, product.hex()

        time.sleep(GATE)
        client.send(msg.trade_ok(True))
        done = client.expect("trade_result", timeout=15.0)
        assert done["frame"] == bytes([0xC1, 0x04, 0x3D, 0x01]), done
        # The product comes from the storage service's serial into the first free bag position: the old
        # positions of the jewels, now empty.
        arrived = client.expect("inventory_item", timeout=15.0)
        assert arrived["frame"] == bytes([0xC1, 0x11, 0xF3, 0x14, BAG]) + product, arrived


def test_the_shop_bot_sells_its_goods_and_stays_stocked(world):
    client, _ = enter_world(world, *PLAYER, 0)
    with client:
        bot, listed = shop_bot_list(client)
        assert listed["result"] == 1 and listed["seller"] == bot, listed
        assert listed["seller_name"] == SHOP_BOT[0] and listed["title"] == SHOP_BOT[2], listed
        offered = {e["position"]: (e["zen"], e["item"]) for e in listed["entries"]}
        assert offered[SHOP_POSITION][0] == BLESS_PRICE, offered
        bless = offered[SHOP_POSITION][1]

        money = ZEN
        for _ in range(2):
            time.sleep(GATE)
            client.send(msg.pshop_buy(bot, SHOP_BOT[0], SHOP_POSITION, BLESS, BLESS_PRICE))
            bought = client.expect("pshop_buy", timeout=10.0)
            assert bought["result"] == 1 and bought["seller"] == bot, bought
            assert BAG <= bought["position"] < 76 and bought["item"] == bless, bought
            money -= BLESS_PRICE
            paid = client.expect("money", where=lambda m, z=money: m["money"] == z, timeout=10.0)
            assert paid["frame"] == money_frame(money), paid
        leave(client)
    assert stored_money(world["db"], money) == str(money)


def test_each_sword_the_shop_bot_sells_is_made_with_a_serial_of_its_own(world):
    money = 2 * SWORD_PRICE + 500
    psql(world["db"], f"UPDATE vyronline.Character SET Money = {money} WHERE Name = '{PLAYER[1]}'")
    client, _ = enter_world(world, *PLAYER, 0)
    with client:
        bot, listed = shop_bot_list(client)
        swords = [e for e in listed["entries"] if e["zen"] == SWORD_PRICE]
        assert len(swords) == 1, listed["entries"]
        position, shown = swords[0]["position"], swords[0]["item"]

        places = set()
        for _ in range(2):
            time.sleep(GATE)
            client.send(msg.pshop_buy(bot, SHOP_BOT[0], position, SWORD, SWORD_PRICE))
            money -= SWORD_PRICE
            paid = client.expect("money", where=lambda m, z=money: m["money"] == z, timeout=10.0)
            assert paid["frame"] == money_frame(money), paid
            # The answer comes with the item the storage service made: the sword the list showed, in the bag.
            bought = client.expect("pshop_buy", timeout=15.0)
            assert bought["frame"][:7] == bytes([0xC1, 0x14, 0x3F, 0x06, 0x01]) + bot.to_bytes(2, "big"), bought
            assert bought["item"] == shown, (bought["item"].hex(), shown.hex())
            assert BAG <= bought["position"] < 76 and bought["position"] not in places, bought
            places.add(bought["position"])
        client.send(msg.pshop_list_request(bot))
        again = client.expect("pshop_list", timeout=10.0)
        assert again["entries"] == listed["entries"], "the stock never runs out"
        leave(client)
    assert stored_money(world["db"], money) == str(money)
    blob = bytes.fromhex(psql(world["db"], f"SELECT encode(Inventory, 'hex') FROM vyronline.Character "
                                           f"WHERE Name = '{PLAYER[1]}'"))
    serials = [ks.stored_serial(blob[32 * p:32 * p + 32]) for p in sorted(places)]
    assert all(blob[32 * p] == SWORD & 0xFF and (blob[32 * p + 1] >> 3) & 0x0F == SWORD_LEVEL for p in places)
    assert len(set(serials)) == 2 and 0 not in serials, serials
