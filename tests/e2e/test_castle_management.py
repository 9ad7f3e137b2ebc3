"""The castle owner's management end to end: Kestrin on a database of its own and a castle-siege Valdor
(ServerType 1) on a copy of the sample data. The database holds the castle of group 0, owned by the guild Lions,
and its stored gates and statue, one gate damaged. Aldric, master of Lions, stands on the castle map beside the
gate: he repairs it (the storage server confirms and the gate's stored life is full again), closes and opens it
(his answer and the gate's state to those who see it), and enters the hunt zone; each answer byte for byte.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import pytest

from support import enter_world, needs_postgres, psql, set_keys, start_world
from tests.client import messages as msg

pytestmark = needs_postgres

GM = ("test1", "Aldric")
GUILD = "Lions"
CASTLE_MAP = 30
GATE = (277, 1, 81, 93)  # class, number, x, y
GATE_LIFE, GATE_MAX = 600000, 1000000
MONEY = 5000000
INIT = "[CastleSiege] CCastleSiege::Init() - START"


@pytest.fixture
def world(tmp_path, database, programs):
    cls, number, x, y = GATE
    psql(database, f"UPDATE vyronline.Character SET MapNumber = {CASTLE_MAP}, MapPosX = {x + 3}, MapPosY = {y + 6}, "
                   f"Money = {MONEY} WHERE Name = '{GM[1]}';"
                   f"INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('{GUILD}', '{GM[1]}');"
                   f"INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES ('{GM[1]}', '{GUILD}', 128);"
                   "INSERT INTO vyronline.VyrCastle_DATA (MAP_SVR_GROUP, SIEGE_START_DATE, SIEGE_END_DATE, "
                   "CASTLE_OCCUPY, OWNER_GUILD, TAX_HUNT_ZONE) "
                   f"VALUES (0, current_date, current_date + 7, 1, '{GUILD}', 50000);"
                   "INSERT INTO vyronline.VyrCastle_NPC VALUES "
                   f"(0, {cls}, {number}, 0, 0, {GATE_MAX}, {GATE_LIFE}, {x}, {y}, 1), "
                   f"(0, 277, 2, 0, 0, {GATE_MAX}, {GATE_MAX}, 93, 93, 1), "
                   f"(0, 283, 1, 0, 0, {GATE_MAX}, {GATE_MAX}, 87, 100, 1);")
    w = start_world(tmp_path, database, programs,
                    before_start=lambda work: set_keys(work / "Valdor.ini", {"ServerType": 1}))
    w.update(database=database)
    return w


def test_the_owner_repairs_and_operates_a_gate_and_enters_the_hunt_zone(world):
    valdor, kestrin = world["valdor"], world["kestrin"]
    assert valdor.wait_for(INIT, timeout=30.0), valdor.output() + kestrin.output()
    cls, number, x, y = GATE
    with enter_world(world, *GM, CASTLE_MAP)[0] as gm:
        assert valdor.wait_for(f"GuildName: {GUILD}"), valdor.output()
        seen = gm.expect("monsters", timeout=15.0, where=lambda m: any(
            r["class"] == cls and (r["x"], r["y"]) == (x, y) for r in m["records"]))
        gate = next(r["index"] for r in seen["records"] if r["class"] == cls and (r["x"], r["y"]) == (x, y))
        assert next(r for r in seen["records"] if r["index"] == gate)["life"] == GATE_LIFE, seen

        # Half the missing life: 200,000 zen; storage fills the stored life and the gate is whole again.
        gm.send(msg.castle_npc_repair(cls, number))
        got = gm.expect("castle_npc_repair", timeout=15.0)
        assert got["frame"] == msg.castle_npc_repair_frame(1, cls, number, GATE_MAX, GATE_MAX), got["frame"].hex(" ")
        money = gm.expect("money", timeout=15.0)
        assert money["money"] == MONEY - (GATE_MAX - GATE_LIFE) // 2, money
        stored = psql(world["database"], "SELECT NPC_HP FROM vyronline.VyrCastle_NPC "
                                         f"WHERE MAP_SVR_GROUP = 0 AND NPC_NUMBER = {cls} AND NPC_INDEX = {number}")
        assert stored == str(GATE_MAX), stored

        for operation in (0, 1):
            gm.send(msg.castle_gate_operate(operation, gate))
            answer = gm.expect("castle_gate", timeout=15.0)
            assert answer["frame"] == msg.castle_gate_frame(1, operation, gate), answer["frame"].hex(" ")
            state = gm.expect("castle_gate_state", timeout=15.0)
            assert state["frame"] == msg.castle_gate_state_frame(operation, gate), state["frame"].hex(" ")

        # A gate index that is no gate is answered "no such gate".
        gm.send(msg.castle_gate_operate(1, 0x7FFE))
        refused = gm.expect("castle_gate", timeout=15.0)
        assert refused["frame"] == msg.castle_gate_frame(2, 1, 0xFFFF), refused["frame"].hex(" ")

        # The owner's guild enters the hunt zone without its entrance tax.
        gm.send(msg.castle_hunt_zone_enter())
        entered = gm.expect("castle_hunt_zone", timeout=15.0)
        assert entered["frame"] == msg.castle_hunt_zone_frame(1), entered["frame"].hex(" ")
        assert valdor.wait_for(f"[Castle HuntZone] [{GM[0]}][{GM[1]}] - Entrance TAX : "
                               f"{MONEY - 200000} - 0 = {MONEY - 200000}"), valdor.output()
