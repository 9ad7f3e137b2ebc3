"""An imperial guardian run on a set clock (Monday 2026-12-28), seen through the players' clients: Aldric and
Corvin (level 200) form a party; Aldric enters zone 0 with the paper in his bag, is moved in and loses the paper,
waits the stand-by, fights the time attack (his entry is counted), walks through the portals into zones 1 and 2
and, when the last zone of the weekday is cleared, receives the mission result with the reward experience.
Kestrin on a database of its own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh
(PGHOST, PGPORT, PGUSER)."""
import re
import time

from support import enter_world, needs_postgres, psql, sees, start_world
from test_scheduled_events import clocked, event_files
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

PAPER = 14 * 512 + 102  # the weekday paper
BAG_CELL = 12
MONDAY = 1
STAND_BY, ROUND, LOOT = 2, 3, 30
REMAIN = (STAND_BY + ROUND + LOOT) * 1000  # an idle zone's three phases
REWARD = 200000  # ImperialGuardian_Reward_Exp.xml: levels 150-249
# Zone z is entered through its Monday gate on map 69 + z; the portals 308 and 310 lead on.
ZONE_GATES = ((307, 69), (309, 70), (311, 71))
PORTALS = (308, 310)

SETTINGS = f"""[ImperialGuardian]
Enable=1
LootTime={LOOT}
StandByTime={STAND_BY}
RoundDurationTime={ROUND}
"""
# No objects in any zone: every time attack ends with no monster alive.
SPAWNS = "<ImperialGuardian><Map Number=\"69\" Day=\"1\" /></ImperialGuardian>"


def ready(database):
    """Aldric and Corvin at level 200, the paper in Aldric's bag; Aldric's day's counts stored as 0."""
    blob = ks.inventory({BAG_CELL: ks.stored_item(PAPER, durability=1, serial=0x6161)}).hex()
    psql(database, "UPDATE vyronline.Character SET cLevel = 200 WHERE Name IN ('Aldric', 'Corvin')")
    psql(database, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex') WHERE Name = 'Aldric'")
    psql(database, "INSERT INTO vyronline.T_EventMapEnterLimit VALUES ('Aldric', 0, 0, 0, 0, 0, 0) "
                   "ON CONFLICT (Name) DO NOTHING")


def form_party(leader, member):
    member.set_position(leader.x, leader.y)
    member_index = sees(leader, "Corvin")
    leader_index = sees(member, "Aldric")
    time.sleep(1.0)
    leader.send(msg.party_request(member_index))
    member.expect("party_request", timeout=10.0)
    time.sleep(1.0)
    member.send(msg.party_answer(True, leader_index))
    for client in (leader, member):
        client.expect("party_list", where=lambda m: len(m["members"]) == 2, timeout=10.0)


def day_number(valdor):
    assert valdor.wait_for("[IMPERIALGUARDIAN] Day of the week 1, day number "), valdor.output()
    return int(re.search(r"Day of the week 1, day number (\d)", valdor.text()).group(1))


def monday_world(tmp_path, database, programs, moment, files):
    """The world started at that moment of a Monday with the files written, the day number it drew, and Aldric's and
    Corvin's clients in the town: (world, day number, Aldric, Corvin)."""
    world = start_world(tmp_path, database, clocked(programs, moment), before_start=files)
    dn = day_number(world["valdor"])
    player, _ = enter_world(world, "test1", "Aldric", 0)
    member, _ = enter_world(world, "test2", "Corvin", 0)
    return world, dn, player, member


def moved_into(player, zone):
    gate, map_number = ZONE_GATES[zone]
    moved = player.expect("teleport", where=lambda m: m["map"] == map_number, timeout=5.0)
    assert moved["gate"] == gate, moved
    assert moved["frame"] == msg.teleport_answer(gate, map_number, moved["x"], moved["y"], moved["dir"]), moved
    player.map_loaded()


def enter_first_zone(player, dn, remain, position, valdor):
    """The leader's entry into zone 0 on a Monday: the entry answer with the day number and the zone's time, the move
    in and the paper at the bag position gone, each byte for byte."""
    player.send(msg.imperial_guardian_enter())
    entered = player.expect("imperial_guardian_enter", timeout=5.0)
    assert entered["frame"] == msg.imperial_guardian_enter_frame(0, MONDAY, 1, dn, remain), \
        (entered["frame"].hex(), valdor.output())
    moved_into(player, 0)
    taken = player.expect("item_deleted", timeout=5.0)
    assert taken["frame"] == bytes([0xC1, 0x05, 0x28, position, 1]), taken["frame"].hex()


def phase(player, zone, which, left, timeout):
    """The first remaining-time message of the zone's phase, byte for byte."""
    got = player.expect("imperial_guardian_time", where=lambda m: m["zone"] == zone and m["phase"] == which,
                        timeout=timeout)
    assert got["frame"] == msg.imperial_guardian_time_frame(which, MONDAY, zone, left, 0), got["frame"].hex()


def test_a_party_enters_the_imperial_guardian_moves_through_its_zones_and_is_rewarded(tmp_path, database,
                                                                                      programs):
    ready(database)
    files = event_files({"ImperialGuardian/ImperialGuardian.ini": SETTINGS,
                         "ImperialGuardian/ImperialGuardian_Monster_Spawn.xml": SPAWNS})
    world, dn, player, member = monday_world(tmp_path, database, programs, "2026-12-28 10:00:00", files)
    valdor = world["valdor"]
    with player, member:
        player.expect("event_map_counts", where=lambda m: m["mode"] == 1, timeout=10.0)
        form_party(player, member)

        enter_first_zone(player, dn, REMAIN, BAG_CELL, valdor)

        phase(player, 0, 1, STAND_BY * 1000, 5.0)
        phase(player, 0, 2, ROUND * 1000, 10.0)
        counted = player.expect("event_map_counts", where=lambda m: m["mode"] == 1, timeout=5.0)
        assert counted["frame"] == bytes([0xC1, 0x0B, 0xF1, 0xFD, 1, 0, 0, 0, 0, 1, 0]), counted["frame"].hex()

        for zone in (1, 2):
            phase(player, zone - 1, 0, LOOT * 1000, 15.0)
            player.send(msg.teleport(PORTALS[zone - 1], player.x or 0, player.y or 0))
            answer = player.expect("imperial_guardian_enter", timeout=5.0)
            assert answer["frame"] == msg.imperial_guardian_enter_frame(0, MONDAY, zone + 1, dn, REMAIN), \
                answer["frame"].hex()
            moved_into(player, zone)
            phase(player, zone, 1, STAND_BY * 1000, 5.0)

        result = player.expect("imperial_guardian_result", timeout=15.0)
        assert result["frame"] == bytes([0xC1, 0x0C, 0xF7, 0x06, 2, 0, 0, 0]) + REWARD.to_bytes(4, "little"), \
            result["frame"].hex()
        cleared = player.expect("notice", where=lambda m: m["text"].startswith("Mission cleared"), timeout=5.0)
        assert cleared["frame"] == msg.notice_frame("Mission cleared: the imperial guardian rewards you.", 0)
        assert valdor.wait_for("[IMPERIALGUARDIAN] SUCCESS MISSION CLEAR  -> [ZONE]:3"), valdor.output()

    deadline = time.monotonic() + 10.0
    while time.monotonic() < deadline:
        stored = psql(database, "SELECT ImperialGuardian FROM vyronline.T_EventMapEnterLimit "
                                "WHERE Name = 'Aldric'").strip()
        if stored == "1":
            break
        time.sleep(0.2)
    assert stored == "1", stored
