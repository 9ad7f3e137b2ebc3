"""The sample episode quest through a client: the quest elder east of the start town offers episode 1, the
character takes it, kills the hound it asks for, picks up the scroll the hound drops, and hands both in for the
zen and experience reward; the progress survives leaving the world and coming back. Kestrin on a database of
its own and Valdor on the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh."""
import struct
import time

import pytest

from support import enter_again, enter_world, hop_to, needs_postgres, start_world, \
    strike_hounds_until, walk_to
from tests.client import messages as msg

ELDER = 257
ELDER_CELL = (172, 122)  # MonsterSpawn.xml
HOUND = 2
SCROLL = 14 * 512 + 23
OFFER = msg.quest_id(1, 1)
HUNT = msg.quest_id(1, 2)
GAP = 0.4


@pytest.fixture
def world(tmp_path, database, programs):
    return start_world(tmp_path, database, programs)


def talk_to_elder(player, terrain):
    elder = walk_to(player, terrain, ELDER_CELL, ELDER)
    time.sleep(GAP)
    player.send(msg.npc_talk(elder["index"]))
    answer = player.expect("quest_npc", timeout=10.0)
    assert answer["frame"] == bytes([0xC3, 0x0C, 0xF9, 0x01, 0x01, 0x01, 0, 0, 0, 0, 0, 0]), answer
    return elder


def hunt_info(kills, scrolls):
    """The quest information F6 0C/1B of the hunt without its two 12-byte item forms: ask 1 one hound (type 1,
    class 2, count 1), ask 2 one scroll (type 4, code 14,23, count 1), rewards zen 1000 and experience 500."""
    asks = struct.pack("<IhiI", 1, HOUND, 1, kills) + bytes(12) + struct.pack("<IhiI", 4, SCROLL, 1, scrolls)
    rewards = struct.pack("<Ihi", 2, 0, 1000) + bytes(12) + struct.pack("<Ihi", 1, 0, 500) + bytes(12)
    return struct.pack("<IBBB", HUNT, 2, 2, 0), asks, rewards


def check_info(m, sub, kills, scrolls):
    f = m["frame"]
    head, asks, rewards = hunt_info(kills, scrolls)
    assert f[:4] == bytes([0xC1, 0xFB, 0xF6, sub]) and len(f) == 251, f.hex()
    assert f[4:11] == head, f.hex()
    assert f[11:11 + 26] == asks[:26], f.hex()
    assert f[37:37 + 14] == asks[26:40], f.hex()
    item = f[51:63]
    assert item[0] == 23 and item[5] >> 4 == 14, item.hex()  # the scroll's item form: index 23, category 14
    assert f[63:141] == bytes(78), "the three unused ask entries are zero"
    assert f[141:141 + 44] == rewards, f.hex()
    assert f[185:] == bytes(66), "the three unused reward entries are zero"


def kill_a_hound(player, terrain):
    """Strikes hounds until one dies by the player; the F6 06 progress of the kill ask."""
    return strike_hounds_until(player, terrain, lambda: player.expect("quest_ask", timeout=0.7))


def pick_up_the_scroll(player, valdor, timeout=20.0):
    ground = player.expect("map_items", where=lambda m: any(
        bytes.fromhex(r["item"])[0] == 23 and bytes.fromhex(r["item"])[5] >> 4 == 14 for r in m["records"]),
        timeout=timeout)
    record = next(r for r in ground["records"] if bytes.fromhex(r["item"])[0] == 23)
    if (player.x, player.y) != (record["x"], record["y"]):
        hop_to(player, player.terrain, (record["x"], record["y"]))
    time.sleep(GAP)
    answer = player.pick_up(record["slot"])
    assert answer["result"] != 0xFF, (answer, record, (player.x, player.y), valdor.output())
    return answer


def back_in(world):
    """The character once more in the world, its stored quest records loaded (F6 20 byte for byte)."""
    player, _ = enter_again(world, "test1", "Aldric")
    player.terrain = world["terrain"]
    assert player.expect("quest_loaded", timeout=15.0)["frame"] == bytes([0xC1, 0x04, 0xF6, 0x20])
    return player


def in_progress(player):
    time.sleep(GAP)
    player.send(msg.quest_progress_list_request())
    return player.expect("quest_progress_list", timeout=10.0)["frame"]


@needs_postgres
def test_the_hound_quest_from_offer_to_reward_survives_leaving_the_world(world):
    terrain, valdor = world["terrain"], world["valdor"]
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        player.terrain = terrain
        loaded = player.expect("quest_loaded", timeout=15.0)
        assert loaded["frame"] == bytes([0xC1, 0x04, 0xF6, 0x20]), loaded
        assert in_progress(player) == bytes([0xC1, 0x05, 0xF6, 0x1A, 0x00])

        # The elder's window, then its quest button: the list of one offer.
        talk_to_elder(player, terrain)
        time.sleep(GAP)
        player.send(msg.quest_npc_click())
        offer = player.expect("quest_list", timeout=10.0)
        assert offer["frame"] == bytes([0xC1, 0x0C, 0xF6, 0x0A, 0x01, 0x01, 0x01, 0x00]) + struct.pack("<I", OFFER)

        # The offer taken: the hunt's information with nothing done yet.
        player.send(msg.quest_select_episode(OFFER))
        check_info(player.expect("quest_info", timeout=10.0), 0x0C, 0, 0)
        assert valdor.wait_for("[QuestExp] Set Quest Switch [test1][Aldric] EP[1] QS[2]"), valdor.output()
        player.leave()

    # The taken quest came back from storage (and the elder's window is closed with the old session).
    with back_in(world) as player:
        assert in_progress(player) == bytes([0xC1, 0x09, 0xF6, 0x1A, 0x01]) + struct.pack("<I", HUNT)
        progress = kill_a_hound(player, terrain)
        assert progress["frame"] == bytes([0xC1, 0x0D, 0xF6, 0x06]) + struct.pack("<IBi", HUNT, 1, 1), progress
        pick_up_the_scroll(player, valdor)
        time.sleep(GAP)
        player.send(msg.quest_info_request(HUNT))
        check_info(player.expect("quest_info_list", timeout=10.0), 0x1B, 1, 1)
        player.leave()
    assert valdor.wait_for("[QuestExp] AllQuestInfoSave [test1][Aldric] EP[1] QS[2] AskIndex[0x1] AskValue[1] "
                           "AskState[1]"), valdor.output()

    # Back once more: the kill came back, the scroll is in the bag, and the hunt is handed in.
    with back_in(world) as player:
        time.sleep(GAP)
        player.send(msg.quest_info_request(HUNT))
        check_info(player.expect("quest_info_list", timeout=10.0), 0x1B, 1, 1)
        time.sleep(GAP)
        player.send(msg.quest_complete(HUNT))
        done = player.expect("quest_complete", timeout=10.0)
        assert done["frame"] == bytes([0xC1, 0x0C, 0xF6, 0x0D]) + struct.pack("<I", HUNT) + bytes([1, 0, 0, 0]), done
        assert valdor.wait_for("[QuestExp] Reward Money [test1][Aldric] Money[1000] Ep[1] QS[2]"), valdor.output()
        assert valdor.wait_for("[QuestExp] Reward Exp [test1][Aldric] Exp[500] Ep[1] QS[2]"), valdor.output()
        assert in_progress(player) == bytes([0xC1, 0x05, 0xF6, 0x1A, 0x00]), "nothing is in progress any more"
