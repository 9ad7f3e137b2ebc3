"""Monster skills of the sample data, seen through a player's client: a meadow wolf (whose skill list gives it
the venom bite as its attack skill) that attacks a character standing among the wolves shows its skill to him
with the monster skill message. Kestrin on a database of its own and Valdor on a copy of the sample data, on
free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import struct
import time

import pytest

from support import DATA_DIR, FIELD_BLOCKED, enter_world, needs_postgres, psql, start_world
from tests.client.frames import NoFrame

pytestmark = needs_postgres

MEADOW = 1
WOLF = 9          # MonsterList.xml: Meadow Wolf; Monster_Skill.xml: kind 0 is unit 4
VENOM_BITE = 4    # Monster_Skill_Unit.xml: the wolf's attack skill
WOLF_AREA = (160, 100, 170, 110)  # MonsterSpawn.xml: where the wolves appear on the meadow


def open_cell_among_wolves():
    terrain = open(os.path.join(DATA_DIR, "Data", "Maps", "MapTerrains", "Meadow.att"), "rb").read()
    x0, y0, x1, y1 = WOLF_AREA
    for y in range((y0 + y1) // 2, y1):
        for x in range((x0 + x1) // 2, x1):
            if not terrain[3 + y * 256 + x] & FIELD_BLOCKED:
                return x, y
    raise AssertionError("no open cell in the wolves' area")


@pytest.fixture
def world(tmp_path, database, programs):
    x, y = open_cell_among_wolves()
    psql(database, f"UPDATE vyronline.Character SET Vitality = 400, Life = 100000, MaxLife = 100000, "
                   f"MapNumber = {MEADOW}, MapPosX = {x}, MapPosY = {y} WHERE Name = 'Aldric'")
    return start_world(tmp_path, database, programs)


def monster_skill_frame(skill, monster, target):
    """The monster skill message as its table lays it out: C1 0A 69 00, then skill, monster and target, each
    16 bits low byte first."""
    return bytes([0xC1, 0x0A, 0x69, 0x00]) + struct.pack("<HHH", skill, monster, target)


def test_a_wolf_that_attacks_shows_its_venom_bite(world):
    with enter_world(world, "test1", "Aldric", MEADOW)[0] as player:
        wolves = set()
        shown = None
        deadline = time.monotonic() + 60.0
        pending = list(player.backlog)
        player.backlog.clear()
        while time.monotonic() < deadline and shown is None:
            if pending:
                m = pending.pop(0)
            else:
                try:
                    m = player.recv(max(deadline - time.monotonic(), 0.1))
                except NoFrame:
                    break
            if m["name"] == "monsters":
                wolves.update(r["index"] for r in m["records"] if r["class"] == WOLF)
            if m["name"] == "monster_skill" and m["index"] in wolves and m["target"] == player.index:
                shown = m
        assert wolves, "no wolf came into sight"
        assert shown is not None, "no wolf used its skill on the character"
        assert shown["frame"] == monster_skill_frame(VENOM_BITE, shown["index"], player.index), shown
