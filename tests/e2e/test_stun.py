"""A stun from a skill hit, seen by the clients. In a field where players may fight, a grand-master wizard strikes a
knight with the mastery of his falling star, whose master value at the level he holds it is a stun chance of 100
and more: the knight is told that the stun (buff 61) is on him for two seconds, both see it on him, and his walk is
refused while it lasts (he is put back on his cell); the stun ends by itself after its two seconds, both see it go,
and he walks again. Kestrin on a database of its own and Valdor on a copy of the sample data, on free loopback
ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import enter_world, meadow_open_row, needs_postgres, psql, sees, set_keys, start_world
from tests.client import messages as msg

pytestmark = needs_postgres

WIZARD = ("test2", "Corvin")
KNIGHT = ("test1", "Aldric")
FIELD = 1                       # the meadow: players may fight there

STRENGTHENER, MASTERY = 390, 394
MASTERY_LEVEL = 20
# The sample value row of the mastery (MasterSkillCalc.lua): 15 at level 1 and 5 more a level, a percent chance
# to stun; the knight has no stun resistance, so from 100 on every hit stuns.
STUN_CHANCE = 15 + 5 * (MASTERY_LEVEL - 1)
STUN_BUFF = 61
STUN_SECONDS = 2
EAST = 3
OP_ADDED, OP_REMOVED = 0, 1


def master_entry(skill, level):
    """One stored skill entry of a skill above 254: 0xFF, level x 8 + 1, the number less 255."""
    return bytes([0xFF, level * 8 + 1, skill - 255])


def stored_skills(*entries):
    """The character's stored skill list: 150 entries of 3 bytes."""
    body = b"".join(entries)
    return (body + bytes(3 * 150 - len(body))).hex()


@pytest.fixture
def world(tmp_path, database, programs):
    """Kestrin and Valdor, started and always stopped. The wizard, a grand master (second class change) of level
    400, holds the falling star's strengthener at level 10 and its mastery at level 20 and stands in the field
    with empty hands; the knight stands east of him with a free cell beyond, life to spare, and a dexterity
    so low that his defence rate is 0 and every blow hits him."""
    assert STUN_CHANCE >= 100
    x, y = meadow_open_row(3)
    skills = stored_skills(master_entry(STRENGTHENER, 10), master_entry(MASTERY, MASTERY_LEVEL))
    psql(database, f"UPDATE vyronline.Character SET cLevel = 400, Class = 2, mLevel = 20, Mana = 100000, "
                   f"MaxMana = 100000, MapNumber = {FIELD}, MapPosX = {x}, MapPosY = {y}, Inventory = NULL, "
                   f"MagicList = decode('{skills}', 'hex') WHERE Name = '{WIZARD[1]}'")
    psql(database, f"UPDATE vyronline.Character SET Dexterity = 2, Vitality = 400, Life = 100000, "
                   f"MaxLife = 100000, MapNumber = {FIELD}, MapPosX = {x + 1}, MapPosY = {y}, Inventory = NULL "
                   f"WHERE Name = '{KNIGHT[1]}'")
    # Without the shield system the hit check is the plain one: attack rate against defence rate.
    world = start_world(tmp_path, database, programs,
                        lambda work: set_keys(work / "Data" / "ValdorInfo.ini", {"ShieldSystemOn": 0}))
    world.update(db=database, cell=(x + 1, y))
    return world


def buff_state_frame(buff, operation, group, effect, seconds, value=0):
    """The buff state message as its table lays it out (no pet item)."""
    return (bytes([0xC1, 0x20, 0x2D, 0]) + struct.pack("<HHB3xi", group, effect, operation, seconds)
            + bytes([buff]) + bytes(12) + bytes(1) + struct.pack("<H", value))


def buff_view_frame(state, index, buff):
    return bytes([0xC1, 0x07, 0x07, state, index >> 8, index & 0xFF, buff])


def position_frame(index, x, y):
    return bytes([0xC1, 0x07, 0x10, index >> 8, index & 0xFF, x, y])


def damage_frame(target, damage, kind, shield, extra, interrupt):
    """The damage message as its table lays it out; bit 7 of the target's high byte marks a knock-back."""
    return (bytes([0xC1, 0x14, 0xDF, ((target >> 8) & 0x7F) | (interrupt << 7), target & 0xFF])
            + struct.pack(">HHH", damage & 0xFFFF, kind, shield) + bytes(1) + struct.pack("<I", damage)
            + bytes([extra]) + bytes(3))


