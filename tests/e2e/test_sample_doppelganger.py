"""The doppelganger as the sample world ships it, on a test schedule: Valdor starts at 10:59:30, in the minute its
rooms open for registration, and play begins at 11:00 (the sample's rooms, paths, monsters and rewards; only the
times of the schedule row are the test's). Aldric (level 50) buys a twin mirror from the event merchant, leads a
party of two with Corvin and registers it: both hear that entry follows, five seconds later the mirror is gone and
both stand in the first room; at 11:00 the room tells both that play begins. Kestrin on a database of its own and
Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
from sample_events import BAG_FIRST, TWIN_MIRROR, buy, ready, schedule, timing
from support import clocked, enter_world, needs_postgres, sees, start_world
from test_doppelganger import alive_until, entry_answer, form_party
from tests.client import messages as msg

pytestmark = needs_postgres

ROOM_MAP = 82
TIMING = timing("Events/DoppelGanger_Renewal/DoppelgangerRenewal_EventInfo.xml",
                schedule("Schedule", ['<Time NotifyHour="10" NotifyMin="58" ReadyHour="10" ReadyMin="59" '
                                      'StartHour="11" StartMin="0" />']))


def test_a_party_with_a_bought_mirror_enters_the_first_room_and_play_begins(tmp_path, database, programs):
    ready(database, ["Aldric", "Corvin"], 50)
    world = start_world(tmp_path, database, clocked(programs, "2026-12-28 10:59:30"), before_start=TIMING)
    valdor = world["valdor"]
    aldric, _ = enter_world(world, "test1", "Aldric", 0)
    corvin, _ = enter_world(world, "test2", "Corvin", 0)
    clients = [aldric, corvin]
    try:
        mirror = buy(aldric, world["terrain"], TWIN_MIRROR)
        corvin.set_position(aldric.x, aldric.y)
        form_party(aldric, corvin, sees(aldric, "Corvin"))
        assert valdor.wait_for("[DoppelgangerRenewal] State READY [ROOM_INDEX]:0"), valdor.output()

        aldric.send(msg.doppelganger_enter(mirror - BAG_FIRST))
        for client in clients:
            registered = client.expect("doppelganger_enter", timeout=5.0)
            assert registered["frame"] == entry_answer(9), registered["frame"].hex()
        taken = aldric.expect("item_deleted", timeout=10.0)
        assert taken["frame"] == bytes([0xC1, 0x05, 0x28, mirror, 0]), taken["frame"].hex()
        entered = aldric.expect("doppelganger_enter", timeout=5.0)
        assert entered["frame"] == entry_answer(0), entered["frame"].hex()
        for client in clients:
            moved = client.expect("teleport", timeout=5.0)
            assert (moved["map"], moved["gate"]) == (ROOM_MAP, 345), moved
            client.map_loaded()

        for client in clients:
            playing = alive_until(clients, lambda: client.expect("doppelganger_state", where=lambda m: m["code"] == 2,
                                                                 timeout=1.0), 45.0, valdor)
            assert playing["frame"] == bytes([0xC1, 0x05, 0xBF, 0x10, 2]), playing["frame"].hex()
        assert valdor.wait_for("[DoppelGangerRenewal] (0) DoppelRenewal Quest Start (UserCount:2)"), valdor.output()
    finally:
        for client in clients:
            client.close()
