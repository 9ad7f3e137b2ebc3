"""The sample class-change trial and the sample daily quest through a client. The trial master west of the quest
elder offers the trial; the character accepts it (1000 zen), hunts the hound that drops its token, hands the
token in and changes up; the accepted and cleared states and the new class come back from the database. The
quest master, who comes at start-up, gives daily quest 1 (one hound); the kill is counted, the count survives
leaving the world, and the next talk pays the reward. Kestrin on a database of its own and Valdor on the sample
data, on free loopback ports. Needs the PostgreSQL server of ./test.sh."""
import struct
import time

import pytest

from support import enter_again, enter_world, hop_to, needs_postgres, psql, \
    start_world, strike_hounds_until, wait_until, walk_to
from tests.client import messages as msg

TRIAL_MASTER = 225
TRIAL_MASTER_CELL = (160, 122)  # MonsterSpawn.xml
QUEST_MASTER = 577
QUEST_MASTER_CELL = (150, 122)  # Events/DailyQuest/DailyQuest.xml
TOKEN = (14, 25)
GAP = 0.4


@pytest.fixture
def world(tmp_path, database, programs):
    return start_world(tmp_path, database, programs)


def talk_to(player, terrain, cell, npc_class):
    npc = walk_to(player, terrain, cell, npc_class)
    time.sleep(GAP)
    player.send(msg.npc_talk(npc["index"]))
    return npc


def is_token(record):
    item = bytes.fromhex(record["item"])
    return item[0] == TOKEN[1] and item[5] >> 4 == TOKEN[0]


def text_frame(head, text):
    """A daily-quest text: C1, size 14 + length, the head (00 said, 02 whispered), an empty sender, the text."""
    body = text.encode() + b"\0"
    return bytes([0xC1, 13 + len(body), head]) + bytes(10) + body


def expect_texts(player, head, texts, timeout=10.0):
    name = "chat" if head == 0x00 else "whisper"
    for text in texts:
        m = player.expect(name, where=lambda m: m["frame"][13:-1] == text.encode(), timeout=timeout)
        assert m["frame"] == text_frame(head, text), m


def stored(database, columns, expected=None):
    """The stored columns; with expected, once they hold it (the save after a log-out is written a moment later),
    or what they hold after ten seconds."""
    read = lambda: psql(database, f"SELECT {columns} FROM vyronline.Character WHERE Name = 'Aldric'")
    if expected is not None:
        wait_until(lambda: read() == expected, timeout=10.0)
    return read()


def stored_soon(database, columns, expected, timeout=10.0):
    """The columns once they hold the expected values: the save at leaving reaches the database after the
    client saw its connection close."""
    deadline = time.monotonic() + timeout
    value = stored(database, columns)
    while value != expected and time.monotonic() < deadline:
        time.sleep(0.2)
        value = stored(database, columns)
    return value


