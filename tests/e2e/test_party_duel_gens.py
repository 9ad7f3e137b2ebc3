"""Parties, duels and gens factions between two players: Aldric asks Corvin into a party, both see the member
list and Corvin leaves; Aldric challenges Corvin, both are told the duel began and everyone hears of it, Aldric
leaves the duel and both are told it ended; Aldric joins a faction through the extended storage service.
Kestrin on a database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs the
PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import enter_world, join, needs_postgres, psql, sees, start_world
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35                    # the server takes one gated request in 300 ms
LEADER = ("test1", "Aldric")
MEMBER = ("test2", "Corvin")
ARENA_FEE = 2000               # warp 42 of the sample warp list


@pytest.fixture
def world(tmp_path, database, programs):
    psql(database, f"UPDATE vyronline.Character SET cLevel = 60 WHERE Name = '{LEADER[1]}'")
    psql(database, f"UPDATE vyronline.Character SET Money = 5000 WHERE Name = '{MEMBER[1]}'")
    return start_world(tmp_path, database, programs)


def index_bytes(index):
    return struct.pack(">H", index)


def side_by_side(leader, member):
    """The member steps onto the leader's cell; each sees the other. (leader's index, member's index) as the
    other sees them."""
    join(member, leader)
    member_index = sees(leader, MEMBER[1])
    leader_index = sees(member, LEADER[1])
    return leader_index, member_index


def notice_text(client, text):
    return client.expect("notice", where=lambda m: m["text"] == text, timeout=10.0)


def form_party(leader, member, leader_index, member_index):
    time.sleep(GATE)
    leader.send(msg.party_request(member_index))
    asked = member.expect("party_request", timeout=10.0)
    assert asked["frame"] == bytes([0xC1, 0x05, 0x40]) + index_bytes(leader_index), asked
    time.sleep(GATE)
    member.send(msg.party_answer(True, leader_index))
    for client in (leader, member):
        listed = client.expect("party_list", where=lambda m: len(m["members"]) == 2, timeout=10.0)
        f = listed["frame"]
        assert f[:5] == bytes([0xC1, 5 + 2 * 40, 0x42, 1, 2]), listed
        assert f[5:5 + 11] == msg.fixed(LEADER[1], 10) + bytes([0]), listed
        assert f[45:45 + 11] == msg.fixed(MEMBER[1], 10) + bytes([1]), listed
    notice_text(leader, f"You and {MEMBER[1]} are in one party.")
    notice_text(member, f"You and {LEADER[1]} are in one party.")


def test_party_duel_and_faction(world):
    valdor = world["valdor"]
    leader, _ = enter_world(world, *LEADER, 0)
    member, _ = enter_world(world, *MEMBER, 0)
    with leader, member:
        leader_index, member_index = side_by_side(leader, member)

        # The party forms, both see both, and the member leaves: a party of two is dissolved for both.
        form_party(leader, member, leader_index, member_index)
        assert valdor.wait_for(f"[{LEADER[0]}][{LEADER[1]}], [{MEMBER[0]}][{MEMBER[1]}], "), valdor.output()
        time.sleep(GATE)
        member.send(msg.party_leave(1))
        for client in (leader, member):
            left = client.expect("party_left", timeout=10.0)
            assert left["frame"] == bytes([0xC1, 0x04, 0x43, 0x00]), left

        # The duel: the question, both told it began with the other's index and name, everyone hears of it.
        time.sleep(GATE)
        leader.send(msg.duel_request(member_index, MEMBER[1]))
        asked = member.expect("duel_asked", timeout=10.0)
        assert asked["frame"] == bytes([0xC1, 0x10, 0xAA, 0x02]) + index_bytes(leader_index) + \
            msg.fixed(LEADER[1], 10), asked
        notice_text(leader, f"You challenged {MEMBER[1]} to a duel.")
        member.send(msg.duel_answer(True, leader_index))
        for client, partner_index, partner in ((leader, member_index, MEMBER[1]),
                                               (member, leader_index, LEADER[1])):
            started = client.expect("duel_start", timeout=10.0)
            assert started["frame"] == bytes([0xC1, 0x11, 0xAA, 0x01, 0]) + index_bytes(partner_index) + \
                msg.fixed(partner, 10), started
            notice_text(client, f"The duel of {LEADER[1]} and {MEMBER[1]} has begun.")
        assert valdor.wait_for(f"[NewPVP] [{LEADER[0]}][{LEADER[1]}] Duel Started [{MEMBER[0]}][{MEMBER[1]}]"), \
            valdor.output()
        paid = leader.expect("money", where=lambda m: m["money"] == 15000 - ARENA_FEE, timeout=10.0)
        assert paid["money"] == 15000 - ARENA_FEE, paid

        # Aldric gives up: the arena closes ten seconds later and both are told the duel ended.
        leader.send(msg.duel_leave())
        notice_text(leader, "The duel ends in 10 second(s).")
        for client, partner_index, partner in ((leader, member_index, MEMBER[1]),
                                               (member, leader_index, LEADER[1])):
            ended = client.expect("duel_end", timeout=20.0)
            assert ended["frame"] == bytes([0xC1, 0x11, 0xAA, 0x03, 0]) + index_bytes(partner_index) + \
                msg.fixed(partner, 10), ended

        # The faction: the extended storage service takes Aldric into Davozor.
        time.sleep(GATE)
        leader.send(msg.gens_join(1))
        joined = leader.expect("gens_join", timeout=15.0)
        assert joined["frame"] == bytes([0xC3, 0x06, 0xF8, 0x02, 0x00, 0x01]), joined
        assert valdor.wait_for(f"[GensSystem] [{LEADER[0]}][{LEADER[1]}] Gens Request - Join [Davozor]"), \
            valdor.output()
