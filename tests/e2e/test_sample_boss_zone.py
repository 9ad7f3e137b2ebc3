"""The Nixie lake boss zone as the sample world ships it, on a test schedule: Valdor starts at 10:59:35 and the
zone's boss rises at 11:00:00 (the sample's run but for its start time). Aldric (level 150) buys a lake ward seal
from the event merchant and takes the warp to the lake's shore; the boss's rising is told to every player; then
the zone lets him in, moves him onto its island through gate 531 and takes his seal. Kestrin on a database of its
own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
from sample_events import LAKE_WARD_SEAL, buy, language_text, ready, schedule, timing
from support import clocked, enter_world, needs_postgres, notice, start_world
from test_gates_warps import warp_when_ready
from tests.client import messages as msg

pytestmark = needs_postgres

NIXIE_WARP = 14   # MoveReq.xml: the Nixie lake's shore, through gate 522
LAKE_MAP = 113
TIMING = timing("Events/NixieLake.xml",
                schedule("Schedule", ['<Time Year="-1" Month="-1" Day="-1" DayOfWeek="-1" Hour="11" Minute="0" '
                                      'Second="0" />']))


def test_a_player_with_a_seal_enters_the_nixie_lake_zone_once_its_boss_has_risen(tmp_path, database, programs):
    ready(database, ["Aldric"], 150)
    world = start_world(tmp_path, database, clocked(programs, "2026-12-28 10:59:35"), before_start=TIMING)
    valdor = world["valdor"]
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        seal = buy(player, world["terrain"], LAKE_WARD_SEAL)
        assert warp_when_ready(player, NIXIE_WARP)["result"] == 0
        shore = player.expect("teleport", timeout=10.0)
        assert (shore["gate"], shore["map"]) == (522, LAKE_MAP), shore
        player.map_loaded()

        notice(player, language_text(tmp_path / "Data", 896), timeout=40.0)
        player.send(msg.nixie_enter_check())
        checked = player.expect("nixie_enter_check", timeout=5.0)
        assert checked["frame"] == msg.nixie_answer_frame(0x01, 0), (checked["frame"].hex(), valdor.output())
        player.send(msg.nixie_confirm_enter())
        island = player.expect("teleport", timeout=5.0)
        assert (island["gate"], island["map"]) == (531, LAKE_MAP), island
        taken = player.expect("item_deleted", timeout=5.0)
        assert taken["frame"] == bytes([0xC1, 0x05, 0x28, seal, 1]), taken["frame"].hex()
        entered = player.expect("nixie_enter", timeout=5.0)
        assert entered["frame"] == msg.nixie_answer_frame(0x02, 0), entered["frame"].hex()
        assert valdor.wait_for("[NixiesLake][EnterBossZone] Success ["), valdor.output()