@needs_postgres
def test_the_trial_is_accepted_its_token_hunted_and_the_change_up_stored(world, database):
    terrain = world["terrain"]
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        player.terrain = terrain
        # Two quests loaded (0 and 1): the list names index 1 and carries one byte of the fresh block.
        assert player.expect("class_quest_list", timeout=15.0)["frame"] == bytes([0xC1, 0x05, 0xA0, 0x01, 0xFF])
        talk_to(player, terrain, TRIAL_MASTER_CELL, TRIAL_MASTER)
        assert player.expect("class_quest_state", timeout=10.0)["frame"] == bytes([0xC1, 0x05, 0xA1, 0x00, 0xFF])

        time.sleep(GAP)
        player.send(msg.class_quest_step(0))
        money = player.expect("money", timeout=10.0)
        assert money["frame"] == bytes([0xC3, 0x12, 0x22, 0xFE, 0, 0]) + struct.pack(">I", 14000) + bytes(8), money
        answer = player.expect("class_quest_answer", timeout=10.0)
        assert answer["frame"] == bytes([0xC1, 0x06, 0xA2, 0x00, 0x00, 0xFD]), answer
        player.leave()
    assert stored(database, "Money", "14000") == "14000"

    # The accepted trial came back: the hounds now drop its token for this character.
    player, _ = enter_again(world, "test1", "Aldric")
    with player:
        player.terrain = terrain
        assert player.expect("class_quest_list", timeout=15.0)["frame"] == bytes([0xC1, 0x05, 0xA0, 0x01, 0xFD])
        ground = strike_hounds_until(player, terrain, lambda: player.expect(
            "map_items", where=lambda m: any(is_token(r) for r in m["records"]), timeout=0.7))
        token = next(r for r in ground["records"] if is_token(r))
        if (player.x, player.y) != (token["x"], token["y"]):
            hop_to(player, terrain, (token["x"], token["y"]))
        time.sleep(GAP)
        picked = player.pick_up(token["slot"], timeout=10.0)
        assert picked["result"] != 0xFF, picked

        time.sleep(GAP)
        player.send(msg.class_quest_step(0))
        me = player.index
        first = player.expect("class_quest_reward", timeout=10.0)
        assert first["frame"] == bytes([0xC1, 0x07, 0xA3, me >> 8, me & 0xFF, 200, 5]), first
        second = player.expect("class_quest_reward", timeout=10.0)
        assert second["frame"] == bytes([0xC1, 0x07, 0xA3, me >> 8, me & 0xFF, 201, 1 * 16 + 8]), second
        answer = player.expect("class_quest_answer", timeout=10.0)
        assert answer["frame"] == bytes([0xC1, 0x06, 0xA2, 0x00, 0x00, 0xFE]), answer
        player.leave()

    # Cleared, changed up (stored class 16 + 1) and five points richer, as the database holds it.
    assert stored(database, "Class, LevelUpPoint", "17|5") == "17|5"
    player, _ = enter_again(world, "test1", "Aldric")
    with player:
        assert player.expect("class_quest_list", timeout=15.0)["frame"] == bytes([0xC1, 0x05, 0xA0, 0x01, 0xFE])
        time.sleep(GAP)
        player.send(msg.class_quest_step(0))
        answer = player.expect("class_quest_answer", timeout=10.0)
        assert answer["frame"] == bytes([0xC1, 0x06, 0xA2, 0x00, 0xFF, 0xFE]), "a cleared quest is refused"


@needs_postgres
def test_the_daily_quest_counts_its_hound_across_leaving_and_pays_at_the_quest_master(world, database):
    terrain = world["terrain"]
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        player.terrain = terrain
        expect_texts(player, 0x00, ["@[Daily Quest] You haven't started quest's yet!"], timeout=15.0)
        talk_to(player, terrain, QUEST_MASTER_CELL, QUEST_MASTER)
        expect_texts(player, 0x00, ["Daily quest #1", "Slay 1 Hound.", "Clear a hound from the east gate."])

        strike_hounds_until(player, terrain, lambda: player.expect(
            "whisper", where=lambda m: m["frame"][13:-1] == b"Hound slain: 1 of 1.", timeout=0.7))
        expect_texts(player, 0x00, ["Daily quest #1 is done.", "Talk to the quest master for your reward."])
        player.leave()
    # number 1, state 2 (the count reached), one kill
    assert stored(database, "QuestIndex, QuestState, QuestVar", "1|2|1") == "1|2|1"

    player, _ = enter_again(world, "test1", "Aldric")
    with player:
        player.terrain = terrain
        expect_texts(player, 0x00, ["@[Daily Quest] You have successfully finished Quest #1!",
                                    "@[Daily Quest] To get your prize talk to the Quest Master!"], timeout=15.0)
        talk_to(player, terrain, QUEST_MASTER_CELL, QUEST_MASTER)
        expect_texts(player, 0x00, ["You receive 2 level-up points.", "You receive 5000 zen."])
        money = player.expect("money", timeout=10.0)
        assert money["frame"] == bytes([0xC3, 0x12, 0x22, 0xFE, 0, 0]) + struct.pack(">I", 20000) + bytes(8), money
        expect_texts(player, 0x00, ["Your reward is complete."])
        player.leave()
    expected = "2|0|0|20000|2"
    assert stored(database, "QuestIndex, QuestState, QuestVar, Money, LevelUpPoint", expected) == expected
