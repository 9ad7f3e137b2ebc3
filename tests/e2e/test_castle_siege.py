"""The castle siege end to end: Kestrin on a database of its own and a castle-siege Valdor (ServerType 1) on a
copy of the sample data. The castle's first load stores a new castle whose cycle starts today, so the
registration state runs. Aldric, master of the guild Lions and an event game master with the siege right,
registers his guild and asks the state, each answer byte for byte; his siege commands announce the attackers,
start the battle, hand the castle to Lions as a crown capture does, and end the battle. The new owner is in the
database, and after a restart of both programs the state answer names Lions and its master. With Aldric on the
castle map, taking the castle tells him his new side.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import enter_world, needs_postgres, psql, set_keys, start_world, wait_listening
from tests.client import messages as msg

pytestmark = needs_postgres

GM = ("test1", "Aldric")
GUILD = "Lions"
SIEGE_RIGHT = 0x40
INIT = "[CastleSiege] CCastleSiege::Init() - START"
CASTLE_MAP = 30
OUTER_CELL = (60, 30)  # an open cell of the castle map's outer area


def siege_world(tmp_path, database, programs, place=""):
    """The castle-siege world with Aldric, master of Lions and siege game master; place: more columns of his
    character row to set (his map and cell)."""
    psql(database, f"UPDATE vyronline.Character SET CtlCode = 32{place} WHERE Name = 'Aldric';"
                   "INSERT INTO vyronline.T_GMSystem (Name, AuthorityMask, Expiry) "
                   f"VALUES ('Aldric', {SIEGE_RIGHT}, CURRENT_DATE + 30) ON CONFLICT (Name) DO NOTHING;"
                   f"INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('{GUILD}', 'Aldric');"
                   f"INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES ('Aldric', '{GUILD}', 128);")
    w = start_world(tmp_path, database, programs,
                    before_start=lambda work: set_keys(work / "Valdor.ini", {"ServerType": 1}))
    w.update(database=database, programs=programs, root=tmp_path)
    return w


@pytest.fixture
def world(tmp_path, database, programs):
    return siege_world(tmp_path, database, programs)


@pytest.fixture
def world_on_castle_map(tmp_path, database, programs):
    x, y = OUTER_CELL
    return siege_world(tmp_path, database, programs,
                       place=f", MapNumber = {CASTLE_MAP}, MapPosX = {x}, MapPosY = {y}")


def today():
    t = time.localtime()
    return t.tm_year, t.tm_mon, t.tm_mday


def moment(days_from_today):
    t = time.localtime(time.mktime(time.struct_time((*today(), 0, 0, 0, 0, 0, -1))) + days_from_today * 86400 + 3600)
    return (t.tm_year, t.tm_mon, t.tm_mday, 0, 0)


def state_answer(client, result, state, end, owner, master):
    """The B2 00 answer, byte for byte; the seconds left count down while it travels, so they are taken from
    the frame once they lie within a few seconds of the end the frame names."""
    got = client.expect("castle_state", timeout=15.0)
    end_epoch = time.mktime(time.struct_time((*end[:3], end[3], end[4], 0, 0, 0, -1)))
    assert abs(end_epoch - time.time() - got["seconds"]) < 5, got
    expected = msg.castle_state_frame(result, state, moment(0), end, moment(7), owner, master, got["seconds"])
    assert got["frame"] == expected, (got["frame"].hex(" "), expected.hex(" "))
    return got


def register_twice(master, guild):
    """The guild master registers his guild (answer 1), and a second try is told it is registered (2)."""
    for result in (1, 2):
        master.send(msg.castle_register())
        got = master.expect("castle_register", timeout=15.0)
        assert got["frame"] == msg.c1(0xB2, bytes([0x01, result]) + msg.fixed(guild, 8)), got["frame"].hex(" ")


def admin(gm, command, answer):
    gm.say(command, wait=False)
    got = gm.expect("notice", where=lambda m: m["text"].startswith("[Admin cmd]") or m["text"].startswith("[Error]"),
                    timeout=15.0)
    assert got["frame"] == msg.notice_frame(answer, 1), (got["text"], answer)


def test_a_guild_registers_takes_the_castle_and_the_castle_survives_a_restart(world):
    valdor, kestrin = world["valdor"], world["kestrin"]
    assert valdor.wait_for(INIT, timeout=30.0), valdor.output() + kestrin.output()
    npcs = lambda: psql(world["database"], "SELECT count(*) FROM vyronline.VyrCastle_NPC")  # noqa: E731
    deadline = time.time() + 15
    while npcs() != "3" and time.time() < deadline:
        time.sleep(0.2)
    assert npcs() == "3", npcs()

    with enter_world(world, *GM, 0)[0] as gm:
        assert valdor.wait_for(f"GuildName: {GUILD}"), valdor.output()
        gm.send(msg.castle_state_request())
        state_answer(gm, 0, 1, moment(2), "", "")

        register_twice(gm, GUILD)

        gm.send(msg.castle_register_info_request())
        info = gm.expect("castle_register_info", timeout=15.0)
        assert info["frame"] == msg.c1(0xB2, bytes([0x03, 1]) + msg.fixed(GUILD, 8) + bytes([0, 0, 0, 0, 0, 1])), \
            info["frame"].hex(" ")

        # The attackers are announced (ranked, with their union members, and saved), the battle starts, the
        # guild takes the castle and the battle ends with the castle's new owner stored.
        admin(gm, "/csnotify", "[Admin cmd] CurrentState: NOTIFY")
        assert valdor.wait_for(f"[CastleSiege] Siege Guild List Save - GNAME:{GUILD}, CSGUID:2, INVOLVED:1"), \
            valdor.output()
        admin(gm, "/csstart", "[Admin cmd] Castle siege started!")
        admin(gm, f"/cstakecastle {GUILD}", "[Admin cmd] Current Defense guild changed!")
        admin(gm, "/csend", "[Admin cmd] Siege ended")
        assert valdor.wait_for(f"[CastleSiege] Castle Final Winner Guild : {GUILD}"), valdor.output()

    def stored_owner():
        return psql(world["database"], "SELECT CASTLE_OCCUPY || ' ' || OWNER_GUILD || ' ' || SIEGE_ENDED "
                                       "FROM vyronline.VyrCastle_DATA")
    deadline = time.time() + 15
    while stored_owner() != f"1 {GUILD} 1" and time.time() < deadline:
        time.sleep(0.2)
    assert stored_owner() == f"1 {GUILD} 1", stored_owner()

    # Both programs stop and start again on the same database: the castle is Lions', the battle is over.
    valdor.stop()
    kestrin.stop()
    programs = world["programs"]
    kestrin = programs("Kestrin", world["root"] / "Kestrin")
    assert kestrin.wait_for("ST_KESTRIN Start!"), kestrin.output()
    valdor = programs("Valdor", world["work"])
    assert valdor.wait_for(f"Valdor create PORT [ {world['port']} ]", timeout=60), valdor.output()
    wait_listening(world["port"], valdor)
    assert valdor.wait_for(INIT, timeout=30.0), valdor.output() + kestrin.output()
    with enter_world(world, *GM, 0)[0] as gm:
        gm.send(msg.castle_state_request())
        state_answer(gm, 1, 8, moment(7), GUILD, GM[1])
    assert npcs() == "3", npcs()


def test_the_guild_that_takes_the_castle_on_its_map_is_told_it_defends_now(world_on_castle_map):
    """Lions attacks (side 2) with its master on the castle map; when it takes the castle its master stays and
    is told his new side, 1, as every player of the siege maps is after a capture."""
    world = world_on_castle_map
    valdor, kestrin = world["valdor"], world["kestrin"]
    assert valdor.wait_for(INIT, timeout=30.0), valdor.output() + kestrin.output()
    with enter_world(world, *GM, CASTLE_MAP)[0] as gm:
        assert valdor.wait_for(f"GuildName: {GUILD}"), valdor.output()
        register_twice(gm, GUILD)
        admin(gm, "/csnotify", "[Admin cmd] CurrentState: NOTIFY")
        assert valdor.wait_for(f"[CastleSiege] Siege Guild List Save - GNAME:{GUILD}, CSGUID:2, INVOLVED:1"), \
            valdor.output()
        admin(gm, "/csstart", "[Admin cmd] Castle siege started!")
        # The battle's start tells him his side twice (the sides, then the move), and the sides are given again
        # 10, 20 and 30 s on; only after those can the capture's message be told from theirs.
        for _ in range(5):
            attacker = gm.expect("castle_side", where=lambda m: m["side"] != 0, timeout=15.0)
            assert attacker["frame"] == msg.c1(0xB2, bytes([0x19, 2])), attacker["frame"].hex(" ")
        admin(gm, f"/cstakecastle {GUILD}", "[Admin cmd] Current Defense guild changed!")
        defender = gm.expect("castle_side", where=lambda m: m["side"] != 0, timeout=8.0)
        assert defender["frame"] == msg.c1(0xB2, bytes([0x19, 1])), defender["frame"].hex(" ")
