"""A character at the reset level resets through the reset command: the zen of its reset range is paid, it goes
back to the range's start level with the range's points, is told so, and is stored that way. Kestrin on a
database of its own and Valdor on a copy of the sample data (Character/ResetSystem.xml: resets 0-9 from level
350, start level 10, 300 points for each reset count covered, 1,000,000 zen), on free loopback ports. Needs the PostgreSQL server of
./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import enter_world, needs_postgres, psql, start_world
from tests.client import messages as msg

pytestmark = needs_postgres

PLAYER = ("test1", "Aldric")
LEVEL = 360
MONEY = 3_000_000
COST = 1_000_000
START_LEVEL = 10
POINTS = 600  # the range covers reset counts 0 and 1 of the first reset: 300 points each


@pytest.fixture
def world(tmp_path, database, programs):
    psql(database, f"UPDATE vyronline.Character SET cLevel = {LEVEL}, Money = {MONEY}, LevelUpPoint = 7, "
                   f"RESETS = 0 WHERE Name = '{PLAYER[1]}'")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def stored(db, columns):
    return psql(db, f"SELECT {columns} FROM vyronline.Character WHERE Name = '{PLAYER[1]}'")


def notice(client, text):
    got = client.expect("notice", where=lambda m: m["text"] == text, timeout=10.0)
    assert got["frame"] == msg.notice_frame(text, 1), got["frame"].hex()


def test_a_character_at_the_reset_level_resets_and_is_stored_so(world):
    db = world["db"]
    player, info = enter_world(world, *PLAYER, 0)
    with player:
        assert (info["money"], info["level_up_points"]) == (MONEY, 7), info
        player.say("/reset", wait=False)
        level = player.expect("level_up", timeout=10.0)
        assert level["frame"][:4] == bytes([0xC1, 0x20, 0xF3, 0x05]), level["frame"].hex()
        # The range's points come on top of none: ClearLvlUpPoint takes the 7 the character had.
        assert (level["level"], level["level_up_points"]) == (START_LEVEL, POINTS), level
        notice(player, "Your character was reset.")
        notice(player, "Resets: 1")
        player.logout(0)
        player.wait_closed(timeout=10.0)

    expected = f"{START_LEVEL}|1|{POINTS}|{MONEY - COST}"
    deadline = time.time() + 30
    while time.time() < deadline and stored(db, "cLevel, RESETS, LevelUpPoint, Money") != expected:
        time.sleep(0.2)
    assert stored(db, "cLevel, RESETS, LevelUpPoint, Money") == expected
