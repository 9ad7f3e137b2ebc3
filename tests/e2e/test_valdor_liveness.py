"""A player who stays: a minute at the character list with a live report every second (more frames than the
packet limit allows in one second, spread over many seconds), then seventy seconds in the world with a live
report every ten seconds; the connection stays and answers all along. Kestrin on a database of its own and
Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh."""
import time

import pytest

from support import SAMPLE_PASSWORD, needs_postgres, start_world, wait_listening
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

AT_THE_LIST = 55.0  # seconds, one report a second: 55 frames against a limit of 50 a second
IN_THE_WORLD = 70.0  # seconds, one report every ten
REPORT_GAP = 10.0


@pytest.fixture
def world(tmp_path, database, programs):
    world = start_world(tmp_path, database, programs)
    wait_listening(world["port"], world["valdor"])  # the line comes just before the port listens
    return world


def test_a_player_who_reports_stays_connected(world):
    valdor = world["valdor"]
    with ValdorClient(world["port"], settings=world["settings"], timeout=10.0) as client:
        client.read_greeting()
        assert client.login("test2", SAMPLE_PASSWORD)["frame"] == bytes([0xC1, 0x05, 0xF1, 0x01, 0x01])
        names = [c["name"] for c in client.character_list()["characters"]]
        assert "Corvin" in names, names

        end = time.monotonic() + AT_THE_LIST
        while time.monotonic() < end:
            client.live_report()
            time.sleep(1.0)
        assert not any(m["name"] == "kick" for m in client.drain(quiet=0.3)), valdor.output()
        assert not valdor.has("[ANTI-HACK] Packets Per Second"), valdor.output()

        client.character = "Corvin"
        client.select_character("Corvin")
        client.wait_world_entry(timeout=15.0)
        end = time.monotonic() + IN_THE_WORLD
        while time.monotonic() < end:
            client.live_report()
            time.sleep(min(REPORT_GAP, max(end - time.monotonic(), 0.0)))
        # Still there: a line said now comes back to the speaker.
        echo = client.say("still here")
        assert echo["speaker"] == "Corvin"
    assert not valdor.has("response error"), valdor.output()
    assert not valdor.has("Game working response error causes conclusion"), valdor.output()
