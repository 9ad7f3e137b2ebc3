"""A player whose life reaches 0 dies and comes back where the rules of his death map say: two players in the
field where players may fight, the victim with one point of life left; one blow of the other kills him. Both
see the death message, the victim respawns in the start town (a death on maps 0 and 1 leads there) with full
life, the killer becomes a warned player, and the storage service records the kill. The death keeps its place
as the second saved point: the return charm (13,69) from the bag takes the respawned victim back there, once.
Where the player-kill rules take an item, the victim's bag loses one, unless the login service restricted his
account (answer 15): such an account is penalised and keeps its items. Kestrin on a database of its own and Valdor
on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT,
PGUSER)."""
import contextlib
import struct
import time

import pytest

from support import enter_world, meadow_open_row, needs_postgres, psql, sees, set_keys, start_world, wait_until
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

ATTACKER = ("test1", "Aldric")  # a knight of level 12
VICTIM = ("test2", "Corvin")    # a wizard, raised to level 10: users of level 5 or less are not fought
FIELD = 1                       # the meadow: players may fight there, and kills raise the PK level
TOWN = (0, (130, 116, 151, 137))  # where a death on maps 0 and 1 respawns: map 0, its regen rectangle
CHARM = 13 * 512 + 69             # the return charm: to the second saved point, the place of the last death
CHARM_AT = 12                     # the first cell of the victim's bag


def side_by_side(database, victim_bag):
    """The attacker with an empty bag and the victim, with one point of life and that bag (an inventory blob), on two
    open cells of the field side by side; the victim's cell."""
    x, y = meadow_open_row(2)
    psql(database, f"UPDATE vyronline.Character SET MapNumber = {FIELD}, MapPosX = {x}, MapPosY = {y}, "
                   f"Inventory = NULL WHERE Name = '{ATTACKER[1]}'")
    psql(database, f"UPDATE vyronline.Character SET cLevel = 10, Life = 1, MapNumber = {FIELD}, "
                   f"MapPosX = {x + 1}, MapPosY = {y}, Inventory = decode('{victim_bag.hex()}', 'hex') "
                   f"WHERE Name = '{VICTIM[1]}'")
    return x + 1, y


@pytest.fixture
def world(tmp_path, database, programs):
    fell_at = side_by_side(database, ks.inventory({CHARM_AT: ks.stored_item(CHARM, durability=1, serial=0x6901)}))
    # Without the shield system the whole blow goes to life.
    world = start_world(tmp_path, database, programs,
                        lambda work: set_keys(work / "Data" / "ValdorInfo.ini", {"ShieldSystemOn": 0}))
    world["db"] = database
    world["fell_at"] = fell_at
    return world


BAG = range(12, 76)                # the victim's bag, eight rows of eight cells


@pytest.fixture
def losing_world(tmp_path, database, programs, request):
    """As world, with the victim's bag full of charms and the rules of his PK level taking an item at every death
    by a player; with the parameter True his account has the block code the login service answers 15 for."""
    side_by_side(database, ks.inventory({cell: ks.stored_item(CHARM, durability=1, serial=0x7000 + cell)
                                         for cell in BAG}))
    if request.param:
        psql(database, f"UPDATE vyronline.MEMB_INFO SET bloc_code = 70 WHERE memb___id = '{VICTIM[0]}'")

    def rules(work):
        set_keys(work / "Data" / "ValdorInfo.ini", {"ShieldSystemOn": 0})
        path = work.parent / "Data" / "Character" / "PlayerKillSystem.xml"
        text = path.read_text()
        commoner = '<PK Level="3" ReqPoint="0" ItemLoseRateOnMonsterKill="0" ItemLoseRateOnPlayerKill="0"'
        assert commoner in text
        path.write_text(text.replace(commoner, commoner.replace('ItemLoseRateOnPlayerKill="0"',
                                                                'ItemLoseRateOnPlayerKill="100"')))

    world = start_world(tmp_path, database, programs, rules)
    world["db"] = database
    return world


def death_frame(dead, killer):
    """C1 09 17: the dead object's index (high byte first), 0, the skill (none), the killer's index."""
    return bytes([0xC1, 0x09, 0x17]) + struct.pack(">H", dead) + bytes([0, 0]) + struct.pack(">H", killer)


