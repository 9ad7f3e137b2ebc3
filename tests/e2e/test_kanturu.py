"""The Kanturu boss zone on a set clock, seen through a player's client. The player talks to the core gatekeeper
on map 38 during the standby, hears the standby's call, asks again when the battle of Maya lets players in and
passes the core gate into map 39. There he sees every state of the battle: Maya's three scenes with their time
limits, the hands he breaks and the results, the Nightmare's hall he is moved to and the Nightmare's death, and
the tower of refinement that opens as the reward, closes and puts him back on map 38. A second run shows the AI of
Maya's hands: a hand lies still beside the player until his blow wounds it, then grips him with its monster skill.
Every answer is compared byte for byte. Kestrin on a database of its own and Valdor on free loopback ports. Needs
the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import (OPEN_TERRAIN as OPEN, break_down, clocked, enter_world, expect_frame, hop_to, needs_postgres,
                     notice, open_maps, open_neighbour, psql, start_world, tame_monsters, walk_to)
from tests.client import kestrin_peer as ks
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

ENTRANCE, BOSS_MAP = 38, 39
GATEKEEPER, GATEKEEPER_CELL = 367, (62, 97)  # MonsterSpawn.xml
LEFT_HAND, RIGHT_HAND, NIGHTMARE = 362, 363, 361
# Monster_AI_Group.xml: where the hands and the Nightmare are created.
CELLS = {LEFT_HAND: (196, 85), RIGHT_HAND: (208, 85), NIGHTMARE: (78, 28)}
MAYA_ARRIVAL, NIGHTMARE_HALL, TOWER_EXIT = 133, 134, 136  # GateSettings.xml
WINGS = 12 * 512 + 2  # bat wings, which a knight wears
MOON_STONE = 13 * 512 + 38  # the moonstone ring the broken shower spares, worn in a ring position (10 or 11)
GRIP = 6  # Monster_Skill_Unit.xml: the hands' skill of kind 2, which their AI element uses
SCENE_LIMIT, NIGHTMARE_LIMIT = 600, 600  # seconds

MAYA, NIGHTMARE_BATTLE, TOWER = 2, 3, 4
(STANBY1, NOTIFY1, START1, MAYA1, END_MAYA1, ENDCYCLE_MAYA1, STANBY2, START2, MAYA2, END_MAYA2, ENDCYCLE_MAYA2,
 STANBY3, START3, MAYA3, END_MAYA3, ENDCYCLE_MAYA3, END, ENDCYCLE) = range(1, 19)


def cycles(*seconds):
    """The State > Cycle rows of a stage: a row of 0 s waits for the stage, any other is timed."""
    return "<State>" + "".join(f'<Cycle State="{n}" SwitchType="{1 if s else 0}" Time="{s}" />'
                               for n, s in enumerate(seconds)) + "</State>"


STANBY1_SECONDS = 15
SETTINGS = f"""<KanturuEvent Enable="1" MoonStoneCheck="0">
  <BattleStandBy>{cycles(0, 20, 3, 0)}</BattleStandBy>
  <BattleOfMaya IceStormCastRate="-1">
    {cycles(0, STANBY1_SECONDS, 2, 0, 0, 2, 2, 2, 0, 0, 2, 2, 2, 0, 0, 2, 2, 2, 0)}
    <BattleTimes>
      <Battle Type="0" SwitchType="1" Time="{SCENE_LIMIT}" />
      <Battle Type="1" SwitchType="1" Time="{SCENE_LIMIT}" />
      <Battle Type="2" SwitchType="1" Time="{SCENE_LIMIT}" />
    </BattleTimes>
    <AISettings LeftHand="10" RightHand="11" BothHands="12">
      <AI Time="600" /><AI Time="600" /><AI Time="600" /><AI Time="600" />
    </AISettings>
  </BattleOfMaya>
  <BattleOfNightMare AIGroup="13">{cycles(0, 2, 2, NIGHTMARE_LIMIT, 2, 0)}</BattleOfNightMare>
  <TowerOfRefinement>{cycles(0, 3, 2, 2, 2, 0)}</TowerOfRefinement>
</KanturuEvent>"""
# Maya herself at each hand fight; no scene monsters, so that every scene's first part is won on its first tick.
MONSTERS = """<KanturuEvent>
  <Monster Group="3" Index="364" MapNumber="39" Distance="0" StartX="202" StartY="83" Dir="1" />
  <Monster Group="4" Index="364" MapNumber="39" Distance="0" StartX="202" StartY="83" Dir="1" />
  <Monster Group="5" Index="364" MapNumber="39" Distance="0" StartX="202" StartY="83" Dir="1" />
