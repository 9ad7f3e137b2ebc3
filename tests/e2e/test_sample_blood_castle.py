"""Blood castle as the sample world ships it, on a test schedule: Valdor starts at 10:59:30 with the first castle's
entry window open until its 11:00 start (the sample's timing but for the start time, the one-minute window and no
wait inside). Aldric (level 60) buys the castle-1 ticket from the event merchant, hands it in and is moved into
castle 1; at 11:00 the castle tells him the game began, by notice and by its play state. Kestrin on a database of
its own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
from sample_events import CASTLE_TICKET, attributes, buy, language_text, ready, schedule, timing
from support import clocked, enter_world, needs_postgres, notice, start_world
from tests.client import messages as msg

pytestmark = needs_postgres

TIMING = timing("Events/BloodCastle/BloodCastle.xml",
                schedule("Schedule", ['<Start Year="-1" Month="-1" Day="-1" DayOfWeek="-1" Hour="11" Minute="0" '
                                      'Second="0" />']),
                attributes("BloodCastle", ToOpen=1, ToClose=0))


def test_a_bought_ticket_takes_a_player_into_the_first_castle_and_its_game_begins(tmp_path, database, programs):
    ready(database, ["Aldric"], 60)
    world = start_world(tmp_path, database, clocked(programs, "2026-12-28 10:59:30"), before_start=TIMING)
    valdor = world["valdor"]
    assert valdor.wait_for("[Blood Castle] (1) Sync Start Time. [0] min remain"), valdor.output()
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        ticket = buy(player, world["terrain"], CASTLE_TICKET[1])
        player.send(msg.blood_castle_enter(0, ticket))
        taken = player.expect("item_deleted", timeout=5.0)
        assert taken["frame"] == bytes([0xC1, 0x05, 0x28, ticket, 1]), taken["frame"].hex()
        entered = player.expect("blood_castle_enter", timeout=5.0)
        assert entered["frame"] == bytes([0xC1, 0x04, 0x9A, 0]), (entered["frame"].hex(), valdor.output())
        moved = player.expect("teleport", timeout=5.0)
        assert (moved["gate"], moved["map"]) == (66, 11), moved
        player.map_loaded()

        notice(player, language_text(tmp_path / "Data", 68), timeout=40.0)
        started = player.expect("blood_castle_state", where=lambda m: m["status"] == 0, timeout=5.0)
        assert started["frame"] == bytes([0xC1, 0x0E, 0x9B, 0]) + bytes(8) + bytes([0xFF, 0]), started["frame"].hex()
        assert valdor.wait_for("[Blood Castle] (1) SetState START"), valdor.output()
