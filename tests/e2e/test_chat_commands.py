"""Chat commands and chat rules, end to end: Kestrin on a database of its own and Valdor on a copy of the sample
data, on free loopback ports. Aldric is made an administrator with the account-control right for the test; a
move command of his takes Corvin across the town, an ordinary player's is refused; a prohibited word is
filtered; a muted character's chat reaches nobody; and a name goes onto a chat block list.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import pytest

from support import enter_world, join, needs_postgres, psql, sees, start_world
from tests.client import messages as msg

pytestmark = needs_postgres

GM = ("test1", "Aldric")
PLAYER = ("test2", "Corvin")
REFUSED = "Your access code is wrong for this command"
SWEAR_WARNING = "Mind your language (warning 1)."  # language text 516 with the count
MUTED = "You are muted."                          # language text 139
BLOCKED = 0x04 | 0x08


@pytest.fixture
def world(tmp_path, database, programs):
    # An administrator (control code 8) with a running game-master record whose mask holds account control.
    psql(database, "UPDATE vyronline.Character SET CtlCode = 8 WHERE Name = 'Aldric';"
                   "INSERT INTO vyronline.T_GMSystem (Name, AuthorityMask, Expiry) "
                   "VALUES ('Aldric', 512, CURRENT_DATE + 30) ON CONFLICT (Name) DO NOTHING;")
    return start_world(tmp_path, database, programs)


def enter(world, account, character):
    return enter_world(world, account, character, 0)[0]


def notice(client, text):
    """The type-1 notice of exactly that text, byte for byte."""
    got = client.expect("notice", where=lambda m: m["text"] == text, timeout=10.0)
    assert got["frame"] == msg.notice_frame(text, 1), got["frame"].hex()
    return got


def open_cell_near(terrain, x, y):
    for dx in range(2, 12):
        cx = x + dx
        if 0 <= cx < 256 and not terrain[3 + y * 256 + cx] & BLOCKED:
            return cx, y
    raise AssertionError(f"no open cell east of ({x}, {y})")


def test_game_master_commands_and_chat_rules(world):
    with enter(world, *GM) as gm, enter(world, *PLAYER) as player:
        join(player, gm)
        sees(gm, PLAYER[1])
        sees(player, GM[1])

        # An ordinary player may not move anybody: the refusal notice and nothing else.
        player.say(f"/move {GM[1]} 0 {gm.x} {gm.y}", wait=False)
        notice(player, REFUSED)

        # The game master moves the player to a cell of the town.
        x, y = open_cell_near(world["terrain"], gm.x, gm.y)
        gm.say(f"/move {PLAYER[1]} 0 {x} {y}", wait=False)
        moved = player.expect("teleport", timeout=10.0)
        assert (moved["map"], moved["x"], moved["y"]) == (0, x, y), moved

        # A prohibited word of the sample list: the speaker is warned and the line goes nowhere.
        player.say("what a darnit day", wait=False)
        notice(player, SWEAR_WARNING)

        # A muted player's line reaches nobody; the game master's next line is the first chat he hears.
        # The mute has no answer; the player information asked next on the same link answers once it holds.
        gm.say(f"/mute {PLAYER[1]} 5", wait=False)
        gm.say(f"/info {PLAYER[1]}", wait=False)
        notice(gm, "..::-[PLAYER INFO]-::..")
        player.say("can anybody hear me", wait=False)
        notice(player, MUTED)
        gm.say("all quiet")
        assert not any(m["name"] == "chat" and m["speaker"] == PLAYER[1] for m in gm.backlog)

        # The player blocks the game master's chat: the add answer with result 1.
        player.send(msg.block_chat_add(GM[1]))
        answer = player.expect("block_chat_list", where=lambda m: m["operation"] == 2, timeout=10.0)
        assert answer["frame"] == msg.block_chat_list_frame(2, 1), answer["frame"].hex()
        assert not any(m["name"] == "kick" for m in gm.backlog + player.backlog)