</KanturuEvent>"""


def prepare(hand_life):
    def write(work):
        folder = work.parent / "Data" / "Events" / "Kanturu"
        (folder / "KanturuEvent.xml").write_text(SETTINGS)
        (folder / "KanturuEvent_Monster.xml").write_text(MONSTERS)
        open_maps(work, 37, ENTRANCE, BOSS_MAP)
        tame_monsters(work, {LEFT_HAND: hand_life, RIGHT_HAND: hand_life, NIGHTMARE: 12, 364: 100000})
    return write


def ready(database):
    """Aldric on map 38 beside the core gate, with wings (the core gate lets nobody in without) and the moon stone
    (the broken shower of Maya kills whoever wears none, whatever MoonStoneCheck says)."""
    blob = ks.inventory({7: ks.stored_item(WINGS, durability=200, serial=0x7701),
                         10: ks.stored_item(MOON_STONE, durability=255, serial=0x7702)}).hex()
    psql(database, f"UPDATE vyronline.Character SET MapNumber = {ENTRANCE}, MapPosX = 62, MapPosY = 101, "
                   f"cLevel = 180, Strength = 300, Vitality = 2000, Life = 100000, MaxLife = 100000, "
                   f"Inventory = decode('{blob}', 'hex') WHERE Name = 'Aldric'")


def info(player, state, detail, open_, users, longest):
    """The entrance information with those bytes and the seconds left of the sub-state, at most longest."""
    got = player.expect("kanturu_info", timeout=10.0)
    assert 0 <= got["left"] <= longest, got
    assert got["frame"] == msg.kanturu_info_frame(state, detail, open_, users, got["left"]), got["frame"].hex()


def state(player, main, detail, timeout=20.0):
    """The state message; when it was read."""
    return expect_frame(player, "kanturu_state", bytes([0xC1, 6, 0xD1, 0x03, main, detail]), timeout)["at"]


def result(player, value):
    expect_frame(player, "kanturu_result", bytes([0xC1, 5, 0xD1, 0x04, value]))


def live_count(player, live, users=1):
    expect_frame(player, "kanturu_live_count", bytes([0xC1, 6, 0xD1, 0x07, live, users]))


def through_the_core_gate(world, valdor):
    """Aldric in the world, told of the standby by the gatekeeper and the standby's call, then through the core
    gate once the battle of Maya lets players in: the player's client, in the battle."""
    player, _ = enter_world(world, "test1", "Aldric", ENTRANCE)
    gatekeeper = walk_to(player, OPEN, GATEKEEPER_CELL, GATEKEEPER)
    time.sleep(0.35)
    player.send(msg.npc_talk(gatekeeper["index"]))
    info(player, 1, 1, 0, 0, 20)
    notice(player, "The battle of Kanturu begins soon: gather at the core gate.", timeout=30.0)
    assert valdor.wait_for("[Kanturu][Battle of Maya] State(0) -> STANBY1"), valdor.output()
    player.send(msg.kanturu_info_request())
    info(player, MAYA, STANBY1, 1, 0, STANBY1_SECONDS)
    player.send(msg.kanturu_enter())
    arrival = player.expect("teleport", timeout=10.0)
    assert 199 <= arrival["x"] <= 205 and 92 <= arrival["y"] <= 96, arrival
    assert arrival["frame"] == msg.teleport_answer(MAYA_ARRIVAL, BOSS_MAP, arrival["x"], arrival["y"], 1), \
        arrival["frame"].hex()
    expect_frame(player, "kanturu_entered", bytes([0xC1, 6, 0xD1, 0x02, MAYA, STANBY1]))
    player.map_loaded()
    assert valdor.wait_for("[Kanturu][User Mng] Add User [test1][Aldric] Current Battle User:1"), valdor.output()
    return player


def scene_opens(player, start, maya_state):
    """A scene's start with its time limit, won at once (no scene monsters), and its hand fight; when the hand
    fight began."""
    expect_frame(player, "kanturu_time_limit", msg.kanturu_time_limit_frame(SCENE_LIMIT * 1000))
    state(player, MAYA, start)
    return state(player, MAYA, maya_state)


def find(player, cls, since):
    """Beside the cell the monster of that class is created on, its create record sent since that moment (the
    view reaches farther on some sides than on others, so the player goes close)."""
    hop_to(player, OPEN, open_neighbour(OPEN, CELLS[cls], (player.x, player.y)))

    def fresh(m):
        return m["at"] >= since and any(r["class"] == cls for r in m["records"])

    shown = next((m for m in player.backlog if m["name"] == "monsters" and fresh(m)), None)
    if shown is None:
        shown = player.expect("monsters", where=fresh, timeout=15.0)
        player.backlog.append(shown)  # the records of other monsters that came with it stay to be found
    return next(r for r in shown["records"] if r["class"] == cls)