def kill(attacker, victim, victim_index):
    """Strikes until a blow lands (a miss is a damage message of 0); the death frame both see."""
    for _ in range(20):
        attacker.attack(victim_index, action=120, direction=3)
        blow = attacker.expect("damage", "death", where=lambda m: m["index" if m["name"] == "death"
                                                                         else "target"] == victim_index,
                               timeout=10.0)
        if blow["name"] == "death" or blow["damage"] > 0:
            break
        time.sleep(1.0)  # past the attack-speed guard
    expected = death_frame(victim_index, attacker.index)
    seen = blow if blow["name"] == "death" else attacker.expect("death", timeout=10.0)
    felt = victim.expect("death", timeout=10.0)
    return expected, seen, felt


def respawned_in_town(victim):
    """Out of sight after the respawn delay, then back in the town with full life."""
    back = victim.expect("respawn", timeout=15.0)
    town, (left, top, right, bottom) = TOWN
    assert back["map"] == town, back
    assert left <= back["x"] <= right and top <= back["y"] <= bottom, back
    assert back["life32"] > 1, back
    return back


def test_a_player_killed_by_a_player_respawns_in_the_town(world):
    valdor, db = world["valdor"], world["db"]
    attacker, _ = enter_world(world, *ATTACKER, FIELD)
    with attacker:
        victim, struck = enter_world(world, *VICTIM, FIELD)
        with victim:
            assert struck["life"] == 1, struck
            victim_index = sees(attacker, VICTIM[1])
            sees(victim, ATTACKER[1])

            expected, seen, felt = kill(attacker, victim, victim_index)
            assert seen["frame"] == expected, (seen["frame"].hex(), valdor.output())
            assert felt["frame"] == expected, felt["frame"].hex()

            # A commoner who kills a commoner where kills count becomes warned (PK level 4).
            warned = attacker.expect("pk_level", where=lambda m: m["index"] == attacker.index, timeout=10.0)
            assert warned["frame"] == bytes([0xC1, 0x07, 0xF3, 0x08]) + struct.pack(">H", attacker.index) + b"\x04"

            respawned_in_town(victim)

    # The storage service keeps the kill.
    assert wait_until(lambda: psql(db, "SELECT Victim || '/' || Killer FROM vyronline.C_PlayerKiller_Info")
                      == f"{VICTIM[1]}/{ATTACKER[1]}"), valdor.output()


@contextlib.contextmanager
def killed_and_back(world):
    """Both players in the field; the attacker kills the victim, who comes back in the town: both clients."""
    attacker, _ = enter_world(world, *ATTACKER, FIELD)
    with attacker:
        victim, _ = enter_world(world, *VICTIM, FIELD)
        with victim:
            victim_index = sees(attacker, VICTIM[1])
            expected, _, felt = kill(attacker, victim, victim_index)
            assert felt["frame"] == expected, felt["frame"].hex()
            respawned_in_town(victim)
            yield attacker, victim


def test_the_return_charm_takes_the_victim_back_to_where_he_fell(world):
    valdor = world["valdor"]
    fell_x, fell_y = world["fell_at"]
    with killed_and_back(world) as (_, victim):
        victim.use_item(CHARM_AT, 0xFF, 0)
        moved = victim.expect("teleport", timeout=10.0)
        assert moved["map"] == FIELD and (moved["x"], moved["y"]) == (fell_x, fell_y), (moved, valdor.output())
        assert moved["frame"] == msg.teleport_answer(1, FIELD, fell_x, fell_y, moved["dir"]), moved["frame"].hex()
        used = victim.expect("item_deleted", timeout=10.0)
        assert used["frame"] == bytes([0xC1, 0x05, 0x28, CHARM_AT, 0x01]), used["frame"].hex()
        told = victim.expect("saved_point_move", timeout=10.0)
        assert told["frame"] == bytes([0xC1, 0x07, 0xF3, 0x40, 60, 0, 0]), told["frame"].hex()


@pytest.mark.parametrize("losing_world, loses", [(False, True), (True, False)], indirect=["losing_world"],
                         ids=["an ordinary account loses an item", "a restricted account keeps them"])
def test_a_death_that_takes_an_item_spares_an_account_the_login_service_restricts(losing_world, loses):
    valdor = losing_world["valdor"]
    with killed_and_back(losing_world) as (_, victim):
        dropped = [m for m in list(victim.backlog) + victim.drain() if m["name"] == "drop"]
        if loses:
            assert len(dropped) == 1, (dropped, valdor.output())
            assert dropped[0]["frame"] == bytes([0xC1, 0x05, 0x23, 0x01, dropped[0]["position"]])
            assert dropped[0]["position"] in BAG, dropped
        else:
            assert dropped == [], (dropped, valdor.output())
