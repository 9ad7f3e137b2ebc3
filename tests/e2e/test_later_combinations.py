"""The later combination families at the sample alchemist, one combination of each from the client through the
combination box: a lucky ticket exchanged for the knight's mail, a custom combination of CustomMix.xml, the
DARKANGEL weapon, an excellent set upgrade, a conversion order and the archangel sword (all sure to succeed),
then the DARKANGEL book (80 %) and the dragon-ball set (75 %), tried again with fresh materials after a failure.
Every answer is checked byte for byte; each result moves out of the box into the bag and is found, with its
serial, in the character's stored inventory after the log-out, with the zen the combinations charged. Kestrin on
a database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server
of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import needs_postgres, psql, set_keys, start_world
from test_chaos_machine import PLAYER, code_of, enter_at_alchemist, level_of, mix, money_frame, refusal, \
    with_server_log
from test_chaos_machine import put as move_in
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35
BOX = msg.PLACE_CHAOS_BOX
MONEY = 200_000_000
RECIPE_ZEN = 10_000_000  # the newer recipes and the hammer (the default of ChaosMachine.ini)
CUSTOM_ZEN = 1_000_000   # recipe 150 of CustomMix.xml
ARCHANGEL_ZEN = 100_000_000  # AbsoluteArchangelMixMoney of the sample ChaosMachine.ini


def C(category, index):
    return category * 512 + index


CHAOS, CREATION, GUARDIAN = C(12, 15), C(14, 22), C(14, 31)
BLESS_BUNDLE, SOUL_BUNDLE = C(12, 30), C(12, 31)
DUSK_TOKEN = C(14, 386)


def bag_position(column, row):
    return 12 + 8 * row + column


def jewel(code, serial, level=0, durability=1):
    return ks.stored_item(code, level=level, durability=durability, serial=serial)


def angel_set(token, serial):
    """The five materials of the angel lines."""
    return [jewel(token, serial), jewel(CHAOS, serial + 1), jewel(BLESS_BUNDLE, serial + 2, level=2),
            jewel(SOUL_BUNDLE, serial + 3, level=2), jewel(CREATION, serial + 4)]


def stored_inventory(db):
    blob = psql(db, f"SELECT encode(Inventory, 'hex') FROM vyronline.Character WHERE Name = '{PLAYER[1]}'")
    return bytes.fromhex(blob)


def stored_at(inventory, position):
    """(category, index), level and serial of the 32-byte stored item at the position."""
    r = inventory[32 * position:32 * position + 32]
    index = r[0] | ((r[7] >> 7) << 8)
    category = (r[9] >> 4) | ((r[9] & 1) << 4)
    serial = (int.from_bytes(r[3:7], "big") << 32) | int.from_bytes(r[16:20], "big")
    return (category, index), (r[1] >> 3) & 0x0F, serial


def start(tmp_path, database, programs, records):
    blob = ks.inventory(records).hex()
    psql(database, f"UPDATE vyronline.Character SET Money = {MONEY}, Inventory = decode('{blob}', 'hex') "
                   f"WHERE Name = '{PLAYER[1]}'")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def put(player, bag_at, item, box_at):
    """An item into the box; the box list that every move into it sends is taken off the backlog."""
    move_in(player, bag_at, item, box_at)
    player.expect("box_list", where=lambda m: m["kind"] == 3, timeout=10.0)


def take_out(player, item, bag_at):
    """The result at box position 0 into the bag: the same twelve bytes come back. The made item reaches the box
    once the storage service gave it its serial; a move asked for before that is refused (255) and asked again."""
    for _ in range(10):
        time.sleep(GATE)
        out = player.move_item(0, item, bag_at, source_kind=BOX, target_kind=msg.PLACE_INVENTORY, timeout=10.0)
        if out["frame"][3] != 0xFF:
            break
    assert out["frame"] == bytes([0xC3, 0x11, 0x24, msg.PLACE_INVENTORY, bag_at]) + item, out


def made_item(answer):
    """The item of a success answer: code 1, the item and box position 0."""
    assert answer["frame"] == bytes([0xC1, 0x11, 0x86, 0x01]) + answer["item"] + b"\x00", answer
    return answer["item"]


def made(player):
    return made_item(player.expect("chaos_mix_result", timeout=10.0))


def leave_and_check(world, player, results, money):
    """Log out; the stored inventory holds each result with a serial and the stored zen is what was left."""
    time.sleep(GATE)
    player.send(msg.chaos_box_close())
    assert player.expect("chaos_box_closed", timeout=10.0)["frame"] == bytes([0xC1, 0x03, 0x87])
    player.logout(0)
    player.wait_closed(timeout=10.0)

    def stored():
        inventory = stored_inventory(world["db"])
        found = {position: stored_at(inventory, position) for position in results}
        zen = int(psql(world["db"], f"SELECT Money FROM vyronline.Character WHERE Name = '{PLAYER[1]}'"))
        return zen, found

    # Each combination already saved the character; the save of the log-out is the one with every result.
    deadline = time.time() + 30
    while True:
        zen, found = stored()
        if (zen == money and all(found[p][:2] == results[p] and found[p][2] not in (0, 2 ** 64 - 1)
                                 for p in results)) or time.time() > deadline:
            break
        time.sleep(0.2)
    assert zen == money
    for position, (code, level) in results.items():
        assert found[position][:2] == (code, level) and found[position][2] not in (0, 2 ** 64 - 1), \
            (position, found[position])


# ---- the families that are sure to succeed --------------------------------------------------------------------

TICKET_AT = bag_position(0, 0)
BLADE_AT, SABRE_AT, MAIL_AT, GREAVES_AT = bag_position(0, 3), bag_position(1, 3), bag_position(2, 3), \
    bag_position(2, 6)
FOUNDER_AT = bag_position(4, 3)    # the +15 Sword of the Founder, 1 x 4
ARCHANGEL_OUT = bag_position(4, 4)
LUCKY_OUT = bag_position(4, 0)     # the 4 x 4 the exchange wants is free by then: columns 4-7, rows 0-3


@pytest.fixture
def sure_world(tmp_path, database, programs):
    records = {TICKET_AT: jewel(C(14, 200), 0x5600)}
    row0 = [jewel(CHAOS, 0x5601)] + angel_set(DUSK_TOKEN, 0x5602)[:1] + [jewel(CHAOS, 0x5607)]
    row0 += angel_set(DUSK_TOKEN, 0x5602)[2:] + [jewel(C(14, 341), 0x5608)]
    for column, record in enumerate(row0, start=1):
        records[bag_position(column, 0)] = record
    upgrade = [jewel(CHAOS, 0x5610), jewel(BLESS_BUNDLE, 0x5611, level=2), jewel(SOUL_BUNDLE, 0x5612, level=2),
               jewel(CREATION, 0x5613), jewel(C(14, 394), 0x5614), jewel(CHAOS, 0x5615),
               jewel(BLESS_BUNDLE, 0x5616), jewel(SOUL_BUNDLE, 0x5617)]
    for column, record in enumerate(upgrade):
        records[bag_position(column, 1)] = record
    archangel = [jewel(BLESS_BUNDLE, 0x5620), jewel(SOUL_BUNDLE, 0x5621), jewel(C(12, 136), 0x5622),
                 jewel(CHAOS, 0x5623)]
    for column, record in enumerate(archangel):
        records[bag_position(column, 2)] = record
    records[BLADE_AT] = ks.stored_item(C(0, 3), level=9, durability=49, serial=0x5630)
    records[SABRE_AT] = ks.stored_item(C(0, 42), level=0, durability=35, serial=0x5631)
    records[MAIL_AT] = ks.stored_item(C(8, 100), level=7, durability=24, serial=0x5632)
    records[GREAVES_AT] = ks.stored_item(C(9, 159), level=9, durability=24, serial=0x5633)
    records[FOUNDER_AT] = ks.stored_item(C(0, 19), level=15, durability=100, serial=0x5634)
    return start(tmp_path, database, programs, records)


def test_one_sure_combination_of_each_family(sure_world):
    with_server_log(sure_world, sure_combinations)


def sure_combinations(world):
    player, bag = enter_at_alchemist(world)
    money = MONEY
    results = {}
    with player:
        # Custom recipe 150: the +9 blade and a chaos jewel become the Sword of the Founder at level 0.
        put(player, BLADE_AT, bag[BLADE_AT], 0)
        put(player, bag_position(1, 0), bag[bag_position(1, 0)], 1)
        mix(player, 150)
        money -= CUSTOM_ZEN
        assert player.expect("money", timeout=10.0)["frame"] == money_frame(money)
        sword = made(player)
        assert code_of(sword) == (0, 19) and level_of(sword) == 0 and sword[1] & 0x80, sword.hex()
        take_out(player, sword, BLADE_AT)
        results[BLADE_AT] = ((0, 19), 0)

        # The DARKANGEL weapon: no roll and no zen.
        for box_at, column in enumerate((2, 3, 4, 5, 6), start=1):
            put(player, bag_position(column, 0), bag[bag_position(column, 0)], box_at)
        put(player, SABRE_AT, bag[SABRE_AT], 0)
        mix(player, 80)
        sabre = made(player)
        assert code_of(sabre) == (0, 54) and level_of(sabre) == 0, sabre.hex()
        take_out(player, sabre, SABRE_AT)
        results[SABRE_AT] = ((0, 54), 0)

        # The BLOODANGEL set upgrade of the +7 mail, at rate 100: the mail of the next tier at level 0.
        put(player, MAIL_AT, bag[MAIL_AT], 0)
        for box_at, at in zip((2, 3, 4, 5, 6), (bag_position(7, 0), bag_position(0, 1), bag_position(1, 1),
                                                 bag_position(2, 1), bag_position(3, 1))):
            put(player, at, bag[at], box_at)
        mix(player, 100)
        money -= RECIPE_ZEN
        assert player.expect("money", timeout=10.0)["frame"] == money_frame(money)
        upgraded = made(player)
        assert code_of(upgraded) == (8, 140) and level_of(upgraded) == 0, upgraded.hex()
        take_out(player, upgraded, MAIL_AT)
        results[MAIL_AT] = ((8, 140), 0)

        # The attack-elf conversion order keeps the greaves' level 9.
        put(player, GREAVES_AT, bag[GREAVES_AT], 0)
        for box_at, column in zip((2, 3, 4, 5), (4, 5, 6, 7)):
            put(player, bag_position(column, 1), bag[bag_position(column, 1)], box_at)
        mix(player, 83)
        greaves = made(player)
        assert code_of(greaves) == (9, 140) and level_of(greaves) == 9, greaves.hex()
        take_out(player, greaves, GREAVES_AT)
        results[GREAVES_AT] = ((9, 140), 9)

        # The archangel upgrade of the +15 Sword of the Founder, at the rate and zen of ChaosMachine.ini.
        put(player, FOUNDER_AT, bag[FOUNDER_AT], 0)
        for box_at in range(1, 5):
            put(player, bag_position(box_at - 1, 2), bag[bag_position(box_at - 1, 2)], box_at)
        mix(player, 88)
        money -= ARCHANGEL_ZEN
        assert player.expect("money", timeout=10.0)["frame"] == money_frame(money)
        archangel = made(player)
        assert code_of(archangel) == (0, 51) and level_of(archangel) == 0, archangel.hex()
        assert archangel[3] & 0x3F == 39 and archangel[7:9] == bytes([6, 7]), archangel.hex()
        take_out(player, archangel, ARCHANGEL_OUT)
        results[ARCHANGEL_OUT] = ((0, 51), 0)

        # The lucky mail ticket: the knight's mail of the ticket's list, no zen.
        put(player, TICKET_AT, bag[TICKET_AT], 0)
        mix(player, 51)
        mail = made(player)
        assert code_of(mail) == (8, 63) and level_of(mail) <= 3, mail.hex()
        take_out(player, mail, LUCKY_OUT)
        results[LUCKY_OUT] = ((8, 63), level_of(mail))

        leave_and_check(world, player, results, money)


# ---- the families with a roll ---------------------------------------------------------------------------------

BOOK_AT = bag_position(0, 0)   # 1 x 3 in column 0, rows 0-2
BOOK_TRIES = 4                 # 80 %: all four fail 16 times in 10,000
DRAGON_TRIES = 6               # 75 %: all six fail 2 times in 10,000
PIECE_OUT = bag_position(6, 5)  # a 2 x 3 corner: the drawn piece may be a mail or pants
DRAGON_PIECES = {(category, index) for category in range(7, 12)
                 for index in (214, 215, 216, 218, 226, 227, 228, 229, 230, 236, 237, 238)}


def free_cells():
    """The bag cells beside the book, in order, with a 2 x 3 corner kept free for the dragon-ball piece."""
    return [bag_position(column, row) for row in range(8) for column in range(8)
            if not (column == 0 and row < 3) and not (column >= 6 and row >= 5)]


@pytest.fixture
def rolled_world(tmp_path, database, programs):
    records = {BOOK_AT: ks.stored_item(C(5, 57), level=0, durability=20, serial=0x5700)}
    materials = []
    for k in range(BOOK_TRIES):
        materials += angel_set(DUSK_TOKEN, 0x5710 + 8 * k)
    for k in range(DRAGON_TRIES):
        materials += angel_set(C(14, 428), 0x5800 + 8 * k)
    cells = free_cells()
    assert len(materials) <= len(cells)
    records.update(zip(cells, materials))
    return start(tmp_path, database, programs, records)


def test_the_book_and_the_dragon_ball_set_until_each_succeeds(rolled_world):
    with_server_log(rolled_world, rolled_combinations)


def until_made(player, bag, number, tries, materials, failed_list, money):
    """The combination with fresh materials after each failed roll (the failure's box list, then code 0) until
    one succeeds; the made item and the zen left."""
    for k in range(tries):
        for box_at, at in materials(k):
            put(player, at, bag[at], box_at)
        mix(player, number)
        money -= RECIPE_ZEN
        assert player.expect("money", timeout=10.0)["frame"] == money_frame(money)
        answer = player.expect("chaos_mix_result", "box_list", timeout=10.0)
        if answer["frame"][2] == 0x86:
            return made_item(answer), money
        assert answer["frame"] == failed_list, answer
        assert player.expect("chaos_mix_result", timeout=10.0)["frame"] == refusal(0)
    raise AssertionError(f"combination {number}: {tries} failed rolls")


def rolled_combinations(world):
    player, bag = enter_at_alchemist(world)
    cells = free_cells()
    results = {}
    with player:
        # The book stays in the box at level 0 when a roll fails; each try brings five fresh materials.
        book = bag[BOOK_AT]
        put(player, BOOK_AT, book, 0)
        made_book, money = until_made(
            player, bag, 116, BOOK_TRIES, lambda k: zip(range(1, 6), cells[5 * k:5 * k + 5]),
            bytes([0xC2, 0x00, 0x13, 0x31, 0x03, 0x01, 0x00]) + book, MONEY)
        assert code_of(made_book) == (5, 58) and level_of(made_book) == 0, made_book.hex()
        take_out(player, made_book, BOOK_AT)
        results[BOOK_AT] = ((5, 58), 0)

        # A failed dragon-ball roll empties the box (its list says so).
        dragon_cells = cells[5 * BOOK_TRIES:]
        piece, money = until_made(
            player, bag, 109, DRAGON_TRIES, lambda k: zip(range(5), dragon_cells[5 * k:5 * k + 5]),
            bytes([0xC2, 0x00, 0x06, 0x31, 0x03, 0x00]), money)
        assert code_of(piece) in DRAGON_PIECES and level_of(piece) == 0, piece.hex()
        take_out(player, piece, PIECE_OUT)
        results[PIECE_OUT] = (code_of(piece), 0)

        leave_and_check(world, player, results, money)
