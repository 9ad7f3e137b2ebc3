"""What a player's connection to the world server can count on: the answer to a quit arrives before the
server closes, and a character select after a refused log-in loads nothing. Kestrin on a database of its own
and Valdor on a copy of the sample data, on free loopback ports.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import SAMPLE_PASSWORD, enter_world, needs_postgres, psql, start_world, wait_listening
from tests.client.frames import Closed, NoFrame
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

ACCOUNT, CHARACTER = "test1", "Aldric"


@pytest.fixture
def world(tmp_path, database, programs):
    world = start_world(tmp_path, database, programs)
    wait_listening(world["port"], world["valdor"])  # the line comes just before the port listens
    return world


def test_the_answer_to_a_quit_arrives_before_the_close(world, database):
    # Life and mana far below full: once the newcomer's rest sets in, each second's pass sends the refills
    # first, and the answer of the last countdown second waits behind them.
    psql(database, f"UPDATE vyronline.Character SET Life = 1, Mana = 1 WHERE Name = '{CHARACTER}'")
    client, _ = enter_world(world, ACCOUNT, CHARACTER, 0)
    with client:
        client.backlog.clear()  # the refills of the entry
        client.expect("refill", timeout=30.0)
        answer = client.leave(0, timeout=15.0)  # the answer byte for byte, then the close
        assert answer["frame"] == bytes([0xC3, 0x05, 0xF1, 0x02, 0x00])
    assert world["valdor"].wait_for(f"[UserSelClose] Go Exit [{ACCOUNT}][{CHARACTER}]"), world["valdor"].output()
    assert world["valdor"].wait_for(f"Disconnected : {ACCOUNT}"), world["valdor"].output()


def test_a_character_select_after_a_refused_log_in_loads_nothing(world):
    valdor, kestrin = world["valdor"], world["kestrin"]
    with ValdorClient(world["port"], settings=world["settings"], timeout=10.0) as client:
        client.read_greeting()
        answer = client.login(ACCOUNT, "not-the-password")
        assert answer["frame"] == bytes([0xC1, 0x05, 0xF1, 0x01, 0x00]), answer
        # A name the account does not hold: a load that reached the storage service would be logged there.
        client.select_character("Nobody")
        assert valdor.wait_for("Requested to select character before authentication"), valdor.output()
        with pytest.raises((Closed, NoFrame)):
            client.expect("character_info", timeout=3.0)
    time.sleep(1.0)
    assert not kestrin.has("Char NOT EXIST (Name:Nobody)"), kestrin.output()
    assert not valdor.has("Character select refused"), valdor.output()
    # The account itself logs in as before on a new connection.
    client, _ = enter_world(world, ACCOUNT, CHARACTER, 0, SAMPLE_PASSWORD)
    client.close()
