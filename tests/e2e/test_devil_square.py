"""A devil square game on a set clock, seen through the players' clients: Valdor starts at 19:59:45 and the
squares open at the 20:00 start for one minute of entry. Aldric (level 60, an invitation of square 1 in his bag)
asks the time while the squares are closed and again while they are open, hands in his invitation and is moved
into the first square; at the start of play Corvin, asking late, is refused. Aldric's kill counts on his score, and
when the minute of play is over he receives the square's ranking and the score reaches the score table. Kestrin on
a database of its own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh."""
import struct

from support import enter_world, needs_postgres, psql, start_world, wait_until
from test_blood_castle import kill_nearest
from test_scheduled_events import clocked, event_files, notice
from tests.client import kestrin_peer as ks
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

INVITATION = 14 * 512 + 19  # its level is the square number + 1
BAG_CELL = 12
SQUARE_MAP = 9
GHOUL = 16  # level 1, 300 life: one kill scores 1 whatever the last blow's overkill
LOOKOUT = (130, 90)  # the first square's middle
PLACE_0 = (5000, 9000)  # experience and zen of the first place

SETTINGS = f"""<DevilSquare_Classic Enable="1" MaxPlayerPerRoom="5">
  <Time Close="1" ToOpen="1" PlayDuration="1" />
  <Schedule><Start Hour="20" Minute="0" /></Schedule>
  <MonsterAppearanceSettings><Square Level="0" MonsterIndex="{GHOUL}" SpawnStartTime="0" SpawnEndTime="1" />
  </MonsterAppearanceSettings>
  <RankingBonusSettings><Square Level="0" RankingPlace="0" ExpBonus="{PLACE_0[0]}" ZenBonus="{PLACE_0[1]}" />
  </RankingBonusSettings>
  <EntryLevel><Square Level="0" MinLevel="15" MaxLevel="130" GateNumber="58" /></EntryLevel>
</DevilSquare_Classic>"""
MONSTERS = f"""<DevilSquare_Classic><Monster EventLevel="0" MapNumber="9">
  <Spawn Index="{GHOUL}" Distance="3" StartX="124" StartY="84" EndX="136" EndY="96" Dir="1" Count="4" />
</Monster></DevilSquare_Classic>"""


def ready(database):
    """Aldric and Corvin of level 60 with an invitation of square 1 each."""
    blob = ks.inventory({BAG_CELL: ks.stored_item(INVITATION, level=1, durability=1, serial=0x5252)}).hex()
    psql(database, f"UPDATE vyronline.Character SET cLevel = 60, Inventory = decode('{blob}', 'hex') "
                   "WHERE Name IN ('Aldric', 'Corvin')")


def enter_square(player, position, valdor):
    """The invitation at the bag position handed in: the entry answer, the invitation gone and the move into the
    first square (gate 58), each byte for byte."""
    player.send(msg.devil_square_enter(0, position))
    entered = player.expect("devil_square_enter", timeout=5.0)
    assert entered["frame"] == bytes([0xC1, 0x04, 0x90, 0]), (entered["frame"].hex(), valdor.output())
    taken = player.expect("item_deleted", timeout=5.0)
    assert taken["frame"] == bytes([0xC1, 0x05, 0x28, position, 1]), taken["frame"].hex()
    moved = player.expect("teleport", timeout=5.0)
    assert moved["gate"] == 58 and moved["map"] == SQUARE_MAP, moved
    assert 125 <= moved["x"] <= 135 and 85 <= moved["y"] <= 95, moved
    player.map_loaded()


def ranking_entry(name, score, experience, zen):
    return msg.fixed(name, 10) + bytes(2) + struct.pack("<iii", score, experience, zen)


def test_a_player_enters_devil_square_scores_a_kill_and_receives_the_ranking(tmp_path, database, programs):
    ready(database)
    files = event_files({"DevilSquare/DevilSquare.xml": SETTINGS, "DevilSquare/DevilSquare_Monsters.xml": MONSTERS})
    world = start_world(tmp_path, database, clocked(programs, "2026-12-26 19:59:45"), before_start=files)
    valdor = world["valdor"]
    terrain = (world["work"].parent / "Data" / "Maps" / "MapTerrains" / "DevilSquare.att").read_bytes()
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        player.send(msg.event_time_query(1))
        closed = player.expect("event_time", timeout=5.0)
        assert closed["frame"] == bytes([0xC1, 0x07, 0x91, 1, 1, 0, 0]), closed["frame"].hex()

        notice(player, "The devil squares are open for entry.", timeout=75.0)
        player.send(msg.event_time_query(1))
        opened = player.expect("event_time", timeout=5.0)
        assert opened["frame"] == bytes([0xC1, 0x07, 0x91, 1, 0, 0, 0]), opened["frame"].hex()

        enter_square(player, BAG_CELL, valdor)

        notice(player, "The devil square game has begun. Fight!", timeout=75.0)
        late, _ = enter_world(world, "test2", "Corvin", 0)
        with late:
            late.send(msg.devil_square_enter(0, BAG_CELL))
            refused = late.expect("devil_square_enter", timeout=5.0)
            assert refused["frame"] == bytes([0xC1, 0x04, 0x90, 2]), refused["frame"].hex()

        try:
            kill_nearest(player, terrain, (GHOUL,), lookout=LOOKOUT)
        except NoFrame as exc:
            raise AssertionError(valdor.output()) from exc

        ranking = player.expect("devil_square_ranking", timeout=75.0)
        expected = (bytes([0xC1, 5 + 24 * 2, 0x93, 1, 2]) + ranking_entry("Aldric", 1, *PLACE_0) +
                    ranking_entry("Aldric", 1, *PLACE_0))
        assert ranking["frame"] == expected, ranking["frame"].hex()
        assert valdor.wait_for("[DevilSquare] Close"), valdor.output()

    stored = wait_until(lambda: psql(database, "SELECT Score FROM vyrranking.T_DevilSquareScore "
                                               "WHERE Name = 'Aldric'").strip(), timeout=10.0)
    assert stored == "1", stored


def test_a_party_master_asks_for_the_tournament_and_the_storage_answer_reaches_him(tmp_path, database, programs):
    """Aldric leads a party of two on an ordinary world and asks to enter the devil square tournament: the party
    goes to the storage service, whose answer lets it on to the entry checks, and the entry is refused with 8 (the
    tournament runs only on the battlefield world)."""
    from test_party_duel_gens import LEADER, MEMBER, form_party, side_by_side

    world = start_world(tmp_path, database, programs)
    valdor = world["valdor"]
    leader, _ = enter_world(world, *LEADER, 0)
    member, _ = enter_world(world, *MEMBER, 0)
    with leader, member:
        leader_index, member_index = side_by_side(leader, member)
        form_party(leader, member, leader_index, member_index)
        leader.send(msg.dsf_party_enter())
        answer = leader.expect("dsf_enter", timeout=10.0)
        assert answer["frame"] == bytes([0xC1, 0x11, 0xDB, 0x01, 8]) + msg.fixed(LEADER[1], 12), answer["frame"].hex()
        assert valdor.wait_for(f"[DSF][DG_DSF_CanPartyEnter] [{LEADER[0]}][][{LEADER[1]}][0] Can Enter : EnterCnt:0"), \
            valdor.output()
