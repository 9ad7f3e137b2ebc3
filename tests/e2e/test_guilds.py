"""Guilds between two players through the real programs: Aldric creates the guild Wolves and Corvin, standing
beside him, sees its mark; Corvin asks to join, Aldric takes him in, Corvin lists the members and leaves; Corvin
creates Ravens, Aldric declares war on it by chat command, Corvin accepts and both hear the war start and the
score. Each step on the bytes of the answer. Kestrin (with its extended storage service) on a database of its
own and Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh
(PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import SAMPLE_PASSWORD, enter_world, join, needs_postgres, psql, sees, start_world
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35
MASTER = ("test1", "Aldric")
MEMBER = ("test2", "Corvin")
MARK = bytes(range(32))


@pytest.fixture
def world(tmp_path, database, programs):
    for _, name in (MASTER, MEMBER):
        psql(database, f"UPDATE vyronline.Character SET cLevel = 150 WHERE Name = '{name}'")
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def join_faction(client):
    time.sleep(GATE)
    client.send(msg.gens_join(1))
    joined = client.expect("gens_join", timeout=15.0)
    assert joined["frame"] == bytes([0xC3, 0x06, 0xF8, 0x02, 0x00, 0x01]), joined


def create_guild(world, master, viewer, name, master_index):
    """The master opens the window and sends name and mark; he and his viewer get the new guild's mark (C2 65),
    its number the one the database gave it."""
    time.sleep(GATE)
    master.send(msg.guild_create_question())
    window = master.expect("guild_create_window", timeout=10.0)
    assert window["frame"] == bytes([0xC1, 0x03, 0x55]), window
    master.send(msg.guild_create(0, name, MARK))
    made = master.expect("guild_create_result", timeout=15.0)
    assert made["frame"] == bytes([0xC1, 0x05, 0x56, 0x01, 0x00]), made
    number = int(psql(world["db"], f"SELECT Number FROM vyronline.Guild WHERE G_Name = '{name}'"))
    expected = (bytes([0xC2, 0x00, 0x11, 0x65, 1]) + struct.pack("<i", number)
                + bytes([0x80, 0, 0]) + struct.pack(">H", master_index | 0x8000) + bytes(3))
    # Marks of guilds joined or seen before may still be on the way: the one asked for is the new guild's.
    for client in (master, viewer):
        got = client.expect("guild_marks", where=lambda m: m["frame"][5:9] == expected[5:9], timeout=10.0)
        assert got["frame"] == expected, got["frame"].hex()
    return number


def test_a_guild_is_created_joined_listed_left_and_at_war(world):
    aldric, _ = enter_world(world, *MASTER, 0)
    corvin, _ = enter_world(world, *MEMBER, 0)
    with aldric, corvin:
        join(corvin, aldric)
        corvin_index = sees(aldric, MEMBER[1])
        aldric_index = sees(corvin, MASTER[1])
        assert corvin_index != aldric_index, (corvin_index, aldric_index)
        join_faction(aldric)
        join_faction(corvin)

        create_guild(world, aldric, corvin, "Wolves", aldric_index)

        # Corvin asks to join; Aldric is asked and takes him in.
        time.sleep(GATE)
        corvin.send(msg.guild_join_request(aldric_index))
        asked = aldric.expect("guild_join_question", timeout=10.0)
        assert asked["frame"] == bytes([0xC1, 0x05, 0x50]) + struct.pack(">H", corvin_index), asked
        time.sleep(GATE)
        aldric.send(msg.guild_join_answer(True, corvin_index))
        joined = corvin.expect("guild_result", timeout=15.0)
        assert joined["frame"] == bytes([0xC1, 0x04, 0x51, 0x01]), joined

        # The member list: the master first (128), then Corvin (0), both on a server.
        time.sleep(GATE)
        corvin.send(msg.guild_member_list())
        listed = corvin.expect("guild_member_list", where=lambda m: len(m["members"]) == 2, timeout=10.0)
        f = listed["frame"]
        assert f[:8] == bytes([0xC2, 0x00, 56 + 2 * 13, 0x52, 1, 2, 0, 0]), f.hex()
        assert f[8:56] == bytes(48), f.hex()
        server = f[66]
        assert server & 0x80 == 0, f.hex()
        assert f[56:82] == (msg.fixed(MASTER[1], 10) + bytes([server, server | 0x80, 128])
                            + msg.fixed(MEMBER[1], 10) + bytes([server, server | 0x80, 0])), f.hex()

        # A wrong personal code keeps him in; his own code lets him leave.
        time.sleep(GATE)
        corvin.send(msg.guild_leave(MEMBER[1], "wrong"))
        assert world["valdor"].wait_for(f"[{MEMBER[0]}][{MEMBER[1]}] Guild Request - Leave : Wolves"), \
            world["valdor"].output()
        time.sleep(GATE)
        corvin.send(msg.guild_leave(MEMBER[1], SAMPLE_PASSWORD))
        left = corvin.expect("guild_leave_result", timeout=15.0)
        assert left["frame"] == bytes([0xC1, 0x04, 0x53, 0x01]), left

        # Corvin's own guild; Aldric declares war on it and Corvin accepts.
        create_guild(world, corvin, aldric, "Ravens", corvin_index)
        time.sleep(GATE)
        aldric.say("/war Ravens", wait=False)
        declared = aldric.expect("guild_war_result", timeout=10.0)
        assert declared["frame"] == bytes([0xC1, 0x04, 0x60, 0x01]), declared
        question = corvin.expect("guild_war_question", timeout=10.0)
        assert question["frame"] == bytes([0xC1, 0x0C, 0x61]) + msg.fixed("Wolves", 8) + bytes([0]), question
        time.sleep(GATE)
        corvin.send(msg.guild_war_answer(True))
        for client, enemy, team in ((corvin, "Wolves", 0), (aldric, "Ravens", 1)):
            started = client.expect("guild_war_start", timeout=10.0)
            assert started["frame"] == bytes([0xC1, 0x0D, 0x62]) + msg.fixed(enemy, 8) + bytes([0, team]), started
            score = client.expect("guild_war_score", timeout=10.0)
            assert score["frame"] == bytes([0xC1, 0x06, 0x64, 0, 0, 0]), score
