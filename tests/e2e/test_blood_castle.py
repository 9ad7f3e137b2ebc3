"""A blood castle game on a set clock, seen through the players' clients: Valdor starts at 19:59:40 with the first
castle's entry window open until its 20:00 start. Aldric (level 60, a castle-1 ticket in his bag) enters, is
moved into the castle and counted in it by the time query; at the start the castle tells him the game began and
counts his entry, his kill shows in the castle's play state, and when the minute of play is over he receives his
result and the score reaches the ranking table. Corvin, asking after the start, is refused. Kestrin on a database
of its own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import math
import struct
import time

from support import enter_world, hop_to, monsters_seen, needs_postgres, open_neighbour, psql, start_world
from test_scheduled_events import clocked, event_files
from tests.client import kestrin_peer as ks
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

TICKET = 13 * 512 + 18  # blood castle ticket; its level is the castle number
BAG_CELL = 12
CASTLE_MAP = 11
FIRST_WAVE = (84, 85, 86, 87, 88)
LOOKOUT = (14, 38)  # BloodCastle_Monster.xml: the first wave stands from (12, 36) to (20, 56)
RANKING_2 = (1000, 3000)  # experience and zen of everyone but the winner's side in the first castle

SETTINGS = f"""<BloodCastle Enable="1" MaxUser="10" ToOpen="1" ToClose="0" PlayDuration="1" AfterCloseTime="1">
  <Schedule><Start Year="-1" Month="-1" Day="-1" DayOfWeek="-1" Hour="20" Minute="0" Second="0" /></Schedule>
  <EventSettings><Castle Level="0" StatueHP="800" GateHP="300" /></EventSettings>
  <RankingBonusSettings><Castle Level="0" Ranking="1" ExpBonus="5000" ZenBonus="9000" />
    <Castle Level="0" Ranking="2" ExpBonus="{RANKING_2[0]}" ZenBonus="{RANKING_2[1]}" /></RankingBonusSettings>
  <EntryLevel><Castle Level="0" MinLevel="15" MaxLevel="179" /></EntryLevel>
</BloodCastle>"""


def ready(database):
    """Aldric and Corvin of level 60 with a castle-1 ticket each; neither has a row of the day's counts yet."""
    blob = ks.inventory({BAG_CELL: ks.stored_item(TICKET, level=1, durability=1, serial=0x5151)}).hex()
    psql(database, f"UPDATE vyronline.Character SET cLevel = 60, Inventory = decode('{blob}', 'hex') "
                   "WHERE Name IN ('Aldric', 'Corvin')")


def kill_nearest(player, terrain, classes, timeout=40.0, lookout=LOOKOUT):
    """From the lookout (the hall's middle), strikes the nearest monster of the classes until it dies; its index."""
    hop_to(player, terrain, lookout)
    seen = monsters_seen(player, *classes[:1], timeout=15.0)
    records = [r for c in seen for r in seen[c]]
    target = min(records, key=lambda r: math.dist((r["x"], r["y"]), (player.x, player.y)))
    hop_to(player, terrain, open_neighbour(terrain, (target["x"], target["y"]), (player.x, player.y)))
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        player.attack(target["index"])
        try:
            answer = player.expect("damage", "death", where=lambda m: m.get("target", m.get("index")) ==
                                   target["index"], timeout=3.0)
        except NoFrame:
            continue
        if answer["name"] == "death" or any(m["name"] == "death" and m["index"] == target["index"]
                                            for m in player.backlog):
            return target["index"]
        time.sleep(0.6)
    raise AssertionError("the castle monster did not die")


