"""Scheduled events on a set clock, seen through a player's client: Valdor starts with its local clock set a little
before the events' start times (--clock), on a copy of the sample data whose event files the test switches on.
At 20:00 the Medusa boss comes with its notice and the experience event starts and ends with its own; a bonus-rate
window that begins at 20:00 is announced and raises the experience of a kill, which it did not before; the
experience event's start sends its hound onto map 40, and its kill there gives the event's raise of the
experience. Kestrin on a database of its own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT,
PGUSER)."""
import re
import time

import pytest

from support import (HOUND, clocked, enter_world, event_files, find_hounds, hop_to, monsters_seen,
                     needs_postgres, notice, open_neighbour, psql, start_world, tame_monsters)
from tests.client.frames import NoFrame

pytestmark = needs_postgres

ANY_DAY = 'Year="-1" Month="-1" Day="-1" DayOfWeek="-1"'
AT_EIGHT = f'<Time {ANY_DAY} Hour="20" Minute="0" Second="0" />'


def test_medusa_comes_at_its_time_and_the_experience_event_starts_and_ends(tmp_path, database, programs):
    files = event_files({
        "MedusaEvent.xml": f'<MedusaEvent Enable="1" EventTime="1" RespawnDieBossType="0"><Schedule>{AT_EIGHT}'
                           '</Schedule></MedusaEvent>',
        "ExpEvent.xml": '<ExpEvent Enable="1" ToOpen="0" PlayDuration="0" AfterCloseTime="0" ExpBonus="1">'
                        f'<Schedule><Start {ANY_DAY} Hour="20" Minute="0" Second="0" /></Schedule></ExpEvent>',
    })
    world = start_world(tmp_path, database, clocked(programs, "2026-12-26 19:59:30"), before_start=files)
    valdor = world["valdor"]
    assert valdor.wait_for("[Exp Event] Sync Start Time. [0] min remain"), valdor.output()
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        assert not valdor.wait_for("[Medusa Event] Spawned in", timeout=0.1), "the boss came before its time"
        notice(player, "Medusa has risen in the swamp!", timeout=60.0)
        assert valdor.wait_for("[Medusa Event] Spawned in: Swamp of Calmess("), valdor.output()
        spawned = re.search(r"Swamp of Calmess\((\d+) , (\d+), (\d+), (\d+)\)", valdor.output())
        assert spawned.groups() in {("50", "103", "57", "114"), ("127", "162", "136", "171"),
                                    ("149", "10", "162", "19"), ("178", "114", "184", "129")}, spawned.groups()
        started = notice(player, "[EXP EVENT] Started", timeout=5.0)
        ended = notice(player, "[EXP EVENT] Ended.", timeout=5.0)
        assert 0.5 <= ended["at"] - started["at"] <= 3.0, (started["at"], ended["at"])


# Aldric is of level 12, which begins at 10 * 11 * 11 * (11 + 9) experience: kills of hounds keep him there.
LEVEL_12_START = 24200
GAIN = re.compile(r"\[test1\]\[Aldric\]\(12\) Experience: (\d+) \+ (\d+)")


def kill_hound(player, terrain):
    """Strikes a hound until it dies, then walks back the way it came to the lookout it found the hound from. A
    hound that roamed off before the first strike reached it is looked for again."""
    def approach():
        hound = find_hounds(player, terrain)[0]
        lookout = (player.x, player.y)
        # A hound comes back in its own slot: a death of that index heard before now was of its last life.
        for m in [m for m in player.backlog if is_death(m, hound["index"])]:
            player.backlog.remove(m)
        hop_to(player, terrain, open_neighbour(terrain, (hound["x"], hound["y"]), lookout))
        return hound["index"], lookout

    def is_death(m, of):
        # The death goes to those who see the hound; the kill's experience to the killer, wherever it died.
        return m["name"] in ("death", "kill_experience") and m["index"] == of

    def death(m):
        return is_death(m, index)

    index, lookout = approach()
    deadline = time.monotonic() + 120.0
    died = answered = False
    while not died and time.monotonic() < deadline:
        player.attack(index)
        try:
            # Once the hound answered, every strike is answered while it lives: waited for as long as a loaded
            # machine takes. Before that a short look: it may have roamed off.
            answer = player.expect("damage", "death", "kill_experience",
                                   where=lambda m: m.get("target", m.get("index")) == index,
                                   timeout=30.0 if answered else 3.0)
        except NoFrame:
            if answered:
                raise AssertionError("a strike on the hound went unanswered") from None
            hop_to(player, terrain, (player.x, lookout[1]))
            hop_to(player, terrain, lookout)
            player.backlog.clear()
            index, lookout = approach()
            continue
        answered = True
        died = death(answer) or any(death(m) for m in player.backlog)
        time.sleep(0.6)
    assert died, "the hound did not die"
    # The cells of the way there, in the other order: along the column, then along the row.
    hop_to(player, terrain, (player.x, lookout[1]))
    hop_to(player, terrain, lookout)
    player.backlog.clear()  # what was shown of the hounds before


