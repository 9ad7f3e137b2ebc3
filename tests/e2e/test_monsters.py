"""Monsters of the sample world, seen through a player's client: the fields outside the start town hold the
monsters and NPCs of the spawn file; a character that steps out of the east gate sees the hounds there and is
chased and attacked by one; a hound the character kills gives it experience enough for a level and comes back
after its regen time. Kestrin on a database of its own and Valdor on a copy of the sample data, on free loopback
ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import math
import time

import pytest

from support import (EAST_OF_GATE, HOUND, LOOKOUTS, WALK_BLOCKED, enter_world, find_hounds, hop_to, monsters_seen,
                     needs_postgres, open_neighbour, psql, start_world, terrain_cell)
from tests.client.frames import NoFrame

pytestmark = needs_postgres

GATE_ARCHER = 249    # the guard NPC at the east gate (170, 126)
ATTACK_ACTION = 120  # the action a monster's attack shows


# Aldric is of level 12, which ends at 10 * 12 * 12 * (12 + 9) experience: one point short of it, any kill
# raises him to level 13.
LEVEL_12_END = 30240


@pytest.fixture
def world(tmp_path, database, programs):
    psql(database, f"UPDATE vyronline.Character SET Experience = {LEVEL_12_END - 1} WHERE Name = 'Aldric'")
    return start_world(tmp_path, database, programs)


def look_again(player, terrain):
    """The hounds' create records anew: the sightings the backlog holds may be out of date."""
    for m in [m for m in player.backlog if m["name"] == "monsters"]:
        player.backlog.remove(m)
    return find_hounds(player, terrain)


def distance(a, b):
    return int(math.hypot(a[0] - b[0], a[1] - b[1]))


def test_the_fields_hold_monsters_that_chase_and_attack(world):
    terrain = world["terrain"]
    with enter_world(world, "test1", "Aldric", 0)[0] as player:
        hop_to(player, terrain, EAST_OF_GATE)
        # The gate archer (roaming 2 cells from its spot) and the hounds of the east fields come into sight.
        archers = monsters_seen(player, GATE_ARCHER)[GATE_ARCHER]
        assert distance((archers[0]["x"], archers[0]["y"]), (170, 126)) <= 2, archers
        hounds = find_hounds(player, terrain)
        # Their area is (178, 118) to (194, 134); they roam 6 cells from where they appeared, or chase.
        assert all(170 <= h["x"] <= 200 and 112 <= h["y"] <= 140 for h in hounds), hounds

        # Step to three cells from the nearest hound (inside its view range, beyond its reach) and wait for a
        # hound to walk up to the character (a walk that ends next to it) and for one to attack it (the attack
        # action toward it). Hounds roam: when none notices the character, step up to the nearest one again; when
        # all have left the sight (or a round shows nothing of them, so the cells they were seen on are old
        # news), look for them afresh.
        where = {h["index"]: (h["x"], h["y"]) for h in hounds}
        seen = []

        def attacked(m):
            return m["name"] == "action" and m["action"] == ATTACK_ACTION and m["target"] == player.index

        chased = False
        for _ in range(4):
            if not where:
                where = {h["index"]: (h["x"], h["y"]) for h in look_again(player, terrain)}
            nearest = min(where.values(), key=lambda c: distance(c, (player.x, player.y)))
            near = (nearest[0] - 3, nearest[1])
            hop_to(player, terrain, near if not terrain_cell(terrain, *near) & WALK_BLOCKED else
                   open_neighbour(terrain, near, (player.x, player.y)))
            here = (player.x, player.y)
            deadline = time.monotonic() + 12.0
            pending = list(player.backlog)
            player.backlog.clear()
            stirred = False
            while time.monotonic() < deadline and not (chased and any(map(attacked, seen))):
                if pending:
                    m = pending.pop(0)
                else:
                    try:
                        m = player.recv(max(deadline - time.monotonic(), 0.1))
                    except NoFrame:
                        break
                seen.append(m)
                if m["name"] == "monsters":  # more hounds come into sight as the character moves
                    shown = {r["index"]: (r["x"], r["y"]) for r in m["records"] if r["class"] == HOUND}
                    where.update(shown)
                    stirred = stirred or bool(shown)
                if m["name"] == "destroy_objects":
                    for index in m["indexes"]:
                        where.pop(index, None)
                if m["name"] == "walk" and m["index"] in where:
                    where[m["index"]] = (m["x"], m["y"])
                    stirred = True
                    chased = chased or distance((m["x"], m["y"]), here) <= 1
            if chased and any(map(attacked, seen)):
                break
            if not stirred:
                where.clear()
        assert chased, ("no hound walked up to the character", where,
                        [(m["name"], m.get("index"), m.get("x"), m.get("y")) for m in seen if m["name"] == "walk"])
        attack = next((m for m in seen if attacked(m)), None)
        assert attack is not None, "no hound attacked the character"
        assert attack["index"] in where, attack
        assert not any(m["name"] == "kick" for m in seen)


def test_a_killed_hound_gives_experience_and_comes_back_after_its_regen_time(world):
    terrain = world["terrain"]
    player, info = enter_world(world, "test1", "Aldric", 0)
    with player:
        assert (info["experience"], info["next_experience"]) == (LEVEL_12_END - 1, LEVEL_12_END), info
        hound = find_hounds(player, terrain)[0]
        index = hound["index"]
        hop_to(player, terrain, open_neighbour(terrain, (hound["x"], hound["y"]), (player.x, player.y)))

        # Strike until the hound dies; each strike that leaves it alive is answered with its damage (a miss shows
        # 0), the killing blow with the death message alone.
        died = None
        struck = False
        deadline = time.monotonic() + 90.0
        while died is None and time.monotonic() < deadline:
            player.attack(index)
            try:
                answer = player.expect("damage", "death", where=lambda m: m.get("target", m.get("index")) == index,
                                       timeout=3.0)
                struck = True
            except NoFrame:
                raise AssertionError("a strike on the hound went unanswered" +
                                     (" after earlier ones were answered" if struck else "")) from None
            died = answer if answer["name"] == "death" else next(
                (m for m in player.backlog if m["name"] == "death" and m["index"] == index), None)
            time.sleep(0.6)
        assert died is not None, "the hound did not die"
        assert died["killer"] == player.index, died
        killed_at = time.monotonic()

        # The experience the hound gave raised the killer a level: the level-up message answers the kill, and the
        # world server logs the gain on top of what he had.
        level = player.expect("level_up", timeout=5.0)
        assert level["level"] == 13, level
        assert world["valdor"].wait_for(f"[test1][Aldric](12) Experience: {LEVEL_12_END - 1} + "), \
            world["valdor"].output()
        player.backlog.clear()  # what was shown of the hound before it died

        # After its regen time (10 s) and the state pass's second it is back at a cell of its area, shown anew when
        # that cell is in sight; the sight reaches far only toward the west and south, so when it stays unseen the
        # character looks for it across the area.
        def back(m):
            return any(r["index"] == index for r in m["records"])

        again = None
        for lookout in [None, *LOOKOUTS]:
            if lookout is not None and (player.x, player.y) != lookout:
                hop_to(player, terrain, lookout)
            try:
                again = player.expect("monsters", where=back, timeout=15.0 if lookout is None else 8.0)
                break
            except NoFrame:
                continue
        assert again is not None, "the hound did not come back"
        waited = time.monotonic() - killed_at
        assert waited >= 10.0, waited
        record = next(r for r in again["records"] if r["index"] == index)
        assert record["class"] == HOUND and record["life"] == record["max_life"] > 0, record
