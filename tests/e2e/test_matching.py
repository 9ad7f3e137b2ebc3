"""Guild matching and party matching through the real programs: Corvin, without a guild, lists the guilds that
look for members and applies to one, and lists the parties that look for members; each step on the bytes of the
answer. Kestrin on a database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs
the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import enter_world, needs_postgres, psql, start_world
from tests.client import messages as msg

pytestmark = needs_postgres

GATE = 0.35
APPLICANT = ("test2", "Corvin")


@pytest.fixture
def world(tmp_path, database, programs):
    world = start_world(tmp_path, database, programs)
    world["db"] = database
    return world


def guild_listing(db):
    psql(db, "INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('Wolves', 'Aldric')")
    number = int(psql(db, "SELECT Number FROM vyronline.Guild WHERE G_Name = 'Wolves'"))
    psql(db, "INSERT INTO vyronline.GuildMatchingList (GuildNum, GuildName, GuildMasterName, GuildMasterLevel, "
             "GuildMasterClass, GuildMemberCnt, Memo, InterestType, LevelRange, ClassType, GensType) VALUES "
             f"({number}, 'Wolves', 'Aldric', 140, 24, 3, 'Hunters at dusk', 1, 2, 3, 1)")
    key = int(psql(db, "SELECT identNo FROM vyronline.GuildMatchingList"))
    return number, key


def party_listing(db):
    psql(db, "INSERT INTO vyronline.PartyMatchingList (PartyLeaderName, Title, MinLevel, MaxLevel, HuntingGround, "
             "WantedClass, CurMemberCount, LeaderChannel, GensType, LeaderLevel, LeaderClass) VALUES "
             "('Brenna', 'Cave run', 10, 200, 3, 6, 2, 1, 0, 150, 32)")


def test_a_guildless_player_lists_the_guilds_and_applies(world):
    db = world["db"]
    number, key = guild_listing(db)
    corvin, _ = enter_world(world, *APPLICANT, 0)
    with corvin:
        time.sleep(GATE)
        corvin.send(msg.guild_matching_list(1))
        listed = corvin.expect("guild_matching", where=lambda m: m["kind"] == 0x00, timeout=10.0)
        record = (msg.fixed("Hunters at dusk", 41) + msg.fixed("Aldric", 11) + msg.fixed("Wolves", 9)
                  + bytes([3, 24, 1, 2, 3, 0, 0]) + struct.pack("<iii", 140, key, number) + bytes([1, 0, 0, 0]))
        expected = (bytes([0xC2, 0x00, 24 + 84, 0xED, 0x00, 0, 0, 0]) + struct.pack("<iiii", 1, 1, 1, 0)
                    + record)
        assert listed["frame"] == expected, listed["frame"].hex()

        time.sleep(GATE)
        corvin.send(msg.guild_matching_apply(number))
        applied = corvin.expect("guild_matching", where=lambda m: m["kind"] == 0x04, timeout=10.0)
        assert applied["frame"] == bytes([0xC1, 0x08, 0xED, 0x04, 0, 0, 0, 0]), applied["frame"].hex()
        assert psql(db, "SELECT GuildNum || ' ' || State FROM vyronline.GuildMatchingWaitList "
                        "WHERE ApplicantName = 'Corvin'") == f"{number} 0"

        time.sleep(GATE)
        corvin.send(msg.guild_matching_apply(number))
        again = corvin.expect("guild_matching", where=lambda m: m["kind"] == 0x04, timeout=10.0)
        assert again["frame"] == bytes([0xC1, 0x08, 0xED, 0x04, 0xFF, 0xFF, 0xFF, 0xFF]), again["frame"].hex()


def test_a_player_lists_the_parties_and_an_absent_leader_takes_no_application(world):
    db = world["db"]
    party_listing(db)
    corvin, _ = enter_world(world, *APPLICANT, 0)
    with corvin:
        time.sleep(GATE)
        corvin.send(msg.party_matching_list(1))
        listed = corvin.expect("party_matching", where=lambda m: m["kind"] == 0x01, timeout=10.0)
        entry = (msg.fixed("Brenna", 11) + msg.fixed("Cave run", 41) + struct.pack("<HHH", 10, 200, 3) + bytes(2)
                 + struct.pack("<i", 150) + bytes([32, 6, 2, 0]) + bytes(7) + bytes(1) + struct.pack("<i", 1)
                 + bytes(4))
        expected = bytes([0xC2, 0x00, 24 + 84, 0xEF, 0x01, 0, 0, 0]) + struct.pack("<iiii", 1, 1, 1, 0) + entry
        assert listed["frame"] == expected, listed["frame"].hex()

        # Brenna is not in the game: her party takes no application.
        time.sleep(GATE)
        corvin.send(msg.party_matching_apply("Brenna"))
        refused = corvin.expect("party_matching", where=lambda m: m["kind"] == 0x02, timeout=10.0)
        assert refused["frame"] == bytes([0xC1, 0x08, 0xEF, 0x02, 0xFE, 0xFF, 0xFF, 0xFF]), refused["frame"].hex()