def gains(valdor, count, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = [int(m.group(2)) for m in GAIN.finditer(valdor.output())]
        if len(found) >= count:
            return found
        time.sleep(0.2)
    raise AssertionError(valdor.output())


def test_a_bonus_window_is_announced_and_raises_the_experience_of_a_kill(tmp_path, database, programs):
    psql(database, f"UPDATE vyronline.Character SET Experience = {LEVEL_12_START} WHERE Name = 'Aldric'")
    files = event_files({
        "BonusEvent.xml": '<BonusEvent Enable="1" DisplayNotice="1"><Event DayOfWeek="-1" StartHour="20" '
                          'EndHour="21" ExpMultiplier="30" MasterExpMultiplier="1" ItemDropBonus="0" '
                          'ExcDropBonus="0" /></BonusEvent>',
    })
    # The hounds keep their level and life, and so the experience of a kill, but strike nothing: how many blows a
    # kill takes depends on how fast the machine answers, and a character the hounds kill answers no strike.
    world = start_world(tmp_path, database, clocked(programs, "2026-12-26 19:58:20"),
                        before_start=lambda work: (files(work), tame_monsters(work, {HOUND: 60})))
    terrain = world["terrain"]
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        kill_hound(player, terrain)
        outside = gains(world["valdor"], 1)[0]
        assert outside > 0
        announced = "A bonus hunting time of 1 hour(s) has begun: 60 minute(s) left."  # at 20:00, an hour long
        assert not any(m["name"] == "notice" and m["text"] == announced for m in player.backlog), \
            "the window began before its hour"
        notice(player, announced, timeout=120.0)
        assert world["valdor"].wait_for("[Bonus Event] Started Event (AddExp:30.000000)"), world["valdor"].output()
        kill_hound(player, terrain)
        inside = gains(world["valdor"], 2)[1]
        # The rate is the sample's 10 plus the window's 30.
        assert inside >= 3 * outside, (outside, inside)


EVENT_MAP = 40
HOUND_CELL = (66, 74)  # beside the arrival of gate 570, where a player entering map 40 stands
# A hound (level 2, 60 life) killed alone by a level-12 player: 2 x 27 / 3 = 18, raised by a quarter of its half to
# 22, times the sample rate of 10 for Aldric: 220 without the event. On map 40 while ExpBonus is set the kill's
# bonus percent is 101 instead of 100, which takes the bonus scale from 100 to 110.
PLAIN_GAIN = 220
EVENT_GAIN = int(PLAIN_GAIN * 101 / 100.0 * 110 / 100.0)


def kill_experience_frame(index, flag, experience, damage):
    """C3 0C 9C as the tables give it: 3-4 the killed index (high first, bit 7 the flag) | 5 zero | 6-7 the
    experience's high 16 bits | 8-9 its low 16 bits (each little-endian) | 10-11 the damage (high first)."""
    return bytes([0xC3, 0x0C, 0x9C, (index >> 8) | (0x80 if flag else 0), index & 0xFF, 0,
                  (experience >> 16) & 0xFF, experience >> 24, experience & 0xFF, (experience >> 8) & 0xFF,
                  (damage >> 8) & 0xFF, damage & 0xFF])


def test_the_experience_event_raises_the_experience_of_a_kill_on_its_map(tmp_path, database, programs):
    psql(database, f"UPDATE vyronline.Character SET Experience = {LEVEL_12_START}, MapNumber = {EVENT_MAP}, "
                   "MapPosX = 65, MapPosY = 65 WHERE Name = 'Aldric'")
    x, y = HOUND_CELL
    files = event_files({
        "ExpEvent.xml": '<ExpEvent Enable="1" ToOpen="0" PlayDuration="5" AfterCloseTime="1" ExpBonus="1">'
                        f'<Schedule><Start {ANY_DAY} Hour="20" Minute="0" Second="0" /></Schedule>'
                        '<Group><Info Index="1" Rate="100" /></Group>'
                        '<Spawn><Info Index="1" Group="1" SpawnMinute="0" /></Spawn>'
                        f'<Monster><Spawn Index="1" Group="1" MobID="{HOUND}" X="{x}" Y="{y}" ElementType="0" '
                        'Amount="1" /></Monster></ExpEvent>',
    })
    world = start_world(tmp_path, database, clocked(programs, "2026-12-26 19:59:40"), before_start=files)
    terrain = (tmp_path / "Data" / "Maps" / "MapTerrains" / "Field.att").read_bytes()
    player, _ = enter_world(world, "test1", "Aldric", EVENT_MAP)
    with player:
        notice(player, "[EXP EVENT] Started", timeout=60.0)
        hound = monsters_seen(player, HOUND, timeout=15.0)[HOUND][0]
        index = hound["index"]
        hop_to(player, terrain, open_neighbour(terrain, (hound["x"], hound["y"]), (player.x, player.y)))
        deadline = time.monotonic() + 60.0
        gained = None
        while gained is None and time.monotonic() < deadline:
            player.attack(index)
            try:
                gained = player.expect("kill_experience", where=lambda m: m["index"] == index, timeout=1.5)
            except NoFrame:
                continue
        assert gained is not None, "the event's hound did not die"
        assert gained["frame"] == kill_experience_frame(index, gained["flag"], EVENT_GAIN, gained["damage"]), \
            gained["frame"].hex()
        assert world["valdor"].wait_for(f"[test1][Aldric](12) Experience: {LEVEL_12_START} + {EVENT_GAIN}"), \
            world["valdor"].output()
