"""An area skill seen by the players around it. On an obelisk-war world (server role 2), where an area strike takes
every player of another guild it reaches (outside the war players there fight only across guilds, so each of the
four leads a guild of his own), a knight casts his ring of fire (skill 230: everyone within six cells, a moment
later): he sees his cast announced, and the damage messages of the two players inside the ring arrive, to him and
to each of them, while the player standing seven cells away gets none. Kestrin on a database of its own and Valdor
on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT,
PGUSER)."""

import pytest

from support import (damage_frame, enter_world, meadow_open_row, needs_postgres, psql, sees, set_keys, start_world,
                     stored_skills)
from tests.client import messages as msg

pytestmark = needs_postgres

CASTER = ("test1", "Aldric")    # a knight of level 12
INSIDE = [("test2", "Corvin"), ("test3", "Dara")]
FIELD = 1                       # the meadow: players may fight there
RING = 230
RING_REACH = 6


@pytest.fixture
def world(tmp_path, database, programs):
    """Kestrin and Valdor on an obelisk-war world, started and always stopped: the caster holds skill 230, two
    players of level 10 stand two and five cells east of him, a third seven cells east; each is master of a guild."""
    x, y = meadow_open_row(8)
    psql(database, f"UPDATE vyronline.Character SET MapNumber = {FIELD}, MapPosX = {x}, MapPosY = {y}, "
                   f"Inventory = NULL, MagicList = decode('{stored_skills(RING)}', 'hex') "
                   f"WHERE Name = '{CASTER[1]}'")
    psql(database, "INSERT INTO vyronline.Character (Name, AccountID, cLevel, Class, Strength, Dexterity, Vitality, "
                   "Energy, Money, Life, MaxLife, Mana, MaxMana, MapNumber, MapPosX, MapPosY) VALUES "
                   f"('Dara', 'test3', 10, 0, 18, 18, 15, 30, 0, 60, 60, 60, 60, {FIELD}, {x + 5}, {y}), "
                   f"('Elin', 'test4', 10, 0, 18, 18, 15, 30, 0, 60, 60, 60, 60, {FIELD}, {x + 7}, {y})")
    psql(database, "INSERT INTO vyronline.AccountCharacter (Id, GameID1) VALUES ('test3', 'Dara'), ('test4', 'Elin')")
    # A fourth account with the sample password: the hash of test3's row, which holds its own salt.
    psql(database, "INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code) SELECT 'test4', memb__pwd, "
                   "bloc_code FROM vyronline.MEMB_INFO WHERE memb___id = 'test3'")
    psql(database, f"UPDATE vyronline.Character SET cLevel = 10, MapNumber = {FIELD}, MapPosX = {x + 2}, "
                   f"MapPosY = {y} WHERE Name = 'Corvin'")
    for name in (CASTER[1], "Corvin", "Dara", "Elin"):
        psql(database, f"INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('{name}s', '{name}');"
                       f"INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES ('{name}', '{name}s', 128)")
    world = start_world(tmp_path, database, programs,
                        lambda work: (set_keys(work / "Valdor.ini", {"ServerType": 2}),
                                      set_keys(work / "Data" / "ValdorInfo.ini", {"ShieldSystemOn": 0})))
    world.update(db=database, cell=(x, y))
    return world


def expect_damage(client, target, timeout=10.0):
    """The next damage message about the target, checked byte for byte against its layout."""
    m = client.expect("damage", where=lambda m: m["target"] == target, timeout=timeout)
    assert m["frame"] == damage_frame(target, m["damage"], m["kind"], m["shield"], m["extra"], m["interrupt"]), \
        m["frame"].hex()
    return m


def test_the_ring_of_fire_strikes_the_players_inside_it_and_no_one_beyond(world):
    x, y = world["cell"]
    caster, _ = enter_world(world, *CASTER, FIELD)
    with caster:
        others = {}
        for account, name in INSIDE + [("test4", "Elin")]:
            client, _ = enter_world(world, account, name, FIELD)
            others[name] = client
        try:
            indexes = {name: sees(caster, name) for name in others}
            caster.index = sees(others["Corvin"], CASTER[1])
            caster.drain(quiet=1.0)
            for client in others.values():
                client.drain(quiet=0.5)
            caster.backlog.clear()

            caster.send(msg.duration_magic(x, y, RING, 0, indexes["Corvin"]))
            cast = caster.expect("duration_magic", timeout=10.0)
            assert cast["frame"] == bytes([0xC3, 0x0A, 0x1E, x, y, 0, 0, caster.index >> 8, RING,
                                           caster.index & 0xFF]), cast["frame"].hex()

            for name in ("Corvin", "Dara"):
                seen = expect_damage(caster, indexes[name])
                told = expect_damage(others[name], indexes[name])
                assert told["damage"] == seen["damage"], (told, seen)
            # Whatever else comes in the next seconds, no damage message about the player beyond the ring.
            late = list(caster.backlog) + caster.drain(quiet=2.0)
            assert not any(m["name"] == "damage" and m["target"] == indexes["Elin"] for m in late), late
            beyond = list(others["Elin"].backlog) + others["Elin"].drain(quiet=0.5)
            assert not any(m["name"] == "damage" for m in beyond), beyond
        finally:
            for client in others.values():
                client.close()
