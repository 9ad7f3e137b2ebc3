"""Two world servers of one group reach each other's players through the storage services: a whisper to a
character on the other server arrives there, and a guild line said on one server reaches the guild's member
on the other. Kestrin and two Valdors on free loopback ports; Aldric (test1) plays on server 0 and Corvin
(test2) on server 1, both members of one guild stored in the database. And a character moved to the other
server stays its one copy: the move's join sent again from another connection frees nothing for a second
log-in. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import SAMPLE_PASSWORD, enter_world, needs_postgres, psql, set_keys, start_server_group
from test_gates_warps import enter as enter_gate_world
from test_gates_warps import move_through_east_gate, start_two_gate_worlds
from tests.client import messages as msg
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

SPEAKER = ("test1", "Aldric")
LISTENER = ("test2", "Corvin")
GUILD = "Wardens"


def fixed(text, n):
    return text.encode("latin-1").ljust(n, b"\0")


@pytest.fixture
def worlds(tmp_path, database, programs):
    def before_start(work):
        for folder in (work, work.parent / "Valdor1"):
            set_keys(folder / "Data" / "ValdorInfo.ini", {"IsMultiChannelWhisper": 1})
        set_keys(work.parent / "Data" / "CommonServer.cfg", {"ServerGroupGuildChatting": 1})
        psql(database, f"INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('{GUILD}', 'Aldric');"
                       f"INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES "
                       f"('Aldric', '{GUILD}', 128), ('Corvin', '{GUILD}', 0);")

    return start_server_group(tmp_path, database, programs, servers=2, before_start=before_start)


def test_whisper_and_guild_chat_cross_to_the_other_server(worlds):
    first, second = worlds
    speaker = enter_world(first, *SPEAKER, 0)[0]
    listener = enter_world(second, *LISTENER, 0)[0]
    try:
        # Each server learnt its member's guild when he entered.
        assert first["valdor"].wait_for(f"GuildName: {GUILD}"), first["valdor"].output()
        assert second["valdor"].wait_for(f"GuildName: {GUILD}"), second["valdor"].output()
        # The servers ask the storage service for their group's server count every second; a guild line is
        # relayed, and a missed whisper judged, only once it is known.
        time.sleep(2.5)

        # The whisper is relayed to the group and delivered where Corvin plays: C1 02, the sender and the text.
        speaker.whisper(LISTENER[1], "across the hills")
        whispered = listener.expect("whisper", timeout=10.0)
        assert whispered["frame"] == bytes([0xC1, 14 + 16, 0x02]) + fixed("Aldric", 10) + b"across the hills\0"

        # A guild line: the speaker's own server shows it to him, the other server to Corvin, with the 90-byte
        # text field of the relay.
        speaker.send(msg.chat("Aldric", "@hold the gate"))
        relayed = listener.expect("chat", where=lambda m: m["text"] == "@hold the gate", timeout=10.0)
        assert relayed["frame"] == bytes([0xC1, 103, 0x00]) + fixed("Aldric", 10) + fixed("@hold the gate", 90)

        # A whisper to nobody anywhere: every server of the group answers, then the sender hears of it (after the
        # 300 ms that a server leaves between two requests of a client).
        time.sleep(0.35)
        speaker.whisper("Nobody", "hello?")
        failure = speaker.expect("whisper_failure", timeout=10.0)
        assert failure["frame"] == bytes([0xC1, 0x04, 0x0C, 0x00])
    finally:
        speaker.close()
        listener.close()


def test_a_join_sent_again_after_a_move_leaves_the_account_on_its_new_server(tmp_path, database, programs):
    # Aldric walks through the town's east gate onto server 1.
    a, b = start_two_gate_worlds(tmp_path, database, programs)
    kestrin = a["kestrin"]
    account, character = SPEAKER
    client = enter_gate_world(a)
    try:
        move = move_through_east_gate(client, a["terrain"])
        with ValdorClient(b["port"], settings=b["settings"], timeout=15.0) as arriving:
            arriving.read_greeting()
            assert arriving.join_moved(account, move)["frame"] == bytes([0xC1, 5, 0xB1, 0x01, 1]), \
                b["valdor"].output() + "\n" + kestrin.output()
            arriving.wait_world_entry(timeout=15.0)

            # Another connection sends the same join (account and move codes, no password): refused, and the
            # account stays where it plays.
            with ValdorClient(b["port"], settings=b["settings"], timeout=15.0) as again:
                again.read_greeting()
                assert again.join_moved(account, move)["frame"] == bytes([0xC1, 5, 0xB1, 0x01, 0]), \
                    b["valdor"].output() + "\n" + kestrin.output()
            assert kestrin.wait_for(f"[Pellam] GJReqMapSvrAuth() -> User({account}) Character() fResult(4)"), \
                kestrin.output()

            # So a fresh log-in on the first server finds the account connected, and only one copy plays.
            with ValdorClient(a["port"], settings=a["settings"], timeout=15.0) as second:
                second.read_greeting()
                assert second.login(account, SAMPLE_PASSWORD)["result"] == 3, a["valdor"].output()
            assert not kestrin.has(f"[Pellam] Delete User ({account})"), kestrin.output()
            arriving.character = character
            assert arriving.say("still here", timeout=10.0)["speaker"] == character
    finally:
        client.close()
