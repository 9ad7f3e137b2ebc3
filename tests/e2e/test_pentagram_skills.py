"""The pentagram skills last what their errtel grants. A knight in the field wears a pentagram whose fifth socket holds an errtel of
the void with the second option of its fourth rank at level 3 and its fifth rank at level 5; when his errtel list
comes from the storage, the pentagram grants him skills 721 and 722. Cast on himself, the seal (721) gives buff
244 for the 32 seconds of that option at level 3, and the focus (722) buff 245 for the 6 seconds of the fifth rank
at level 5 (PentagramJewelOptionValue.xml), each told to the client byte for byte. Kestrin on a database of its own
and Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh."""
import time

import pytest

from support import enter_world, meadow_open_row, needs_postgres, psql, start_world
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

PLAYER = ("test1", "Aldric")
PENTAGRAM, VOID_ERRTEL = 12 * 512 + 200, 12 * 512 + 261
SEAL, FOCUS = 721, 722
SEAL_BUFF, FOCUS_BUFF = 244, 245
SEAL_SECONDS, FOCUS_SECONDS = 32, 6  # rank 4 option 2 at level 3, rank 5 option 1 at level 5
FIELD = 1


def worn_pentagram():
    """The pentagram at position 236, its socket bonus (byte 10) the fire element, socket 5 holding jewel 0."""
    record = ks.stored_item(PENTAGRAM, durability=5, serial=0x5800)
    return record[:10] + bytes([0x01, 254, 254, 254, 254, 0]) + record[16:]


@pytest.fixture
def world(tmp_path, database, programs):
    blob = ks.inventory({236: worn_pentagram()}).hex()
    # Out in the field: the town's safe cells allow only the skills their area list names.
    x, y = meadow_open_row(1)
    psql(database, f"UPDATE vyronline.Character SET cLevel = 150, Energy = 100, Mana = 500, MapNumber = {FIELD}, "
                   f"MapPosX = {x}, MapPosY = {y}, Inventory = decode('{blob}', 'hex') WHERE Name = '{PLAYER[1]}'")
    # The void errtel of the inventory place: rank 1 option 1, ranks 2 and 3 none, rank 4 option 2, rank 5 option 1.
    psql(database, "INSERT INTO vyronline.T_PentagramInfo (UserGUID, AccountID, Name, JewelPos, JewelIndex, ItemType, "
                   "ItemIndex, MainAttribute, JewelLevel, Rank1, Rank1Level, Rank2, Rank2Level, Rank3, Rank3Level, "
                   "Rank4, Rank4Level, Rank5, Rank5Level) VALUES "
                   f"(0, '{PLAYER[0]}', '{PLAYER[1]}', 0, 0, 12, 261, 68, 0, 1, 0, 15, 15, 15, 15, 2, 3, 1, 5)")
    return start_world(tmp_path, database, programs)


def buff_added(buff, seconds):
    """C1 20 2D: the buff's group (its own number here), no effect, operation 0 (added), its seconds, the buff, no
    pet item, no value."""
    return (bytes([0xC1, 0x20, 0x2D, 0]) + buff.to_bytes(2, "little") + bytes(2) + bytes([0, 0, 0, 0])
            + seconds.to_bytes(4, "little") + bytes([buff]) + bytes(12) + bytes(1) + bytes(2))


def test_the_pentagram_skills_last_what_their_errtel_grants(world):
    player, _ = enter_world(world, *PLAYER, FIELD)
    with player:
        granted = set()
        deadline = time.monotonic() + 15.0
        while not {SEAL, FOCUS} <= granted and time.monotonic() < deadline:
            added = player.expect("skills", where=lambda m: m["kind"] == "added",
                                  timeout=max(deadline - time.monotonic(), 0.1))
            granted |= {s["number"] for s in added["skills"]}
        assert {SEAL, FOCUS} <= granted, granted

        for skill, buff, seconds in ((SEAL, SEAL_BUFF, SEAL_SECONDS), (FOCUS, FOCUS_BUFF, FOCUS_SECONDS)):
            time.sleep(1.0)  # past the cast-speed guard
            player.send(msg.magic_attack(player.index, skill))
            told = player.expect("buff_effect", where=lambda m, b=buff: m["buff"] == b, timeout=10.0)
            assert told["frame"] == buff_added(buff, seconds), told["frame"].hex()
