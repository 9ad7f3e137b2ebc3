"""Two players in a field where players may fight: one strikes the other with a normal attack, both get the
damage message, the damage lies inside the bare-handed range of the formula, and the victim's life, saved
when he leaves, has fallen by it. Kestrin on a database of its own and Valdor on a copy of the sample data, on
free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import enter_world, meadow_open_row, needs_postgres, psql, sees, set_keys, start_world

pytestmark = needs_postgres

ATTACKER = ("test1", "Aldric")  # a knight of level 12
VICTIM = ("test2", "Corvin")    # a wizard, raised to level 10: users of level 5 or less are not fought
FIELD = 1                       # the meadow: players may fight there


@pytest.fixture
def world(tmp_path, database, programs):
    """Kestrin and Valdor, started and always stopped, with both characters standing side by side in the field
    and the attacker's hands empty."""
    x, y = meadow_open_row(2)
    psql(database, f"UPDATE vyronline.Character SET MapNumber = {FIELD}, MapPosX = {x}, MapPosY = {y}, "
                   f"Inventory = NULL WHERE Name = '{ATTACKER[1]}'")
    psql(database, f"UPDATE vyronline.Character SET cLevel = 10, MapNumber = {FIELD}, MapPosX = {x + 1}, "
                   f"MapPosY = {y} WHERE Name = '{VICTIM[1]}'")
    # Without the shield system the whole hit goes to life, where the test can see it.
    world = start_world(tmp_path, database, programs,
                        lambda work: set_keys(work / "Data" / "ValdorInfo.ini", {"ShieldSystemOn": 0}))
    world["db"] = database
    return world


def damage_frame(target, damage, interrupt=0):
    """The damage message as its table lays it out: a normal hit, no shield part, no extra code; bit 7 of the
    target's high byte marks a blow that knocks the victim back (one blow in four of 5 and more)."""
    return (bytes([0xC1, 0x14, 0xDF, ((target >> 8) & 0x7F) | (interrupt << 7), target & 0xFF])
            + struct.pack(">HHH", damage, 0, 0) + bytes(1) + struct.pack("<I", damage) + bytes(4))


def saved_life(db, name):
    return float(psql(db, f"SELECT Life FROM vyronline.Character WHERE Name = '{name}'"))


def test_a_blow_between_two_players_lowers_the_victims_life(world):
    valdor, db = world["valdor"], world["db"]
    life_before = saved_life(db, VICTIM[1])
    attacker, striker = enter_world(world, *ATTACKER, FIELD)
    with attacker:
        victim, struck = enter_world(world, *VICTIM, FIELD)
        with victim:
            victim_index = sees(attacker, VICTIM[1])
            assert victim_index == victim.index
            sees(victim, ATTACKER[1])

            # A bare-handed knight rolls between strength / 6 and strength / 4 (the built-in divisors); the
            # sample formula script gives a wizard dexterity / 4 as defence, which the recalculation halves.
            defense = (struck["dexterity"] // 4) * 10 // 20
            low, high = striker["strength"] // 6 - defense, striker["strength"] // 4 - defense
            assert low >= 1, (striker, struck)

            # Strike until a blow hits: a miss is a damage message of 0 to both.
            hit = None
            for _ in range(20):
                attacker.attack(victim_index, action=120, direction=3)
                seen = attacker.expect("damage", where=lambda m: m["target"] == victim_index, timeout=10.0)
                felt = victim.expect("damage", where=lambda m: m["target"] == victim_index, timeout=10.0)
                assert seen["frame"] == felt["frame"]
                if seen["damage"] > 0:
                    hit = seen
                    break
                time.sleep(1.0)  # past the attack-speed guard
            assert hit is not None, valdor.output()
            assert low <= hit["damage"] <= high, (hit, low, high)
            assert hit["interrupt"] in (0, 1) and (hit["interrupt"] == 0 or hit["damage"] >= 5), hit
            assert hit["frame"] == damage_frame(victim_index, hit["damage"], hit["interrupt"])

            victim.logout(0)
            victim.wait_closed(timeout=10.0)

    # The victim was saved with the life the blow left him.
    assert valdor.wait_for(f"({VICTIM[1]}) Character closed"), valdor.output()
    expected = life_before - hit["damage"]
    deadline = time.time() + 30
    life = life_before
    while time.time() < deadline:
        life = saved_life(db, VICTIM[1])
        if life < life_before:
            break
        time.sleep(0.2)
    assert expected <= life < life_before, (life, expected, valdor.output())