def test_a_player_enters_blood_castle_plays_its_minute_and_receives_his_result(tmp_path, database, programs):
    ready(database)
    files = event_files({"BloodCastle/BloodCastle.xml": SETTINGS})
    world = start_world(tmp_path, database, clocked(programs, "2026-12-26 19:59:40"), before_start=files)
    valdor = world["valdor"]
    assert valdor.wait_for("[Blood Castle] (1) Sync Start Time. [0] min remain"), valdor.output()
    terrain = (world["work"].parent / "Data" / "Maps" / "MapTerrains" / "BloodCastle.att").read_bytes()
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        counts = player.expect("event_map_counts", where=lambda m: m["mode"] == 1, timeout=10.0)
        assert counts["frame"] == bytes([0xC1, 0x0B, 0xF1, 0xFD, 1, 0, 0, 0, 0, 0, 0]), counts["frame"].hex()
        opened = player.expect("event_state", where=lambda m: m["event"] == 2 and m["state"] == 1, timeout=15.0)
        assert opened["frame"] == bytes([0xC1, 0x06, 0xF1, 0xFE, 2, 1])

        player.send(msg.blood_castle_enter(0, BAG_CELL))
        entered = player.expect("blood_castle_enter", timeout=5.0)
        assert entered["frame"] == bytes([0xC1, 0x04, 0x9A, 0]), entered["frame"].hex()
        moved = player.expect("teleport", timeout=5.0)
        assert moved["gate"] == 66 and moved["map"] == CASTLE_MAP, moved
        assert 10 <= moved["x"] <= 18 and 26 <= moved["y"] <= 32, moved
        player.map_loaded()
        player.send(msg.event_time_query(2, 0))
        time_answer = player.expect("event_time", timeout=5.0)
        assert time_answer["frame"] == bytes([0xC1, 0x07, 0x91, 2, 1, 0, 0]), time_answer["frame"].hex()

        started = player.expect("blood_castle_state", where=lambda m: m["status"] == 0, timeout=30.0)
        assert started["frame"] == bytes([0xC1, 0x0E, 0x9B, 0]) + bytes(8) + bytes([0xFF, 0]), started["frame"].hex()
        counted = player.expect("event_map_counts", where=lambda m: m["mode"] == 1, timeout=5.0)
        assert counted["frame"] == bytes([0xC1, 0x0B, 0xF1, 0xFD, 1, 1, 0, 0, 0, 0, 0]), counted["frame"].hex()

        late, _ = enter_world(world, "test2", "Corvin", 0)
        with late:
            late.send(msg.blood_castle_enter(0, BAG_CELL))
            refused = late.expect("blood_castle_enter", timeout=5.0)
            assert refused["frame"] == bytes([0xC1, 0x04, 0x9A, 2]), refused["frame"].hex()

        try:
            kill_nearest(player, terrain, FIRST_WAVE)
        except NoFrame as exc:
            raise AssertionError(valdor.output()) from exc
        playing = player.expect("blood_castle_state", where=lambda m: m["status"] == 1 and m["kills"] == 1,
                                timeout=5.0)
        f = playing["frame"]
        assert f[:4] == bytes([0xC1, 0x0E, 0x9B, 1]) and f[6:] == struct.pack("<HHHBB", 40, 1, 0xFFFF, 0, 0), f.hex()

        result = player.expect("blood_castle_result", timeout=75.0)
        score = RANKING_2[0] // 5
        expected = (bytes([0xC1, 0x1D, 0x93, 0, 0xFF]) + msg.fixed("Aldric", 10) + bytes(2) +
                    struct.pack("<iii", score, *RANKING_2))
        assert result["frame"] == expected, result["frame"].hex()
        assert valdor.wait_for("[Blood Castle] (1) SetState CLEAN"), valdor.output()

    deadline = time.monotonic() + 10.0
    while time.monotonic() < deadline:
        stored = psql(database, "SELECT Score FROM vyronline.RankingBloodCastle WHERE Name = 'Aldric'").strip()
        if stored:
            break
        time.sleep(0.2)
    assert stored == str(score), stored
    assert psql(database, "SELECT BloodCastle FROM vyronline.T_EventMapEnterLimit WHERE Name = 'Aldric'").strip() \
        == "1"
