"""Skills and buffs seen by the client. A knight casts his life buff: he pays its mana, sees the buff's icon message
and his raised maximum life, and a few seconds later the buff's end and his maximum life as before. A character
with a stored period buff finds it on entering the world, with its effect on his figures, and finds it again after
leaving and entering anew, while an expired one is gone. Kestrin on a database of its own and Valdor on a copy of
the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import enter_again, needs_postgres, psql, set_ini, start_world
from tests.client import messages as msg

pytestmark = needs_postgres

PASSWORD = "test1234"
KNIGHT = ("test1", "Aldric")
LIFE_SKILL = 48
LIFE_BUFF = 8
LIFE_SECONDS = 3
LIFE_PERCENT = 20
PERIOD_BUFF = 163        # a period buff of the sample table: effect 9 (strength) 10, effect 10 (dexterity) 10
EXPIRED_BUFF = 164
OP_ADDED, OP_REMOVED = 0, 1


def stored_skills(*numbers):
    """The character's stored skill list: 150 entries of 3 bytes, a skill below 255 in the first byte."""
    entries = b"".join(bytes([n, 0, 0]) for n in numbers)
    return (entries + bytes(3 * 150 - len(entries))).hex()


@pytest.fixture
def world(tmp_path, database, programs):
    """Kestrin and Valdor, started and always stopped (the programs fixture stops them whatever happens); the
    knight holds his life skill."""
    def knight_life_buff(valdor_work):
        # LIFE_PERCENT of his maximum life for LIFE_SECONDS seconds.
        set_ini(valdor_work / "Data" / "ValdorSkill.ini", {"Knight": {
            "SwellLifeEffectStart": LIFE_PERCENT, "SwellLifeEffectDiv1": 30000, "SwellLifeEffectMax": 0,
            "SwellLifeTimeStart": LIFE_SECONDS, "SwellLifeTimeDiv": 30000}})

    psql(database, f"UPDATE vyronline.Character SET MagicList = decode('{stored_skills(LIFE_SKILL)}', 'hex') "
                   f"WHERE Name = '{KNIGHT[1]}'")
    world = start_world(tmp_path, database, programs, before_start=knight_life_buff)
    return {**world, "db": database}


def enter(world, account, character):
    return enter_again(world, account, character, PASSWORD)


def max_life(client, timeout=10.0, where=None):
    """The next maximum life the server tells (refill code 0xFE)."""
    m = client.expect("refill", where=lambda m: m["code"] == 0xFE and (where is None or where(m)), timeout=timeout)
    return m["life"]


def buff_message(client, buff, operation, timeout=10.0):
    return client.expect("buff_effect", where=lambda m: m["buff"] == buff and m["operation"] == operation,
                         timeout=timeout)


def leave(world, client, character):
    client.logout(0)
    client.wait_closed(timeout=10.0)
    client.close()
    assert world["valdor"].wait_for(f"({character}) Character closed"), world["valdor"].output()


def test_a_knight_casts_his_life_buff_and_sees_it_come_and_go(world):
    client, entry = enter(world, *KNIGHT)
    with client:
        skills = [s["number"] for m in entry.get("skills", []) for s in m["skills"]]
        assert LIFE_SKILL in skills, skills
        before = [m["life"] for m in entry.get("refill", []) if m["code"] == 0xFE][-1]
        mana_before = [m["mana"] for m in entry.get("mana", []) if m["code"] == 0xFF][-1]
        client.backlog.clear()

        client.send(msg.magic_attack(client.index, LIFE_SKILL))
        added = buff_message(client, LIFE_BUFF, OP_ADDED)
        assert added["group"] == LIFE_BUFF and added["effect"] == 4, added      # effect 4: the life bonus
        assert added["time"] == LIFE_SECONDS, added
        assert added["value"] == before * LIFE_PERCENT // 100, (added, before)
        raised = max_life(client, where=lambda m: m["life"] != before)
        assert raised == before + added["value"], (raised, before, added)
        view = client.expect("buff_view", where=lambda m: m["buff"] == LIFE_BUFF)
        assert (view["state"], view["index"]) == (1, client.index), view
        cast = client.expect("magic_attack", where=lambda m: m["skill"] == LIFE_SKILL)
        assert (cast["caster"], cast["target"], cast["success"]) == (client.index, client.index, True), cast
        paid = client.expect("mana", where=lambda m: m["code"] == 0xFF and m["mana"] != mana_before)
        assert paid["mana"] == mana_before - 22, (paid, mana_before)

        # The buff ends by itself after its seconds, and the maximum life falls back.
        removed = buff_message(client, LIFE_BUFF, OP_REMOVED, timeout=LIFE_SECONDS + 10)
        assert removed["effect"] == LIFE_BUFF, removed
        assert max_life(client, where=lambda m: m["life"] == before) == before
        gone = client.expect("buff_view", where=lambda m: m["buff"] == LIFE_BUFF and m["state"] == 0)
        assert gone["index"] == client.index
        assert not any(m["name"] == "kick" for m in client.backlog)


def test_a_stored_period_buff_survives_leaving_and_entering_again(world):
    now = int(time.time())
    psql(world["db"], f"SELECT vyronline.Zolt_PeriodBuffInsert('{KNIGHT[1]}', {PERIOD_BUFF}, 9, 10, 3600, "
                      f"{now + 3600})")
    psql(world["db"], f"SELECT vyronline.Zolt_PeriodBuffInsert('{KNIGHT[1]}', {EXPIRED_BUFF}, 1, 3, 60, {now - 5})")

    client, entry = enter(world, *KNIGHT)
    with client:
        first = buff_message(client, PERIOD_BUFF, OP_ADDED)
        assert 3500 <= first["time"] <= 3600, first
        assert first["effect"] == 9 and first["value"] == 10, first
        stats = client.expect("stat_points", where=lambda m: m["added_strength"] >= 10)
        assert stats["added_dexterity"] >= 10, stats
        client.drain(quiet=1.0)
        assert not any(m["name"] == "buff_effect" and m["buff"] == EXPIRED_BUFF for m in client.backlog)
        assert psql(world["db"], f"SELECT count(*) FROM vyronline.PeriodBuffInfo WHERE Name = '{KNIGHT[1]}' AND "
                                 f"BuffIndex = {EXPIRED_BUFF}") == "0"
        leave(world, client, KNIGHT[1])
    assert psql(world["db"], f"SELECT count(*) FROM vyronline.PeriodBuffInfo WHERE Name = '{KNIGHT[1]}' AND "
                             f"BuffIndex = {PERIOD_BUFF}") == "1"

    client, entry = enter(world, *KNIGHT)
    with client:
        again = buff_message(client, PERIOD_BUFF, OP_ADDED)
        assert 3500 <= again["time"] <= first["time"], (again, first)
        assert again["effect"] == 9 and again["value"] == 10, again
