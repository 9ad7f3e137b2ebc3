"""What the end-to-end tests of the sample world's events share. Each test starts the programs on a copy of the
sample data in which only the event's timing is changed (its schedule and the minutes of its phases, so that it
opens within a minute of the set clock): its entries, levels, monsters and rewards stay the sample's. The
tickets are bought from the sample's event merchant through the client, as a player would."""
import pathlib
import re
import time

from support import DATA_DIR, psql, walk_to

DATA_DIR_EVENTS = pathlib.Path(DATA_DIR) / "Data" / "Events"

EVENT_MERCHANT = 250              # MonsterList.xml: Event Merchant
EVENT_MERCHANT_CELL = (126, 140)  # ShopList.xml

# Shops/Shop/EventMerchant.xml: its goods are one cell each and fill the shop box in list order, so a good's place
# in the list is its position in the box. (category, index, level) of each.
GOODS = ([(13, 18, castle) for castle in range(1, 9)] + [(14, 19, square) for square in range(1, 8)] +
         [(13, 29, 0), (14, 111, 0), (14, 102, 0), (14, 109, 0), (14, 390, 0), (13, 38, 0)] +
         [(14, 28, level) for level in range(1, 8)] + [(14, 21, 0)])
CASTLE_TICKET = {castle: GOODS.index((13, 18, castle)) for castle in range(1, 9)}
SQUARE_INVITATION = {square: GOODS.index((14, 19, square)) for square in range(1, 8)}
ARENA_MAIL = GOODS.index((13, 29, 0))
TWIN_MIRROR = GOODS.index((14, 111, 0))
FESTIVAL_PASS = GOODS.index((14, 102, 0))
LAKE_WARD_SEAL = GOODS.index((14, 390, 0))

BAG_FIRST, BAG_LAST = 12, 75
GATE = 0.35  # the server takes one gated request (a talk, a purchase) in 300 ms


def timing(relative, *changes):
    """before_start: the copied sample file Data/<relative> with each (pattern, replacement) applied; every pattern
    must match exactly once, so that a test never runs on a schedule the sample no longer has."""
    def write(work):
        path = work.parent / "Data" / relative
        text = path.read_text()
        for pattern, replacement in changes:
            text, n = re.subn(pattern, replacement, text, flags=re.S)
            assert n == 1, f"{pattern!r} in {path}"
        path.write_text(text)
    return write


def schedule(element, rows):
    """The (pattern, replacement) that puts these rows in place of every row of the schedule element."""
    body = "".join(f"\n        {row}" for row in rows)
    return rf"<{element}>.*?</{element}>", f"<{element}>{body}\n    </{element}>"


def attributes(element, **values):
    """The (pattern, replacement) that sets attributes of the first tag of that element."""
    def replace(match):
        tag = match.group(0)
        for name, value in values.items():
            tag, n = re.subn(rf'\b{name}="[^"]*"', f'{name}="{value}"', tag)
            assert n == 1, f"{name} in {tag}"
        return tag
    return rf"<{element}\b[^>]*>", replace


def ready(database, names, level):
    """The sample characters of those names at that level with enough zen for tickets and fees, and an empty bag."""
    listed = ", ".join(f"'{name}'" for name in names)
    psql(database, f"UPDATE vyronline.Character SET cLevel = {level}, Money = 5000000, Inventory = NULL "
                   f"WHERE Name IN ({listed})")


def item_code(item):
    """(category, index, level) of an item of a client message: 0 index bits 0-7 | 1 level in bits 3-6 | 3 bit 7
    index bit 8 | 5 category in bits 4-7."""
    return item[5] >> 4, item[0] | ((item[3] & 0x80) << 1), (item[1] >> 3) & 0x0F


def buy(player, terrain, good):
    """At the event merchant, the good of that position bought: the purchase places it in a bag cell (its code
    and level those of the merchant's list) and takes zen; the cell."""
    from tests.client import messages as msg
    merchant = walk_to(player, terrain, EVENT_MERCHANT_CELL, EVENT_MERCHANT)
    time.sleep(GATE)
    player.send(msg.npc_talk(merchant["index"]))
    opened = player.expect("talk_window", timeout=10.0)
    assert opened["frame"][:4] == bytes([0xC3, 0x0B, 0x30, 0x00]), opened["frame"].hex()
    player.expect("box_list", timeout=10.0)
    time.sleep(GATE)
    player.send(msg.shop_buy(good))
    asked = player.expect("buy_result", timeout=10.0)
    assert asked["position"] == 0xFF, asked
    bought = player.expect("buy_result", timeout=10.0)
    assert BAG_FIRST <= bought["position"] <= BAG_LAST, bought
    assert item_code(bought["item"]) == GOODS[good], (item_code(bought["item"]), GOODS[good])
    paid = player.expect("money", timeout=10.0)
    assert paid["frame"][:6] == bytes([0xC3, 0x12, 0x22, 0xFE, 0, 0]), paid["frame"].hex()
    time.sleep(GATE)
    player.send(msg.window_close())
    return bought["position"]


def language_text(data, number):
    """Text number of the sample language file."""
    text = (data / "Langs" / "English.xml").read_text(encoding="utf-8")
    found = re.search(rf'<Msg\s+ID="{number}"\s+Text="([^"]*)"', text)
    assert found, number
    return found.group(1)
