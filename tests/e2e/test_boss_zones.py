"""The Ferea boss zone on a set clock, seen through a player's client standing in the zone of map 112: at 20:00
the crystal ball comes with its notice; struck down, it brings the boss, and the client is told the zone opened
(its state, the zone-gate areas, the boss's arrival); the boss struck down closes the zone again with the state,
the gate areas and notice 713, and leaves its zen where the killer sees it. Map 112 gets the open field terrain
and the ball and boss a life a level-12 character takes in a few strikes. Kestrin on a database of its own and
Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import re
import time

from support import (cells_told, clocked, enter_again, event_files, hop_to, monsters_seen, needs_postgres, notice,
                     on_last_walk, open_neighbour, psql, start_world, zen_for_every_death)
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

FEREA_MAP = 112
BALL, BOSS = 735, 734
START = (34, 128)  # inside the zone box x 20-48, y 106-140, a few cells from the ball's and the boss's cells

FEREA = ('<FereaBattle Enable="1" RespawnDieBossType="0" EventDuration="10" AlarmTime="0">'
         '<HPRecovery Value="0" /><Skills WhirlWindDamagePercent="0" WhirlWindDistance="0" LandMineDamagePercent="0" '
         'RoarDistance="0" /><CrystalBall><Phase Number="0" Life="100" /><Phase Number="1" Life="0" /></CrystalBall>'
         '<SummonMonsterPos StartX="26" StartY="116" EndX="42" EndY="130" MaxMonster="0" /><SummonMonsterInfo />'
         '<Schedule><Time Year="-1" Month="-1" Day="-1" DayOfWeek="-1" Hour="20" Minute="0" Second="0" /></Schedule>'
         '</FereaBattle>')


def weak(row):
    """A monster row with 40 life, no defence and a harmless strike."""
    for key, value in (("HP", "40"), ("Defense", "0"), ("MagicDefense", "0"), ("BlockRate", "0"),
                       ("DamageMin", "1"), ("DamageMax", "1"), ("AttackRate", "1")):
        row = re.sub(rf' {key}="\d+"', f' {key}="{value}"', row)
    return row


def ferea_world(work):
    event_files({"FereaBattle.xml": FEREA})(work)
    zen_for_every_death(work)
    data = work.parent / "Data"
    maps = data / "Maps" / "MapList.xml"
    maps.write_text(maps.read_text().replace(f'<Map Number="{FEREA_MAP}" File="Null.att" />',
                                             f'<Map Number="{FEREA_MAP}" File="Field.att" />'))
    monsters = data / "Monsters" / "MonsterList.xml"
    monsters.write_text(re.sub(rf'<Monster Index="({BALL}|{BOSS})" [^>]*/>', lambda m: weak(m.group(0)),
                               monsters.read_text()))


def strike_down(player, terrain, index, cell, answers):
    """Stands next to the monster and strikes it until it dies; then waits for the named answers (each a name and
    a test of the message), which may have come while striking. The answers in that order."""
    hop_to(player, terrain, open_neighbour(terrain, cell, (player.x, player.y)))
    deadline = time.monotonic() + 60.0
    died = False
    while not died and time.monotonic() < deadline:
        player.attack(index)
        try:
            m = player.expect("damage", "death", where=lambda m: m.get("target", m.get("index")) == index,
                              timeout=3.0)
        except NoFrame:
            raise AssertionError(f"a strike on {index} went unanswered") from None
        died = m["name"] == "death" or any(b["name"] == "death" and b["index"] == index for b in player.backlog)
        time.sleep(0.6)
    assert died, f"{index} did not die"
    return [player.expect(name, where=test, timeout=10.0) for name, test in answers]


def test_the_ferea_zone_runs_from_its_ball_to_the_boss_death_and_its_zen(tmp_path, database, programs):
    psql(database, f"UPDATE vyronline.Character SET MapNumber = {FEREA_MAP}, MapPosX = {START[0]}, "
                   f"MapPosY = {START[1]} WHERE Name = 'Aldric'")
    world = start_world(tmp_path, database, clocked(programs, "2026-12-26 19:59:40"), before_start=ferea_world)
    valdor = world["valdor"]
    terrain = (tmp_path / "Data" / "Maps" / "MapTerrains" / "Field.att").read_bytes()
    assert valdor.wait_for("[FereaBossZone] File is loaded"), valdor.output()
    player, entry = enter_again(world, "test1", "Aldric")
    with player:
        assert entry["character"]["map"] == FEREA_MAP, entry["character"]
        # Entering map 112 tells the zone's state: closed until the ball falls.
        told = [m["frame"] for m in entry["before"] + entry["after"] if m["name"] == "ferea_zone_state"]
        assert told == [msg.ferea_zone_state_frame(0)], [f.hex() for f in told]
        notice(player, "A crystal ball glows in the Ferea boss zone.", timeout=60.0)
        ball = monsters_seen(player, BALL)[BALL][0]
        assert 24 <= ball["x"] <= 25 and 123 <= ball["y"] <= 124, ball

        opened = strike_down(player, terrain, ball["index"], (ball["x"], ball["y"]), [
            ("ferea_zone_state", lambda m: m["state"] == 1),
            ("zone_attribute", lambda m: m["clear"] == 0),
            ("ferea_boss_appeared", None),
        ])
        assert opened[0]["frame"] == msg.ferea_zone_state_frame(1), opened[0]["frame"].hex()
        assert opened[1]["frame"] == msg.map_attribute_frame(4, False, msg.FEREA_GATE_AREAS), opened[1]["frame"].hex()
        assert opened[2]["frame"] == msg.ferea_boss_appeared_frame(), opened[2]["frame"].hex()
        assert valdor.wait_for("FEREA BOSS ZONE:Crystal Ball Destroy"), valdor.output()
        assert valdor.wait_for("[FereaBossZone] FEREA BOSS ZONE:Start User Info test1:Aldric:Map[112:"), \
            valdor.output()

        boss = monsters_seen(player, BOSS)[BOSS][0]
        assert 27 <= boss["x"] <= 28 and 122 <= boss["y"] <= 123, boss
        closed = strike_down(player, terrain, boss["index"], (boss["x"], boss["y"]), [
            ("zone_attribute", lambda m: m["clear"] == 1),
            ("ferea_zone_state", lambda m: m["state"] == 0),
            ("map_items", lambda m: any(r["zen"] is not None for r in m["records"])),
        ])
        assert closed[0]["frame"] == msg.map_attribute_frame(4, True, msg.FEREA_GATE_AREAS), closed[0]["frame"].hex()
        assert closed[1]["frame"] == msg.ferea_zone_state_frame(0), closed[1]["frame"].hex()
        notice(player, "The Ferea lord has fallen: the zone is closed.", timeout=10.0)
        pile = next(r for r in closed[2]["records"] if r["zen"] is not None)
        # The zen lies up to 2 cells from the boss's cell, wherever its walk took it while struck.
        told = [(boss["x"], boss["y"])] + cells_told(player, boss["index"])
        assert on_last_walk((pile["x"], pile["y"]), told, slack=5), (pile, told)
        assert valdor.wait_for(f"money:[{pile['zen']}]"), valdor.output()
        assert valdor.wait_for("FEREA BOSS ZONE:Ferea Load Die"), valdor.output()