def skill_use_frame(caster, skill, target, success):
    return bytes([0xC3, 0x09, 0x19, caster >> 8, caster & 0xFF, skill >> 8, skill & 0xFF,
                  (target >> 8) | (0x80 if success else 0), target & 0xFF])


def stun_message(client, operation, timeout=10.0):
    return client.expect("buff_effect", where=lambda m: m["buff"] == STUN_BUFF and m["operation"] == operation,
                         timeout=timeout)


def stun_view(client, index, state, timeout=10.0):
    m = client.expect("buff_view", where=lambda m: m["buff"] == STUN_BUFF and m["index"] == index,
                      timeout=timeout)
    assert m["frame"] == buff_view_frame(state, index, STUN_BUFF), m["frame"].hex()
    return m


def test_a_stunning_skill_hit_holds_the_target_for_the_listed_time(world):
    valdor = world["valdor"]
    kx, ky = world["cell"]
    wizard, _ = enter_world(world, *WIZARD, FIELD)
    with wizard:
        knight, _ = enter_world(world, *KNIGHT, FIELD)
        with knight:
            knight.index = sees(wizard, KNIGHT[1])
            wizard.index = sees(knight, WIZARD[1])
            wizard.drain(quiet=0.5)
            knight.drain(quiet=0.5)
            wizard.backlog.clear()
            knight.backlog.clear()

            wizard.send(msg.magic_attack(knight.index, MASTERY))
            try:
                added = stun_message(knight, OP_ADDED)
            except Exception as e:
                raise AssertionError(f"{e}\n{valdor.output(80)}") from None
            # Added: the stun's own group, no effect, for two seconds.
            assert added["frame"] == buff_state_frame(STUN_BUFF, OP_ADDED, STUN_BUFF, 0, STUN_SECONDS), \
                added["frame"].hex()
            stun_view(knight, knight.index, 1)
            stun_view(wizard, knight.index, 1)

            # The hit itself: the skill announced to both, a damage message about the knight to both.
            for client in (wizard, knight):
                cast = client.expect("magic_attack", where=lambda m: m["skill"] == MASTERY)
                assert cast["frame"] == skill_use_frame(wizard.index, MASTERY, knight.index, cast["success"]), \
                    cast["frame"].hex()
                hit = client.expect("damage", where=lambda m: m["target"] == knight.index)
                assert hit["damage"] > 0, hit
                assert hit["frame"] == damage_frame(knight.index, hit["damage"], hit["kind"], hit["shield"],
                                                    hit["extra"], hit["interrupt"]), hit["frame"].hex()

            # Stunned, the knight is set down on his cell; a walk is refused and puts him back on it. (A position
            # set within 300 ms of the last is not taken, so the walk waits for that much after the stun.)
            knight.expect("position", where=lambda m: m["frame"] == position_frame(knight.index, kx, ky))
            time.sleep(max(0.0, added["at"] + 0.35 - time.monotonic()))
            knight.send(msg.walk(kx, ky, [EAST]))
            held = knight.expect("position", where=lambda m: m["index"] == knight.index)
            assert held["frame"] == position_frame(knight.index, kx, ky), held["frame"].hex()

            # Two seconds on, the stun ends by itself: the per-second countdown takes it off after its second
            # pass, one to two seconds after it was given.
            removed = stun_message(knight, OP_REMOVED, timeout=STUN_SECONDS + 10)
            assert removed["frame"] == buff_state_frame(STUN_BUFF, OP_REMOVED, 0, STUN_BUFF, 0), \
                removed["frame"].hex()
            lasted = removed["at"] - added["at"]
            assert STUN_SECONDS - 1 - 0.1 <= lasted <= STUN_SECONDS + 1.5, lasted
            stun_view(knight, knight.index, 0)
            stun_view(wizard, knight.index, 0)
            # No walk went through while he was stunned.
            assert not any(m["name"] == "walk" and m["index"] == knight.index for m in knight.backlog), \
                [msg.describe(m) for m in knight.backlog]

            # Free again, he walks.
            walked = knight.walk([EAST], start=(kx, ky))
            assert walked["frame"] == bytes([0xC1, 0x08, 0xD7, knight.index >> 8, knight.index & 0xFF, kx + 1, ky,
                                             EAST << 4]), walked["frame"].hex()
