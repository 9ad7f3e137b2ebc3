"""A player whose life reaches 0 dies and comes back where the rules of his death map say: two players in the
field where players may fight, the victim with one point of life left; one blow of the other kills him. Both
see the death message, the victim respawns in the start town (a death on maps 0 and 1 leads there) with full
life, the killer becomes a warned player, and the storage service records the kill. Kestrin on a database of
its own and Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of
./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import enter_world, meadow_open_row, needs_postgres, psql, sees, set_keys, start_world, wait_until

pytestmark = needs_postgres

ATTACKER = ("test1", "Aldric")  # a knight of level 12
VICTIM = ("test2", "Corvin")    # a wizard, raised to level 10: users of level 5 or less are not fought
FIELD = 1                       # the meadow: players may fight there, and kills raise the PK level
TOWN = (0, (130, 116, 151, 137))  # where a death on maps 0 and 1 respawns: map 0, its regen rectangle


@pytest.fixture
def world(tmp_path, database, programs):
    x, y = meadow_open_row(2)
    psql(database, f"UPDATE vyronline.Character SET MapNumber = {FIELD}, MapPosX = {x}, MapPosY = {y}, "
                   f"Inventory = NULL WHERE Name = '{ATTACKER[1]}'")
    psql(database, f"UPDATE vyronline.Character SET cLevel = 10, Life = 1, MapNumber = {FIELD}, "
                   f"MapPosX = {x + 1}, MapPosY = {y} WHERE Name = '{VICTIM[1]}'")
    # Without the shield system the whole blow goes to life.
    world = start_world(tmp_path, database, programs,
                        lambda work: set_keys(work / "Data" / "ValdorInfo.ini", {"ShieldSystemOn": 0}))
    world["db"] = database
    return world


def death_frame(dead, killer):
    """C1 09 17: the dead object's index (high byte first), 0, the skill (none), the killer's index."""
    return bytes([0xC1, 0x09, 0x17]) + struct.pack(">H", dead) + bytes([0, 0]) + struct.pack(">H", killer)


def test_a_player_killed_by_a_player_respawns_in_the_town(world):
    valdor, db = world["valdor"], world["db"]
    attacker, _ = enter_world(world, *ATTACKER, FIELD)
    with attacker:
        victim, struck = enter_world(world, *VICTIM, FIELD)
        with victim:
            assert struck["life"] == 1, struck
            victim_index = sees(attacker, VICTIM[1])
            sees(victim, ATTACKER[1])

            # Strike until a blow lands; a miss is a damage message of 0.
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
            assert seen["frame"] == expected, (seen["frame"].hex(), valdor.output())
            felt = victim.expect("death", timeout=10.0)
            assert felt["frame"] == expected, felt["frame"].hex()

            # A commoner who kills a commoner where kills count becomes warned (PK level 4).
            warned = attacker.expect("pk_level", where=lambda m: m["index"] == attacker.index, timeout=10.0)
            assert warned["frame"] == bytes([0xC1, 0x07, 0xF3, 0x08]) + struct.pack(">H", attacker.index) + b"\x04"

            # Out of sight after the respawn delay, then back in the town with full life.
            back = victim.expect("respawn", timeout=15.0)
            town, (left, top, right, bottom) = TOWN
            assert back["map"] == town, back
            assert left <= back["x"] <= right and top <= back["y"] <= bottom, back
            assert back["life32"] > 1, back

    # The storage service keeps the kill.
    assert wait_until(lambda: psql(db, "SELECT Victim || '/' || Killer FROM vyronline.C_PlayerKiller_Info")
                      == f"{VICTIM[1]}/{ATTACKER[1]}"), valdor.output()
