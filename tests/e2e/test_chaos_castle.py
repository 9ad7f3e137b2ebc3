"""A chaos castle game on a set clock, seen through the players' clients: Valdor starts at 19:59:30 with the
first castle's entry open until its 20:00 start. Aldric (level 60) and Corvin (level 60), each with an arena mail
in his bag and enough zen, pay the fee and are moved into castle 1; the time query counts them. At 20:00 the
castle marks its waiting area, a minute later the battle begins. Corvin leaves; Aldric, the last one standing
with no monster left, wins: he receives the winner's result and notice, the castle's game-over state follows,
and his score reaches the ranking table. Kestrin on a database of its own and Valdor on free loopback ports.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

from support import enter_world, needs_postgres, psql, start_world
from test_scheduled_events import clocked, event_files
from tests.client import kestrin_peer as ks
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

MAIL = 13 * 512 + 29  # the arena mail: used up at entry
BAG_CELL = 12
CASTLE_MAP = 18
FEE = 25000
MONEY = 100000
DURATION = 2  # minutes of battle

SETTINGS = f"""<ChaosCastle Enable="1" MinPlayer="2">
  <Time StartIn="1" Duration="{DURATION}" TownSpawn="1" />
  <EventSchedule><Start Hour="20" Minute="0" /></EventSchedule>
  <RewardExpSettings><Castle Level="0" Multiplier="1.0" /></RewardExpSettings>
  <EntryLevel>
    <Class Type="0"><Entry Level="0" MinLevel="15" MaxLevel="MAX" /></Class>
    <Class Type="1"><Entry Level="0" MinLevel="15" MaxLevel="MAX" /></Class>
  </EntryLevel>
</ChaosCastle>"""
# A castle without monsters: the battle ends as soon as one user is left.
MONSTERS = '<ChaosCastle><Castle Level="0" /></ChaosCastle>'


def ready(database):
    """Aldric and Corvin of level 60 with an arena mail each, the zen for the fee and the day's counts stored."""
    blob = ks.inventory({BAG_CELL: ks.stored_item(MAIL, durability=1, serial=0x6060)}).hex()
    psql(database, f"UPDATE vyronline.Character SET cLevel = 60, Money = {MONEY}, "
                   f"Inventory = decode('{blob}', 'hex') WHERE Name IN ('Aldric', 'Corvin')")
    psql(database, "INSERT INTO vyronline.T_EventMapEnterLimit VALUES ('Aldric', 0, 0, 0, 0, 0, 0), "
                   "('Corvin', 0, 0, 0, 0, 0, 0) ON CONFLICT (Name) DO NOTHING")


def wait_for(player, name, where=None, timeout=10.0, others=()):
    """The first message of the name that passes where; live reports of the player and the others go out
    meanwhile, as their clients send them."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return player.expect(name, where=where, timeout=min(3.0, max(deadline - time.monotonic(), 0.1)))
        except NoFrame:
            if time.monotonic() >= deadline:
                raise
            for client in (player, *others):
                client.live_report()


def enter_castle(player):
    player.expect("event_map_counts", where=lambda m: m["mode"] == 1, timeout=10.0)
    player.send(msg.chaos_castle_enter(BAG_CELL))
    entered = player.expect("chaos_castle_enter", timeout=5.0)
    assert entered["frame"] == bytes([0xC1, 0x05, 0xAF, 0x01, 0]), entered["frame"].hex()
    moved = player.expect("teleport", timeout=5.0)
    assert moved["map"] == CASTLE_MAP and 33 <= moved["x"] <= 36 and 89 <= moved["y"] <= 94, moved
    player.map_loaded()


def state_frame(state, seconds, at_start, now):
    return bytes([0xC1, 0x0E, 0x9B, state]) + struct.pack("<HHH", seconds, at_start, now) + bytes([0xFF] * 3 + [0])


def test_two_players_enter_chaos_castle_and_the_last_one_standing_wins(tmp_path, database, programs):
    ready(database)
    files = event_files({"ChaosCastle/ChaosCastle.xml": SETTINGS, "ChaosCastle/ChaosCastle_Monster.xml": MONSTERS})
    world = start_world(tmp_path, database, clocked(programs, "2026-12-26 19:59:30"), before_start=files)
    valdor = world["valdor"]
    assert valdor.wait_for("[Chaos Castle] (1) Sync Start Time. [0] min remain (START HOUR:20, MIN:0)"), \
        valdor.output()
    aldric, _ = enter_world(world, "test1", "Aldric", 0)
    corvin, _ = enter_world(world, "test2", "Corvin", 0)
    with aldric, corvin:
        opened = aldric.expect("event_state", where=lambda m: m["event"] == 1 and m["state"] == 1, timeout=10.0)
        assert opened["frame"] == bytes([0xC1, 0x06, 0xF1, 0xFE, 1, 1])
        enter_castle(aldric)
        enter_castle(corvin)
        aldric.send(msg.event_time_query(4))
        counted = aldric.expect("event_time", timeout=5.0)
        assert counted["frame"] == bytes([0xC1, 0x07, 0x91, 4, 0, 2, 0]), counted["frame"].hex()

        marked = wait_for(aldric, "zone_attribute", where=lambda m: m["attribute"] == 1, timeout=40.0,
                          others=(corvin,))
        assert marked["frame"] == bytes([0xC1, 0x13, 0x46, 0, 1, 0, 1, 23, 75, 44, 108]) + bytes(8), \
            marked["frame"].hex()
        started = wait_for(aldric, "blood_castle_state", where=lambda m: m["status"] == 5, timeout=75.0,
                           others=(corvin,))
        assert started["frame"] == state_frame(5, DURATION * 60, 2, 2), (started["frame"].hex(), valdor.output())
        assert valdor.wait_for("[Chaos Castle] (1) Chaos Castle Quest Start (UserCount:2)"), valdor.output()

        corvin.close()
        result = wait_for(aldric, "chaos_castle_result", timeout=15.0)
        expected = bytes([0xC1, 0x35, 0x93, 1, 0xFE]) + msg.fixed("Aldric", 10) + bytes(2) + \
            struct.pack("<iii", 0, 0, 0) + bytes(24)
        assert result["frame"] == expected, result["frame"].hex()
        over = wait_for(aldric, "blood_castle_state", where=lambda m: m["status"] == 7, timeout=5.0)
        assert over["frame"][:4] == bytes([0xC1, 0x0E, 0x9B, 7]), over["frame"].hex()
        assert valdor.wait_for("[Chaos Castle] (1) SetState PLAYEND"), valdor.output()

    deadline = time.monotonic() + 10.0
    stored = ""
    while time.monotonic() < deadline:
        stored = psql(database, "SELECT Castle, MonsterKills, Winner FROM vyrranking.T_ChaosCastleScore "
                                "WHERE Name = 'Aldric'").strip()
        if stored:
            break
        time.sleep(0.2)
    assert stored == "0|0|1", stored
    assert psql(database, "SELECT Money FROM vyronline.Character WHERE Name = 'Corvin'").strip() \
        == str(MONEY - FEE)
