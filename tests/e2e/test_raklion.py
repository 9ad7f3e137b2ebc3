"""The Raklion boss zone on a set clock, seen through a player's client: the player enters the hatchery (map 57),
passes the gate into the boss zone (map 58) and is listed as a fighter, breaks the three boss eggs and watches
the egg count and the event's states, fights the boss that comes, and after the zone has closed sees the boss's
death with his name as the winner, the won result and the event's end. Every answer is compared byte for byte.
Kestrin on a database of its own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh
(PGHOST, PGPORT, PGUSER)."""
import time

from support import (OPEN_TERRAIN as OPEN, break_down, clocked, enter_world, expect_frame, hop_to, monsters_seen,
                     needs_postgres, notice, open_maps, psql, start_world, tame_monsters)
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

HATCHERY, BOSS_MAP = 57, 58
ENTRY_GATE = 290  # GateSettings.xml: on map 57 (70-73), arriving at gate 291 of map 58 (148-152, 40-44)
EGGS = (460, 461, 462)
BOSS = 459
LOOKOUTS = ((150, 33), (145, 32), (155, 32))  # beside the three eggs of MonsterSpawn.xml

SETTINGS = """<RaklionEvent Enable="1">
  <Time BossAppearance="1" BossZoneClose="4" EventStart="2" SelupanSkillHitDelay="300" />
  <EggCount Half="2" Max="3" />
  <SkillPatterns A="90" B="70" C="50" D="40" E="20" F="10" />
</RaklionEvent>"""


def prepare(work):
    """The event switched on with short times, open ground on both maps, eggs and boss that a bare-handed
    knight can break and that strike nothing back."""
    (work.parent / "Data" / "Events" / "Raklion" / "RaklionHatchery.xml").write_text(SETTINGS)
    open_maps(work, HATCHERY, BOSS_MAP)
    tame_monsters(work, {460: 12, 461: 12, 462: 12, BOSS: 40, 457: 12, 458: 12})


def states(player, *pairs, timeout=20.0):
    """The Raklion state messages (C1 06 D1 12 state detail) of the pairs, in this order."""
    for state, detail in pairs:
        expect_frame(player, "raklion_state", msg.raklion_frame(0x12, state, detail), timeout)


def find_eggs(player, timeout=30.0):
    """The create records of the three eggs by class, looked for from beside each of their cells in turn."""
    seen = {}

    def take(m):
        for r in m["records"]:
            if r["class"] in EGGS:
                seen[r["class"]] = r
        return len(seen) == len(EGGS)

    for m in [m for m in player.backlog if m["name"] == "monsters"]:
        take(m)
    deadline = time.monotonic() + timeout
    for lookout in LOOKOUTS * 3:
        if len(seen) == len(EGGS) or time.monotonic() > deadline:
            break
        hop_to(player, OPEN, lookout)
        try:
            player.expect("monsters", where=take, timeout=5.0)
        except NoFrame:
            continue
    assert len(seen) == len(EGGS), f"eggs seen: {sorted(seen)}"
    return seen


def test_the_boss_zone_runs_from_the_eggs_to_the_boss_death_and_its_winner(tmp_path, database, programs):
    psql(database, f"UPDATE vyronline.Character SET MapNumber = {HATCHERY}, MapPosX = 71, MapPosY = 71, "
                   "Inventory = NULL WHERE Name = 'Aldric'")
    world = start_world(tmp_path, database, clocked(programs, "2026-12-27 12:00:00"), before_start=prepare)
    valdor = world["valdor"]
    assert valdor.wait_for("[ RAKLION ] [ BossEggRegen ] : BossEgg(3 ea)"), valdor.output()
    assert valdor.wait_for("[ RAKLION ] State(10) -> IDLE"), valdor.output()
    player, _ = enter_world(world, "test1", "Aldric", HATCHERY)
    with player:
        # The gate into the boss zone lists the fighter and tells him the zone's state.
        player.gate_move(ENTRY_GATE, wait=False)
        arrival = player.expect("teleport", timeout=10.0)
        assert 148 <= arrival["x"] <= 152 and 40 <= arrival["y"] <= 44, arrival
        assert arrival["frame"] == msg.teleport_answer(ENTRY_GATE, BOSS_MAP, arrival["x"], arrival["y"], 1), \
            arrival["frame"].hex()
        expect_frame(player, "raklion_entered", msg.raklion_frame(0x11, 0, 0))
        player.map_loaded()
        assert valdor.wait_for("[ RAKLION ][ Battle User ] Add User [test1][Aldric] Current Battle User:1"), \
            valdor.output()

        # Three eggs: the count after each, the half-way state at two, the standby when none is left.
        eggs = find_eggs(player)
        for left, cls in zip((2, 1, 0), EGGS):
            break_down(player, OPEN, eggs[cls])
            expect_frame(player, "raklion_eggs", msg.raklion_frame(0x15, left, 0))
            if left == 2:
                states(player, (1, 0), (0, 0))
        states(player, (2, 0), (3, 0))
        notice(player, "Selupan has woken! The boss zone closes in 1 minute(s).", timeout=20.0)
        # The boss comes (battle STANDBY, 11/1), the event is READY and the fight starts.
        states(player, (11, 1), (4, 1), (5, 1))

        boss = monsters_seen(player, BOSS, timeout=15.0)[BOSS][0]
        break_down(player, OPEN, boss)
        notice(player, "Aldric has defeated Selupan!", timeout=20.0)
        assert valdor.wait_for("[Raklion][SelupanDie]"), valdor.output()
        assert valdor.wait_for("1th Winner : Aldric (test1)"), valdor.output()
        # The fight is decided when the zone has closed: the won result and the pause before the eggs return.
        expect_frame(player, "raklion_result", msg.raklion_frame(0x13, 1))
        notice(player, "The boss eggs return in 1 minute(s).", timeout=20.0)
        states(player, (9, 9))
        notice(player, "The hatchery is quiet again.", timeout=20.0)
        states(player, (10, 0), (0, 0))
        assert valdor.wait_for("[ RAKLION ] [ BossEggRegen ] : BossEgg(3 ea)", times=2), valdor.output()
