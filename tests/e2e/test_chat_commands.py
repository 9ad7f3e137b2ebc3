"""Chat commands and chat rules, end to end: Kestrin on a database of its own and Valdor on a copy of the sample
data, on free loopback ports. Aldric is made an administrator with the account-control right for the test; a
move command of his takes Corvin across the town, an ordinary player's is refused; a prohibited word is
filtered; a muted character's chat reaches nobody; and a name goes onto a chat block list. A group post keeps to
the group post's own cool-down and fine of Common.ini, not to those of the post to one world server.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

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


POSTER = ("test1", "Aldric")         # a VIP of type 1: /gpost costs him 5,000 zen (CommandManager.xml)
POSTER_MONEY = 2000000
GROUP_POST_PRICE = 5000
GROUP_POST = {"rgb": (13, 208, 227), "cost": 500000, "cool_down": 10}  # [GlobalPostCMD] of the sample Common.ini
POST_COOL_DOWN = 5                    # [PostCMD]
GROUP_POST_TITLE = "[Post]"           # language text 433


def money_told(client, money):
    """The zen message (C3 12 22 FE, the amount high byte first at 6) with that amount, byte for byte."""
    got = client.expect("money", where=lambda m: m["money"] == money, timeout=10.0)
    assert got["frame"] == bytes([0xC3, 0x12, 0x22, 0xFE, 0, 0]) + struct.pack(">I", money) + bytes(8), \
        got["frame"].hex()


@pytest.fixture
def post_world(tmp_path, database, programs):
    psql(database, "INSERT INTO vyronline.Zolt_VipAccount (AccountID, VipType, ExpireDate, Minutes) "
                   f"VALUES ('{POSTER[0]}', 1, '2099-06-30 12:00:00', 0);"
                   f"UPDATE vyronline.Character SET Money = {POSTER_MONEY} WHERE Name = '{POSTER[1]}';")
    return start_world(tmp_path, database, programs)


def test_a_group_post_waits_its_own_cool_down_and_pays_its_own_fine(post_world):
    with enter(post_world, *POSTER) as poster, enter(post_world, *PLAYER) as reader:
        # The post goes round the group through the storage service, in the group post's colour.
        poster.say("/gpost hello all servers", wait=False)
        told = reader.expect("group_post", timeout=10.0)
        assert told["frame"] == msg.post_frame(0x11, GROUP_POST["rgb"], "Valdor-1", GROUP_POST_TITLE, POSTER[1],
                                               "hello all servers"), told["frame"].hex()
        money = POSTER_MONEY - GROUP_POST_PRICE
        money_told(poster, money)

        # Past the post's cool-down, within the group post's: refused with the group post's seconds.
        time.sleep(POST_COOL_DOWN + 1)
        poster.say("/gpost hello again", wait=False)
        notice(poster, f"Wait {GROUP_POST['cool_down']} second(s) before posting again.")

        # A prohibited word (judged before the cool-down) is fined twice the group post's Cost; it goes nowhere.
        poster.say("/gpost what a darnit day", wait=False)
        notice(poster, "Mind your language (warning 1).")
        money -= 2 * GROUP_POST["cost"]
        money_told(poster, money)
        assert not any(m["name"] == "group_post" and m["text"] != "hello all servers"
                       for m in reader.drain(quiet=1.0) + list(reader.backlog))