def test_the_zone_runs_from_the_core_gate_through_maya_and_the_nightmare_to_the_tower(tmp_path, database, programs):
    ready(database)
    world = start_world(tmp_path, database, clocked(programs, "2026-12-28 12:00:00"), before_start=prepare(12))
    valdor = world["valdor"]
    assert valdor.wait_for("[Kanturu] State(0) -> STANDBY"), valdor.output()
    with through_the_core_gate(world, valdor) as player:
        state(player, MAYA, NOTIFY1)
        fight = scene_opens(player, START1, MAYA1)
        live_count(player, 1)
        break_down(player, OPEN, find(player, LEFT_HAND, fight))
        live_count(player, 0)
        state(player, MAYA, END_MAYA1)
        result(player, 1)
        state(player, MAYA, ENDCYCLE_MAYA1)
        notice(player, "Maya's hand has fallen; the next scene comes.", timeout=10.0)
        state(player, MAYA, STANBY2)

        fight = scene_opens(player, START2, MAYA2)
        break_down(player, OPEN, find(player, RIGHT_HAND, fight))
        state(player, MAYA, END_MAYA2)
        result(player, 1)
        state(player, MAYA, ENDCYCLE_MAYA2)
        notice(player, "Maya's hand has fallen; the next scene comes.", timeout=10.0)
        state(player, MAYA, STANBY3)

        fight = scene_opens(player, START3, MAYA3)
        live_count(player, 2)
        break_down(player, OPEN, find(player, LEFT_HAND, fight))
        break_down(player, OPEN, find(player, RIGHT_HAND, fight))
        state(player, MAYA, END_MAYA3)
        result(player, 1)
        state(player, MAYA, ENDCYCLE_MAYA3)
        state(player, MAYA, END)
        notice(player, "Maya is beaten!", timeout=10.0)
        state(player, MAYA, ENDCYCLE)
        assert valdor.wait_for("[Kanturu][Battle of Maya] Success Value[1]"), valdor.output()

        # The Nightmare: the battle users are moved into its hall, it comes at START and dies.
        hall = player.expect("teleport", timeout=20.0)
        assert hall["frame"] == msg.teleport_answer(NIGHTMARE_HALL, BOSS_MAP, hall["x"], hall["y"], 1), \
            hall["frame"].hex()
        player.map_loaded()
        state(player, NIGHTMARE_BATTLE, 1)
        state(player, NIGHTMARE_BATTLE, 2)
        expect_frame(player, "kanturu_time_limit", msg.kanturu_time_limit_frame(NIGHTMARE_LIMIT * 1000))
        fight = state(player, NIGHTMARE_BATTLE, 3)
        live_count(player, 0)  # the monster set of the fight is empty; the Nightmare is the AI group's
        break_down(player, OPEN, find(player, NIGHTMARE, fight))
        assert valdor.wait_for("[Kanturu][Battle of Nightmare] Success!! Nightmare Die"), valdor.output()
        assert valdor.wait_for("[Kanturu][User Mng] WINNER: [3/ElapsedTime:"), valdor.output()
        assert valdor.wait_for("[KANTURU][TimeAttackEvent] [test1][Aldric]"), valdor.output()
        state(player, NIGHTMARE_BATTLE, 4)
        result(player, 1)
        state(player, NIGHTMARE_BATTLE, 5)
        notice(player, "The Nightmare is beaten: the tower of refinement opens.", timeout=10.0)
        state(player, NIGHTMARE_BATTLE, 0)

        # The reward: the tower of refinement opens, tells of its closing, closes and puts the player out.
        state(player, TOWER, 1)
        state(player, TOWER, 2)
        notice(player, "The tower of refinement closes soon.", timeout=10.0)
        state(player, TOWER, 3)
        notice(player, "The tower of refinement is closed.", timeout=10.0)
        state(player, TOWER, 4)
        out = player.expect("teleport", where=lambda m: m["map"] == ENTRANCE, timeout=20.0)
        assert out["frame"] == msg.teleport_answer(TOWER_EXIT, ENTRANCE, out["x"], out["y"], 1), out["frame"].hex()
        assert valdor.wait_for("[Kanturu][Tower of Refinement] State End:Kick Out [test1][Aldric]"), valdor.output()
        assert valdor.wait_for("[Kanturu] State(4) -> END"), valdor.output()


def monster_skill_frame(skill, monster, target):
    return bytes([0xC1, 0x0A, 0x69, 0x00]) + struct.pack("<HHH", skill, monster, target)


def test_a_hand_of_maya_grips_the_player_only_once_his_blow_has_wounded_it(tmp_path, database, programs):
    ready(database)
    world = start_world(tmp_path, database, clocked(programs, "2026-12-28 12:00:00"),
                        before_start=prepare(100000))
    valdor = world["valdor"]
    assert valdor.wait_for("[Kanturu] State(0) -> STANDBY"), valdor.output()
    with through_the_core_gate(world, valdor) as player:
        state(player, MAYA, NOTIFY1)
        hand = find(player, LEFT_HAND, scene_opens(player, START1, MAYA1))
        # Unhurt, the hand lets the player stand within its reach.
        with pytest.raises(NoFrame):
            player.expect("monster_skill", timeout=3.0)
        # A blow that wounds it, and it grips back.
        wounded = None
        deadline = time.monotonic() + 30.0
        while wounded is None and time.monotonic() < deadline:
            player.attack(hand["index"])
            try:
                wounded = player.expect("damage", where=lambda m: m["target"] == hand["index"] and m["damage"] > 0,
                                        timeout=0.7)
            except NoFrame:
                continue
        assert wounded is not None, "no blow of the player wounded the hand"
        grip = player.expect("monster_skill", where=lambda m: m["index"] == hand["index"], timeout=10.0)
        assert grip["frame"] == monster_skill_frame(GRIP, hand["index"], player.index), grip["frame"].hex()
