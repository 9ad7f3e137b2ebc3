"""Two players on one map: a line one of them says reaches the other, a whisper reaches its target, and the
walk of one is seen by the other; a fresh connection that takes a leaver's slot hears nothing of the player
the leaver saw. Kestrin on a database of its own and Valdor on a copy of the sample data,
on free loopback ports; the two sample accounts enter with their sample characters, who stand next to each
other in the start town. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import enter_again, enter_world, hop_to, join, needs_postgres, sees, set_keys, start_world, terrain_cell
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

SPEAKER = ("test1", "Aldric")
LISTENER = ("test2", "Corvin")


@pytest.fixture
def world(tmp_path, database, programs):
    """Kestrin and Valdor, started and always stopped (the programs fixture stops them whatever happens)."""
    return start_world(tmp_path, database, programs)


def enter(world, account, character):
    return enter_world(world, account, character, 0)[0]


# The walking directions as (dx, dy), and the cell bits that stop a walk (wall, void).
DIRECTIONS = [(-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0)]
BLOCKED = 0x04 | 0x08


def open_direction(terrain, x, y):
    """A direction whose next two cells from (x, y) are open on the terrain file (3-byte head, 256 x 256)."""
    def cell(cx, cy):
        return terrain_cell(terrain, cx, cy)
    for direction in (3, 7, 5, 1, 0, 2, 4, 6):
        dx, dy = DIRECTIONS[direction]
        if not any(cell(x + i * dx, y + i * dy) & BLOCKED for i in (1, 2)):
            return direction, (dx, dy)
    raise AssertionError(f"no open direction around ({x}, {y})")


def test_two_players_hear_and_see_each_other(world):
    valdor = world["valdor"]
    with enter(world, *SPEAKER) as speaker, enter(world, *LISTENER) as listener:
        # Town cells are drawn at random: the listener steps onto the speaker's cell, and the viewport pass
        # of the next second shows each to the other.
        join(listener, speaker)
        speaker_index = sees(listener, SPEAKER[1])
        assert speaker_index == speaker.index
        sees(speaker, LISTENER[1])

        # A line goes back to the speaker and to the player beside him, under the speaker's name.
        echo = speaker.say("hello over there")
        assert echo["speaker"] == SPEAKER[1]
        heard = listener.expect("chat", where=lambda m: m["text"] == "hello over there", timeout=10.0)
        assert heard["speaker"] == SPEAKER[1]

        # A whisper reaches its target and nobody else; one to an absent name is answered as such.
        speaker.whisper(LISTENER[1], "just for you")
        whispered = listener.expect("whisper", timeout=10.0)
        assert (whispered["sender"], whispered["text"]) == (SPEAKER[1], "just for you")
        listener.whisper("Nobody", "anyone?")
        assert listener.expect("whisper_failure", timeout=10.0)["code"] == 0

        # A walk of the speaker is answered to him and seen by the listener.
        start = (speaker.x, speaker.y)
        direction, (dx, dy) = open_direction(world["terrain"], *start)
        answer = speaker.walk([direction, direction])
        target = (start[0] + 2 * dx, start[1] + 2 * dy)
        assert (answer["x"], answer["y"]) == target, answer
        seen = listener.expect("walk", where=lambda m: m["index"] == speaker.index, timeout=10.0)
        assert (seen["x"], seen["y"], seen["dir"]) == (*target, direction)
        assert not any(m["name"] == "kick" for m in speaker.backlog + listener.backlog)


# Sight is not symmetric: from 12 cells east a player sees a neighbour who does not see him.
NEIGHBOUR_CELL = (130, 130)
EAST_CELL = (142, 130)
ROUNDS = 3  # the neighbour's pass, once a second, would free a stale entry itself: each round is one try


@pytest.fixture
def two_slots(tmp_path, database, programs):
    """A world of two user slots: a fresh connection can only take the one a leaver gave up."""
    return start_world(tmp_path, database, programs,
                       before_start=lambda work: set_keys(work / "Valdor.ini", {"PlayerCount": 2}))


def test_a_fresh_connection_in_a_leavers_slot_hears_nothing_of_his_neighbour(two_slots):
    world, valdor = two_slots, two_slots["valdor"]
    neighbour = enter(world, *SPEAKER)
    with neighbour:
        hop_to(neighbour, world["terrain"], NEIGHBOUR_CELL)
        for round_ in range(1, ROUNDS + 1):
            leaver, _ = enter_again(world, *LISTENER)
            with leaver:
                hop_to(leaver, world["terrain"], EAST_CELL)
                sees(leaver, SPEAKER[1])
                time.sleep(2.5)  # two passes: whatever the neighbour saw of the walk there is gone again
                slot = leaver.index
            assert valdor.wait_for(f"({slot})Disconnected : {LISTENER[0]} ", times=round_), valdor.output()

            with ValdorClient(world["port"], settings=world["settings"], timeout=10.0) as fresh:
                fresh.read_greeting()
                assert fresh.index == slot, (fresh.index, slot)
                neighbour.say(f"line {round_}")
                heard = fresh.drain(quiet=1.0, limit=3.0)
                assert heard == [], [m["name"] for m in heard]
            # The next round's leaver needs the slot back.
            assert valdor.wait_for(f"({slot})Disconnected :  [", times=round_), valdor.output()
