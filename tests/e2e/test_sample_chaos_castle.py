"""Chaos castle as the sample world ships it, on a test schedule: Valdor starts at 10:59:30 with the castles' entry
open until their 11:00 start (the sample's timing but for the start time and a one-minute entry). Aldric and Corvin
(level 30) each buy an arena mail from the event merchant, pay the fee and are moved into castle 1; at 11:00 the
castle holds them for its waiting minute, then the battle begins against the sample's monsters: both are told by
notice and by the castle's state. Kestrin on a database of its own and Valdor on free loopback ports. Needs the
PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import re

from sample_events import ARENA_MAIL, DATA_DIR_EVENTS, attributes, buy, language_text, ready, schedule, timing
from support import clocked, enter_world, needs_postgres, notice, start_world
from test_chaos_castle import state_frame, wait_for
from tests.client import messages as msg

pytestmark = needs_postgres

CASTLE_MAP = 18
TIMING = timing("Events/ChaosCastle/ChaosCastle.xml",
                schedule("EventSchedule", ['<Start Hour="11" Minute="0" />']), attributes("Time", StartIn=1))


def sample_castle():
    """Minutes of battle and the monsters of castle 1 in the sample files."""
    settings = (DATA_DIR_EVENTS / "ChaosCastle" / "ChaosCastle.xml").read_text()
    minutes = int(re.search(r'<Time [^>]*Duration="(\d+)"', settings).group(1))
    spots = (DATA_DIR_EVENTS / "ChaosCastle" / "ChaosCastle_Monster.xml").read_text()
    castle = re.search(r'<Castle Level="0">(.*?)</Castle>', spots, re.S).group(1)
    return minutes, castle.count("<Monster ")


def enter_castle(player, terrain):
    mail = buy(player, terrain, ARENA_MAIL)
    player.send(msg.chaos_castle_enter(mail))
    entered = player.expect("chaos_castle_enter", timeout=5.0)
    assert entered["frame"] == bytes([0xC1, 0x05, 0xAF, 0x01, 0]), entered["frame"].hex()
    moved = player.expect("teleport", timeout=5.0)
    assert moved["map"] == CASTLE_MAP, moved
    player.map_loaded()


def test_two_players_with_bought_mails_enter_the_first_castle_and_its_battle_begins(tmp_path, database, programs):
    minutes, monsters = sample_castle()
    ready(database, ["Aldric", "Corvin"], 30)
    world = start_world(tmp_path, database, clocked(programs, "2026-12-28 10:59:30"), before_start=TIMING)
    valdor = world["valdor"]
    aldric, _ = enter_world(world, "test1", "Aldric", 0)
    corvin, _ = enter_world(world, "test2", "Corvin", 0)
    with aldric, corvin:
        for player in (aldric, corvin):
            enter_castle(player, world["terrain"])

        began = language_text(tmp_path / "Data", 127) % 1
        for player, other in ((aldric, corvin), (corvin, aldric)):
            started = wait_for(player, "blood_castle_state", where=lambda m: m["status"] == 5, timeout=90.0,
                               others=(other,))
            users = 2 + monsters
            assert started["frame"] == state_frame(5, minutes * 60, users, users), (started["frame"].hex(),
                                                                                     valdor.output())
            notice(player, began, timeout=5.0)
        assert valdor.wait_for("[Chaos Castle] (1) Chaos Castle Quest Start (UserCount:2)"), valdor.output()
