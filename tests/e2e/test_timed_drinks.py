"""The timed drinks of the sample world. A knight in a field where players may fight drinks a festival ale of item
level 1: the client is told of a potion of kind 0 for 180 seconds and the ale leaves the bag, and his bare-handed
blows on a wizard still fall in their plain range. He then drinks a draught of fury: a potion of kind 1 for 90
seconds, and from then on every blow that hits lands 15 above that range. Kestrin on a database of its own and
Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST,
PGPORT, PGUSER)."""
import time

import pytest

from support import enter_world, meadow_open_row, needs_postgres, psql, sees, set_keys, start_world
from tests.client import kestrin_peer as ks

pytestmark = needs_postgres

ATTACKER = ("test1", "Aldric")  # a knight of level 12
VICTIM = ("test2", "Corvin")    # a wizard, raised to level 10: users of level 5 or less are not fought
FIELD = 1                       # the meadow: players may fight there
ALE, FURY = 14 * 512 + 9, 14 * 512 + 20
ALE_AT, FURY_AT = 12, 13
FURY_BONUS = 15                 # what the draught adds to a physical blow
GATE = 0.35


@pytest.fixture
def world(tmp_path, database, programs):
    """Both characters side by side in the field, the knight's hands empty and the two drinks in his bag."""
    x, y = meadow_open_row(2)
    blob = ks.inventory({ALE_AT: ks.stored_item(ALE, level=1, durability=1, serial=0x6101),
                         FURY_AT: ks.stored_item(FURY, level=0, durability=1, serial=0x6102)}).hex()
    psql(database, f"UPDATE vyronline.Character SET MapNumber = {FIELD}, MapPosX = {x}, MapPosY = {y}, "
                   f"Inventory = decode('{blob}', 'hex') WHERE Name = '{ATTACKER[1]}'")
    psql(database, f"UPDATE vyronline.Character SET cLevel = 10, MapNumber = {FIELD}, MapPosX = {x + 1}, "
                   f"MapPosY = {y} WHERE Name = '{VICTIM[1]}'")
    # Without the shield system the whole blow goes to life, where its size shows.
    return start_world(tmp_path, database, programs,
                       lambda work: set_keys(work / "Data" / "ValdorInfo.ini", {"ShieldSystemOn": 0}))


def drink(player, position, kind, seconds):
    time.sleep(GATE)
    player.use_item(position)
    timer = player.expect("potion_timer", timeout=10.0)
    assert timer["frame"] == bytes([0xC3, 0x06, 0x29, kind]) + seconds.to_bytes(2, "little"), timer["frame"].hex()
    deleted = player.expect("item_deleted", timeout=10.0)
    assert deleted["frame"] == bytes([0xC1, 0x05, 0x28, position, 0x01]), deleted["frame"].hex()


def a_hit(attacker, victim, target):
    """Strikes until a blow hits (a miss is a damage message of 0); the hit as both see it."""
    for _ in range(20):
        time.sleep(1.0)  # past the attack-speed guard
        attacker.attack(target, action=120, direction=3)
        seen = attacker.expect("damage", where=lambda m: m["target"] == target, timeout=10.0)
        felt = victim.expect("damage", where=lambda m: m["target"] == target, timeout=10.0)
        assert seen["frame"] == felt["frame"]
        if seen["damage"] > 0:
            return seen
    raise AssertionError("twenty blows and not one hit")


def test_the_draught_of_fury_strikes_harder_and_the_ale_does_not(world):
    attacker, striker = enter_world(world, *ATTACKER, FIELD)
    with attacker:
        victim, struck = enter_world(world, *VICTIM, FIELD)
        with victim:
            target = sees(attacker, VICTIM[1])
            sees(victim, ATTACKER[1])
            # A bare-handed knight rolls between strength / 6 and strength / 4; the sample formula script gives a
            # wizard dexterity / 4 as defence, which the recalculation halves.
            defense = (struck["dexterity"] // 4) * 10 // 20
            low, high = striker["strength"] // 6 - defense, striker["strength"] // 4 - defense
            assert low >= 1 and high < low + FURY_BONUS, (striker, struck)

            drink(attacker, ALE_AT, kind=0, seconds=180)
            plain = a_hit(attacker, victim, target)
            assert low <= plain["damage"] <= high, (plain, low, high)

            drink(attacker, FURY_AT, kind=1, seconds=90)
            fierce = a_hit(attacker, victim, target)
            assert low + FURY_BONUS <= fierce["damage"] <= high + FURY_BONUS, (fierce, low, high)
