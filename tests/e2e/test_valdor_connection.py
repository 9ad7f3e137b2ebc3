"""What a player's connection to the world server can count on: the answer to a quit arrives before the
server closes, a character select after a refused log-in loads nothing, and no address takes every slot, nor
does a connection that stays silent, or never logs in, keep its slot. Kestrin on a database of its own and Valdor
on a copy of the sample data, on free loopback ports.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import SAMPLE_PASSWORD, enter_world, needs_postgres, psql, set_ini, start_world, wait_listening, wait_until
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


CROWD = "127.0.0.2"  # an address with several players behind it; the tests' own 127.0.0.1 is the launcher's


def test_one_address_holds_its_share_of_the_slots_and_a_silent_connection_goes(tmp_path, database, programs):
    def before_start(work):
        set_ini(work / "Valdor.ini", {"ValdorInfo": {"MaxConnectionsPerIP": 3, "IdleFirstFrameSeconds": 3}})

    world = start_world(tmp_path, database, programs, before_start=before_start)
    wait_listening(world["port"], world["valdor"])
    valdor = world["valdor"]

    def connect(source):
        client = ValdorClient(world["port"], settings=world["settings"], timeout=10.0, source=source)
        client.read_greeting()
        return client

    clients = []
    try:
        clients = [connect(CROWD) for _ in range(3)]
        greeted = time.monotonic()
        talking = clients[0]
        talking.live_report()
        # The fourth from the address is refused as by a full server, and closed; the launcher's address is not
        # limited.
        with ValdorClient(world["port"], settings=world["settings"], timeout=10.0, source=CROWD) as fourth:
            assert fourth.expect("login_result")["frame"] == bytes([0xC1, 0x05, 0xF1, 0x01, 0x04])
            assert fourth.wait_closed(timeout=10.0)
        assert valdor.wait_for(f"IP: [{CROWD}] Reached Maximum Allowed Connections"), valdor.output()
        launcher = [connect("127.0.0.1") for _ in range(4)]
        clients += launcher

        # A connection that sent a frame before the bound keeps its slot; the silent ones are closed once the
        # bound has passed, long before the half minute of a connection that went quiet after a frame.
        for silent in clients[1:]:
            assert silent.wait_closed(timeout=20.0), valdor.output()
            assert time.monotonic() - greeted >= 2.5
            silent.close()
        assert talking.login("test1", SAMPLE_PASSWORD)["result"] == 1

        # Its closed connections no longer count against the address, once their slots are free.
        def greeted_again():
            try:
                return connect(CROWD)
            except (OSError, Closed):
                return None
        for _ in range(2):
            again = wait_until(greeted_again, interval=0.2)
            assert again, valdor.output()
            clients.append(again)
    finally:
        for c in clients:
            c.close()


def test_a_connection_that_does_not_log_in_within_the_bound_goes_however_much_it_sends(tmp_path, database, programs):
    def before_start(work):
        set_ini(work / "Valdor.ini", {"ValdorInfo": {"IdleLogInSeconds": 3}})

    world = start_world(tmp_path, database, programs, before_start=before_start)
    wait_listening(world["port"], world["valdor"])
    valdor = world["valdor"]

    def connect():
        client = ValdorClient(world["port"], settings=world["settings"], timeout=10.0)
        client.read_greeting()
        return client

    lingering = connect()  # a live report a second, never a log-in
    player = connect()  # logs in at once, as a real client does
    greeted = time.monotonic()
    try:
        assert player.login(ACCOUNT, SAMPLE_PASSWORD)["result"] == 1
        while not lingering.wait_closed(timeout=1.0):
            assert time.monotonic() - greeted < 20.0, "a connection that never logged in was kept\n" + valdor.output()
            player.live_report()
            try:
                lingering.live_report()
            except OSError:
                pass  # closed meanwhile: the next wait says so
        assert time.monotonic() - greeted >= 2.5
        # The one that logged in within the bound is still served past it.
        while time.monotonic() - greeted < 5.0:
            player.live_report()
            time.sleep(1.0)
        assert CHARACTER in [c["name"] for c in player.character_list()["characters"]]
    finally:
        lingering.close()
        player.close()
