"""The chaos machine at the sample alchemist: a player puts items from his bag in the combination box and runs a
chaos weapon, a first-level wing and two item level combinations (the +10 step succeeds at its rate of 100, the
+11 step fails at its rate of 0); and sixteen +10 steps at a rate of 50 succeed about half the time, each
success a raised ring in the box, each failure an empty box; and a player who leaves with the box open gets
back what he only placed in it, not what a combination he asked for used up. Each answer is checked byte for
byte; zen leaves the character only when a combination runs, never on a refusal. Kestrin on a database of its own and Valdor on a
copy of the sample data, on free loopback ports, with a fixed random seed. Needs the PostgreSQL server of
./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import enter_again, enter_world, needs_postgres, psql, set_keys, start_world, walk_to
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35
PLAYER = ("test1", "Aldric")
MONEY = 10_000_000
ALCHEMIST = 238             # MonsterList.xml
ALCHEMIST_CELL = (152, 149)  # MonsterSpawn.xml
TALK_CHAOS = 3              # the combination window
BOX = msg.PLACE_CHAOS_BOX

CHAOS, BLESS, SOUL = 12 * 512 + 15, 14 * 512 + 13, 14 * 512 + 14
SWORD = 0 * 512 + 3          # Knight Blade, durability 35: 49 at +9, 52 at +10
MAUL = 2 * 512 + 6           # a chaos weapon, the material of the wing
CHAOS_WEAPONS = {(2, 6), (4, 6), (5, 7)}
FIRST_WINGS = {(12, 0), (12, 1), (12, 2), (12, 41)}
WEAPON_CHARGE = 100 * 10_000  # rate 100 x 10,000, no castle tax
WING_CHARGE = 100 * 10_000

# The bag: four chaos jewels, four bless jewels, three soul jewels, the +9 sword and the +4 chaos weapon.
BAG = {12: CHAOS, 13: CHAOS, 14: CHAOS, 15: CHAOS, 16: BLESS, 17: BLESS, 18: BLESS, 19: BLESS,
       20: SOUL, 21: SOUL, 22: SOUL}
SWORD_AT, MAUL_AT = 23, 24   # 1 x 4 at column 3 and 2 x 4 at columns 4-5, rows 1-4
WEAPON_OUT_AT = 50           # columns 6-7, rows 4-7: where the made chaos weapon goes


def with_option(record: bytes, option: int) -> bytes:
    """A stored item with its additional option (bits 0-1 of byte 1)."""
    return record[:1] + bytes([record[1] | (option & 3)]) + record[2:]


def code_of(item: bytes):
    """(category, index) of a 12-byte item: 0 index bits 0-7 | 3 bit 7 index bit 8 | 5 category in bits 4-7."""
    return item[5] >> 4, item[0] | ((item[3] & 0x80) << 1)


def level_of(item: bytes):
    return (item[1] >> 3) & 0x0F


def refusal(code: int) -> bytes:
    return bytes([0xC1, 0x11, 0x86, code]) + b"\xff" * 12 + b"\x00"


def money_frame(money: int) -> bytes:
    return bytes([0xC3, 0x12, 0x22, 0xFE, 0, 0]) + money.to_bytes(4, "big") + bytes(8)


@pytest.fixture
def world(tmp_path, database, programs):
    records = {position: ks.stored_item(code, durability=1, serial=0x5400 + position) for position, code in BAG.items()}
    records[SWORD_AT] = with_option(ks.stored_item(SWORD, level=9, durability=49, serial=0x5480), 1)
    records[MAUL_AT] = with_option(ks.stored_item(MAUL, level=4, durability=50, serial=0x5481), 1)
    blob = ks.inventory(records).hex()
    psql(database, f"UPDATE vyronline.Character SET Money = {MONEY}, Inventory = decode('{blob}', 'hex') "
                   f"WHERE Name = '{PLAYER[1]}'")

    def settings(work):
        set_keys(work / "Data" / "ChaosMachine.ini", {"PlusItemLevelMix10Rate": 100, "PlusItemLevelMix11Rate": 0,
                                                      "CreateWeaponChaosMixRate": 100, "Wing1MixMaxRate": 100})
        ini = work / "Valdor.ini"
        ini.write_text(ini.read_text().replace(";RandomSeed =\n", "RandomSeed = 4357\n"))

    world = start_world(tmp_path, database, programs, settings)
    world["db"] = database
    return world


def talk_to_alchemist(world, player):
    """Beside the alchemist, talked to: the combination window is open."""
    alchemist = walk_to(player, world["terrain"], ALCHEMIST_CELL, ALCHEMIST)
    time.sleep(GATE)
    player.send(msg.npc_talk(alchemist["index"]))
    assert player.expect("talk_window", timeout=10.0)["window"] == TALK_CHAOS


def enter_at_alchemist(world):
    player, _ = enter_world(world, *PLAYER, 0)
    listed = player.expect("inventory", timeout=10.0)
    bag = {e["position"]: bytes.fromhex(e["item"]) for e in listed["items"]}
    talk_to_alchemist(world, player)
    return player, bag


def with_server_log(world, run):
    try:
        run(world)
    except AssertionError:
        time.sleep(1.5)  # the server's log lines of the failed step
        print("\n".join(line for line in world["valdor"].output().splitlines() if "EXP]" not in line)[-8000:])
        raise


def put(player, bag_position, item, box_position):
    time.sleep(GATE)
    moved = player.move_item(bag_position, item, box_position, target_kind=BOX, timeout=10.0)
    assert moved["frame"] == bytes([0xC3, 0x11, 0x24, BOX, box_position]) + item, moved


def mix(player, number):
    time.sleep(GATE)
    player.send(msg.chaos_mix(number))


def test_weapon_wing_and_item_level_combinations_at_the_alchemist(world):
    with_server_log(world, combine_weapon_wing_and_levels)


def combine_weapon_wing_and_levels(world):
    player, bag = enter_at_alchemist(world)
    with player:

        # A refusal takes nothing: the wing wants a chaos weapon beside the chaos jewel.
        put(player, 12, bag[12], 0)
        mix(player, 11)
        assert player.expect("chaos_mix_result", timeout=10.0)["frame"] == refusal(7)

        # The chaos weapon: the charge leaves the zen, the result comes into box position 0.
        put(player, 16, bag[16], 1)
        mix(player, 1)
        paid = player.expect("money", timeout=10.0)
        assert paid["frame"] == money_frame(MONEY - WEAPON_CHARGE), paid
        made = player.expect("chaos_mix_result", timeout=10.0)
        weapon = made["item"]
        assert made["frame"] == bytes([0xC1, 0x11, 0x86, 0x01]) + weapon + b"\x00", made
        assert code_of(weapon) in CHAOS_WEAPONS, weapon.hex()
        assert level_of(weapon) < 5, weapon.hex()
        # The box shows it: it moves out to the bag as the same twelve bytes.
        time.sleep(GATE)
        out = player.move_item(0, weapon, WEAPON_OUT_AT, source_kind=BOX, target_kind=msg.PLACE_INVENTORY,
                               timeout=10.0)
        assert out["frame"] == bytes([0xC3, 0x11, 0x24, msg.PLACE_INVENTORY, WEAPON_OUT_AT]) + weapon, out

        # The first-level wing from the +4 chaos weapon with its option and a chaos jewel.
        put(player, 13, bag[13], 0)
        put(player, MAUL_AT, bag[MAUL_AT], 1)
        mix(player, 11)
        paid = player.expect("money", timeout=10.0)
        assert paid["frame"] == money_frame(MONEY - WEAPON_CHARGE - WING_CHARGE), paid
        made = player.expect("chaos_mix_result", timeout=10.0)
        wing = made["item"]
        assert made["frame"] == bytes([0xC1, 0x11, 0x86, 0x01]) + wing + b"\x00", made
        assert code_of(wing) in FIRST_WINGS and level_of(wing) == 0, wing.hex()
        money = MONEY - WEAPON_CHARGE - WING_CHARGE

        # +9 to +10 at rate 100: the sword is raised in place and stands alone at position 0; the recipe has no
        # charge of its own.
        put(player, SWORD_AT, bag[SWORD_AT], 5)
        put(player, 14, bag[14], 6)
        put(player, 17, bag[17], 7)
        put(player, 20, bag[20], 14)
        mix(player, 3)
        assert player.expect("money", timeout=10.0)["frame"] == money_frame(money)
        raised = bytes([bag[SWORD_AT][0], (bag[SWORD_AT][1] & 0x87) | (10 << 3), 52]) + bag[SWORD_AT][3:]
        assert player.expect("chaos_mix_result", timeout=10.0)["frame"] == \
            bytes([0xC1, 0x11, 0x86, 0x01]) + raised + b"\x00"

        # +10 to +11 at rate 0: the box is emptied (its list says so) and the answer is a failure.
        for source, target in ((15, 1), (18, 2), (19, 3), (21, 4), (22, 5)):
            put(player, source, bag[source], target)
        mix(player, 4)
        assert player.expect("money", timeout=10.0)["frame"] == money_frame(money)
        listed = player.expect("box_list", where=lambda m: m["kind"] == 3 and m["count"] == 0,
                               timeout=10.0)
        assert listed["frame"] == bytes([0xC2, 0x00, 0x06, 0x31, 0x03, 0x00]), listed
        assert player.expect("chaos_mix_result", timeout=10.0)["frame"] == refusal(0)

        time.sleep(GATE)
        player.send(msg.chaos_box_close())
        assert player.expect("chaos_box_closed", timeout=10.0)["frame"] == bytes([0xC1, 0x03, 0x87])
        player.logout(0)
        player.wait_closed(timeout=10.0)

    deadline = time.time() + 30
    stored = None
    while time.time() < deadline:
        stored = int(psql(world["db"], f"SELECT Money FROM vyronline.Character WHERE Name = '{PLAYER[1]}'"))
        if stored == money:
            break
        time.sleep(0.2)
    assert stored == money


RING = 13 * 512 + 8          # Ring of Frost, durability 50: 64 at +9, 67 at +10
RUNS = 16                    # each run: a +9 ring, a chaos, a bless and a soul jewel (the whole bag)
HALF_RATE = 50


@pytest.fixture
def half_rate_world(tmp_path, database, programs):
    records = {}
    for run in range(RUNS):
        first = 12 + 4 * run
        for k, code in enumerate((RING, CHAOS, BLESS, SOUL)):
            level, durability = (9, 64) if code == RING else (0, 1)
            records[first + k] = ks.stored_item(code, level=level, durability=durability, serial=0x5500 + first + k)
    blob = ks.inventory(records).hex()
    psql(database, f"UPDATE vyronline.Character SET Money = {MONEY}, Inventory = decode('{blob}', 'hex') "
                   f"WHERE Name = '{PLAYER[1]}'")

    def settings(work):
        set_keys(work / "Data" / "ChaosMachine.ini", {"PlusItemLevelMix10Rate": HALF_RATE})
        ini = work / "Valdor.ini"
        ini.write_text(ini.read_text().replace(";RandomSeed =\n", "RandomSeed = 4357\n"))

    return start_world(tmp_path, database, programs, settings)


def test_the_plus_ten_step_succeeds_at_its_rate_over_many_runs(half_rate_world):
    with_server_log(half_rate_world, many_plus_ten_steps)


def many_plus_ten_steps(world):
    player, bag = enter_at_alchemist(world)
    successes = 0
    with player:
        for run in range(RUNS):
            first = 12 + 4 * run
            for k in range(4):
                put(player, first + k, bag[first + k], k)
            mix(player, 3)
            ring = bag[first]
            raised = bytes([ring[0], (ring[1] & 0x87) | (10 << 3), 67]) + ring[3:]
            answer = player.expect("chaos_mix_result", timeout=10.0)
            if answer["frame"] == bytes([0xC1, 0x11, 0x86, 0x01]) + raised + b"\x00":
                # The raised ring stands alone in the box: it goes back to the bag.
                successes += 1
                time.sleep(GATE)
                back = player.move_item(0, raised, first, source_kind=BOX, target_kind=msg.PLACE_INVENTORY,
                                        timeout=10.0)
                assert back["frame"] == bytes([0xC3, 0x11, 0x24, msg.PLACE_INVENTORY, first]) + raised, back
            else:
                assert answer["frame"] == refusal(0), answer
                emptied = player.expect("box_list", where=lambda m: m["kind"] == 3 and m["count"] == 0,
                                        timeout=10.0)
                assert emptied["frame"] == bytes([0xC2, 0x00, 0x06, 0x31, 0x03, 0x00]), emptied
    # The timers draw from the same sequence, so the fixed seed does not repeat the run: a fair coin gives 2 to 14
    # heads of 16 in 9,995 cases of 10,000.
    assert 2 <= successes <= RUNS - 2, successes
    # A log line can reach the output reader after the answers sent after it: wait for the counts, then
    # check that no more came.
    valdor = world["valdor"]
    for line, times in (("[PlusItemLevelMix][Success]", successes), ("[PlusItemLevelMix][Failure]", RUNS - successes)):
        assert valdor.wait_for(line, times=times, timeout=10.0), (line, valdor.count(line), times)
        assert valdor.count(line) == times, (line, valdor.count(line), times)


# Leaving with the box open: the jewel at 12 is only placed in the box; the +10 sword and the five jewels at 15-22
# go into a +11 step that fails at its rate of 0.
LEAVE_BAG = {12: CHAOS, 15: CHAOS, 18: BLESS, 19: BLESS, 21: SOUL, 22: SOUL}
PLUS_TEN_AT = 23
STEP_MATERIALS = ((PLUS_TEN_AT, 0), (15, 1), (18, 2), (19, 3), (21, 4), (22, 5))


@pytest.fixture
def leave_world(tmp_path, database, programs):
    records = {position: ks.stored_item(code, durability=1, serial=0x5600 + position)
               for position, code in LEAVE_BAG.items()}
    records[PLUS_TEN_AT] = with_option(ks.stored_item(SWORD, level=10, durability=52, serial=0x5680), 1)
    blob = ks.inventory(records).hex()
    psql(database, f"UPDATE vyronline.Character SET Money = {MONEY}, Inventory = decode('{blob}', 'hex') "
                   f"WHERE Name = '{PLAYER[1]}'")

    def settings(work):
        set_keys(work / "Data" / "ChaosMachine.ini", {"PlusItemLevelMix11Rate": 0})

    return start_world(tmp_path, database, programs, settings)


def bag_listed(entry):
    """{position: 12 item bytes} of the inventory list the world entry brought."""
    listed = entry["inventory"][-1]
    return {e["position"]: bytes.fromhex(e["item"]) for e in listed["items"]}


def test_a_player_who_leaves_with_the_box_open_keeps_the_outcome_of_a_combination_he_asked_for(leave_world):
    with_server_log(leave_world, leave_with_the_box_open)


def leave_with_the_box_open(world):
    player, bag = enter_at_alchemist(world)
    with player:
        put(player, 12, bag[12], 0)
    # Only placed, never combined: the placement is undone and the jewel is back in its cell.
    player, entry = enter_again(world, *PLAYER)
    with player:
        listed = bag_listed(entry)
        assert listed == bag, {p: i.hex() for p, i in listed.items()}
        talk_to_alchemist(world, player)
        for source, target in STEP_MATERIALS:
            put(player, source, bag[source], target)
        mix(player, 4)
        emptied = player.expect("box_list", where=lambda m: m["kind"] == 3 and m["count"] == 0, timeout=10.0)
        assert emptied["frame"] == bytes([0xC2, 0x00, 0x06, 0x31, 0x03, 0x00]), emptied
        assert player.expect("chaos_mix_result", timeout=10.0)["frame"] == refusal(0)
    # The failed step used its materials up: they do not come back into the bag.
    player, entry = enter_again(world, *PLAYER)
    with player:
        listed = bag_listed(entry)
        assert listed == {12: bag[12]}, {p: i.hex() for p, i in listed.items()}
