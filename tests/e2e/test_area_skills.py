"""An area skill of the sample world strikes through the multi-target hits that follow its cast. A wizard among the
hounds east of the start town holds the arc tempest (skill 10) in his stored skill list: a multi-target hit he sends
before any cast is refused and logged, and strikes nothing; he casts the skill at a hound and sees the cast
announced, and the multi-target hit that follows names the hounds in sight: each of them is answered with its
damage message (or the death message of the blow that killed it), byte for byte. Kestrin on a database of its own and Valdor on a copy of the sample data, on free
loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import math
import time

import pytest

from support import (EAST_OF_GATE, HOUND, damage_frame, enter_world, find_hounds, hop_to, in_view, needs_postgres,
                     open_cell_near, open_neighbour, psql, start_world, stored_skills)
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

WIZARD = ("test2", "Corvin")
ARC_TEMPEST = 10           # SkillList.xml: a wizard's area skill, damage by the multi-target hits only
REACH = 8                  # hounds named in the hit stand this close (the server takes 13; they roam 3 cells)


@pytest.fixture
def world(tmp_path, database, programs):
    world = start_world(tmp_path, database, programs)
    x, y = open_cell_near(world["terrain"], EAST_OF_GATE)
    # Energy for the mana of several casts, vitality for the life the hounds take meanwhile.
    psql(database, f"UPDATE vyronline.Character SET cLevel = 60, Energy = 300, Vitality = 300, MapNumber = 0, "
                   f"MapPosX = {x}, MapPosY = {y}, Life = 2000, Mana = 2000, "
                   f"MagicList = decode('{stored_skills(ARC_TEMPEST)}', 'hex') WHERE Name = '{WIZARD[1]}'")
    world["db"] = database
    return world


def death_frame(target, killer):
    """C1 09 17: the dead object, the skill that killed it, the killer (indexes high byte first)."""
    return bytes([0xC1, 0x09, 0x17, target >> 8, target & 0xFF, 0, ARC_TEMPEST, killer >> 8, killer & 0xFF])


def hounds_near(player, reach, timeout=8.0):
    """The hounds in sight within reach of the player, as the backlog tells where they stand; waits for the
    viewport (a pass a second) to show one after a move."""
    deadline = time.monotonic() + timeout
    while True:
        near = [h for h in in_view(player, HOUND) if math.dist((h["x"], h["y"]), (player.x, player.y)) <= reach]
        if near or time.monotonic() > deadline:
            return near
        try:
            shown = player.expect("monsters", where=lambda m: any(r["class"] == HOUND for r in m["records"]),
                                  timeout=max(deadline - time.monotonic(), 0.1))
        except NoFrame:
            return []
        player.backlog.append(shown)


def test_the_hits_after_a_cast_strike_the_hounds_named(world):
    valdor, terrain = world["valdor"], world["terrain"]
    player, _ = enter_world(world, *WIZARD, 0)
    with player:
        hound = find_hounds(player, terrain)[0]
        hop_to(player, terrain, open_neighbour(terrain, (hound["x"], hound["y"]), (player.x, player.y)))
        near = hounds_near(player, REACH)[:5]
        named = [h["index"] for h in near]
        assert named, f"no hound within {REACH} cells of {(player.x, player.y)}: {in_view(player, HOUND)}"

        # No cast yet: the hit is refused before any target is struck.
        player.send(msg.multi_skill_attack(ARC_TEMPEST, named, x=player.x, y=player.y))
        assert valdor.wait_for(f"Too long time passed after casting magic [{WIZARD[0]}][{WIZARD[1]}]"), \
            valdor.output()
        with pytest.raises(NoFrame):
            player.expect("damage", where=lambda m: m["target"] in named, timeout=1.5)

        # The cast on the nearest hound is announced to the caster.
        seen = near[0]
        target = seen["index"]
        player.send(msg.duration_magic(seen["x"], seen["y"], ARC_TEMPEST, 0, target))
        cast = player.expect("duration_magic", timeout=10.0)
        assert cast["frame"] == bytes([0xC3, 0x0A, 0x1E, seen["x"], seen["y"], 0, 0, player.index >> 8,
                                       ARC_TEMPEST, player.index & 0xFF]), cast["frame"].hex()

        # The hit that follows the cast: every hound it names gets its damage message, or the death message of
        # the blow that killed it.
        player.send(msg.multi_skill_attack(ARC_TEMPEST, named, x=player.x, y=player.y))
        for index in named:
            m = player.expect("damage", "death", where=lambda m, i=index: m.get("target", m.get("index")) == i,
                              timeout=10.0)
            if m["name"] == "death":
                assert m["frame"] == death_frame(index, player.index), m["frame"].hex()
            else:
                assert m["frame"] == damage_frame(index, m["damage"], m["kind"], m["shield"], m["extra"],
                                                  m["interrupt"]), m["frame"].hex()
        assert valdor.count("Too long time passed after casting magic") == 1, valdor.output()
