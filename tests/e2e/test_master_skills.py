"""A master-level knight spends a master point on the strengthened form of his life buff: the learn answer
carries the skill, its level and its values, his points fall; he casts it and sees its buff with the master
value in it; after leaving and entering again the master skill list shows the skill and the master information
the points left. Kestrin on a database of its own and Valdor on a copy of the sample data, on free loopback
ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import enter_again, needs_postgres, psql, start_world
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

PASSWORD = "test1234"
KNIGHT = ("test1", "Aldric")
LIFE_SKILL = 48
MASTER_LIFE_SKILL = 356       # strengthens 48: the sample tree's first cell of the knight's second tree
LIFE_BUFF = 8
POINTS = 5
MASTER_LEVEL = 3
# The sample value rows (MasterSkillCalc.lua): 3 at level 1, one more a level.
VALUE_1, VALUE_2 = 3.0, 4.0
# The knight's figures of the sample ValdorSkill.ini: vitality 35 / 20 + energy 12 / 100 + 12, and the value.
LIFE_PERCENT = 35 // 20 + 12 // 100 + 12 + int(VALUE_1)
# The master mana increase of the sample (1.5 percent a level) on the skill's 25.
MANA_COST = 25 + 25 * 1.5 / 100


def stored_skills(*numbers):
    entries = b"".join(bytes([n, 0, 0]) for n in numbers)
    return (entries + bytes(3 * 150 - len(entries))).hex()


@pytest.fixture
def world(tmp_path, database, programs):
    """Kestrin and Valdor, started and always stopped; the knight is a master of level 3 past level 400 with
    five master points and his life skill, his life and mana full (the set-up caps them at his maxima), so that
    no regeneration moves them while the test reads them."""
    psql(database, f"UPDATE vyronline.Character SET cLevel = 400, Class = 18, mLevel = {MASTER_LEVEL}, "
                   f"mlPoint = {POINTS}, mlExperience = 1000, mlNextExp = 900000000, "
                   f"Life = 100000, MaxLife = 100000, Mana = 100000, MaxMana = 100000, "
                   f"MagicList = decode('{stored_skills(LIFE_SKILL)}', 'hex') WHERE Name = '{KNIGHT[1]}'")
    world = start_world(tmp_path, database, programs)
    return {**world, "db": database}


def entry_messages(entry, name):
    return [m for m in entry["before"] + entry["after"] if m["name"] == name]


def learn_answer(result, points, position, skill, level, value, next_value):
    """C1 1C F3 52 as its table lays it out (the padding bytes zero)."""
    return (bytes([0xC1, 0x1C, 0xF3, 0x52, result, 0]) + struct.pack("<HB3xiiff", points, position, skill, level,
                                                                       value, next_value))


def master_skill_list(entries):
    body = b"".join(struct.pack("<BB2xff4x", position, level, value, next_value)
                    for position, level, value, next_value in entries)
    size = 12 + len(body)
    return bytes([0xC2, size >> 8, size & 0xFF, 0xF3, 0x53, 0, 0, 0]) + struct.pack("<i", len(entries)) + body


def test_a_master_learns_a_master_skill_sees_it_and_uses_it(world):
    valdor, db = world["valdor"], world["db"]
    client, entry = enter_again(world, *KNIGHT, PASSWORD)
    with client:
        info = entry_messages(entry, "master_info")
        assert info, [m["name"] for m in entry["before"] + entry["after"]]
        assert (info[-1]["master_level"], info[-1]["master_points"]) == (MASTER_LEVEL, POINTS), info[-1]
        assert (info[-1]["master_exp"], info[-1]["master_next_exp"]) == (1000, 900000000), info[-1]
        listed = entry_messages(entry, "master_skills")
        assert listed and listed[-1]["frame"] == master_skill_list([]), listed
        before = [m["life"] for m in entry.get("refill", []) if m["code"] == 0xFE][-1]
        mana_before = [m["mana"] for m in entry.get("mana", []) if m["code"] == 0xFF][-1]

        client.backlog.clear()
        client.send(msg.master_skill_learn(MASTER_LIFE_SKILL))
        learned = client.expect("master_learn", timeout=10.0)
        assert learned["frame"] == learn_answer(1, POINTS - 1, 1, MASTER_LIFE_SKILL, 1, VALUE_1, VALUE_2), learned
        assert valdor.wait_for(f"[MasterSkill] [{KNIGHT[0]}][{KNIGHT[1]}] Success - Add Magic List, "
                               f"Skill:{MASTER_LIFE_SKILL} Level:1 MLPoint:{POINTS - 1}"), valdor.output()

        # A second request of a skill outside the knight's trees is refused, and costs nothing.
        client.send(msg.master_skill_learn(403))
        refused = client.expect("master_learn", timeout=10.0)
        assert refused["frame"] == learn_answer(4, POINTS - 1, 0, -1, 0, 0.0, 0.0), refused

        # The master form goes off in place of the ordinary skill.
        client.send(msg.magic_attack(client.index, MASTER_LIFE_SKILL))
        try:
            added = client.expect("buff_effect", where=lambda m: m["buff"] == LIFE_BUFF and m["operation"] == 0,
                                  timeout=10.0)
        except NoFrame as e:
            raise AssertionError(f"{e}\n{valdor.output(60)}") from None
        assert added["effect"] == 4 and added["value"] == before * LIFE_PERCENT // 100, (added, before)
        cast = client.expect("magic_attack", where=lambda m: m["skill"] == MASTER_LIFE_SKILL, timeout=10.0)
        assert (cast["caster"], cast["target"], cast["success"]) == (client.index, client.index, True), cast
        paid = client.expect("mana", where=lambda m: m["code"] == 0xFF and m["mana"] != mana_before, timeout=10.0)
        assert paid["mana"] == int(mana_before - MANA_COST), (paid, mana_before)

        client.logout(0)
        client.wait_closed(timeout=10.0)
    assert valdor.wait_for(f"({KNIGHT[1]}) Character closed"), valdor.output()

    # Stored: the points left and the master skill at its level (number 356 in the high form, level x 8 + 1).
    deadline = time.time() + 30
    while time.time() < deadline and psql(db, f"SELECT mlPoint FROM vyronline.Character "
                                              f"WHERE Name = '{KNIGHT[1]}'") != str(POINTS - 1):
        time.sleep(0.2)
    assert psql(db, f"SELECT mlPoint FROM vyronline.Character WHERE Name = '{KNIGHT[1]}'") == str(POINTS - 1)
    skills = psql(db, f"SELECT encode(MagicList, 'hex') FROM vyronline.Character WHERE Name = '{KNIGHT[1]}'")
    assert "ff0965" in skills[:6 * 150], skills[:60]

    client, entry = enter_again(world, *KNIGHT, PASSWORD)
    with client:
        info = entry_messages(entry, "master_info")
        assert info and info[-1]["master_points"] == POINTS - 1, info
        listed = entry_messages(entry, "master_skills")
        assert listed and listed[-1]["frame"] == master_skill_list([(1, 1, VALUE_1, VALUE_2)]), listed
        # The ordinary skill it strengthens is no longer listed.
        skills = [s["number"] for m in entry.get("skills", []) for s in m["skills"]]
        assert LIFE_SKILL not in skills, skills
