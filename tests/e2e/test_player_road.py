"""The road of a player through the three programs: Kestrin on a database of its own, Tavish and Valdor on a
copy of the sample data, each on free loopback ports. The test client asks the gateway for the list and
Valdor's address, logs in with a seed account (a wrong password first), creates a character, selects it, sees
it on its map, leaves, and after a second log-in finds the character as it was saved.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import TRIO_SERVER_CODE as SERVER_CODE
from support import needs_postgres, psql, start_trio
from tests.client import messages as msg
from tests.client.tavish_client import Closed, TavishClient
from tests.client.valdor_client import ClientSettings, ValdorClient

pytestmark = needs_postgres

SEED_ACCOUNT = "test1"
SEED_PASSWORD = "test1234"
CHARACTER = "Roadster"


@pytest.fixture
def trio_of(tmp_path, database, programs):
    """Starts the programs (every one is stopped at the end, whatever happens)."""
    return lambda split_storage=False, common=None: start_trio(tmp_path, database, programs, split_storage, common)


def enter(trio, account, password):
    client = ValdorClient(trio["ports"]["valdor"], settings=trio["settings"], timeout=10.0)
    client.read_greeting()
    answer = client.login(account, password)
    return client, answer


def enter_with_new_character(trio, account, name, class_code):
    """Logs in with the seed password and creates the character; the caller closes the client."""
    client, answer = enter(trio, account, SEED_PASSWORD)
    assert answer["result"] == 1, answer
    client.character_list()
    created = client.create_character(name, class_code)
    assert created["result"] == 1, f"{created}\n{trio['valdor'].output()}"
    return client


def test_the_road_into_the_world_and_back(trio_of):
    trio = trio_of()
    ports, valdor = trio["ports"], trio["valdor"]

    # The gateway lists the world server once its status datagrams say that it takes players, and gives its
    # address. Until then the list is empty, which closes the connection: the client asks again.
    deadline = time.time() + 30
    listed = []
    while not listed:
        with TavishClient(ports["tavish"]) as gateway:
            assert gateway.read_greeting()
            try:
                listed = [s for s in gateway.server_list() if s.code == SERVER_CODE]
            except Closed:
                assert time.time() < deadline, trio["tavish"].output()
                time.sleep(0.5)
                continue
            assert listed, trio["tavish"].output()
            assert listed[0].load != 0x80, listed
            assert gateway.server_address(SERVER_CODE) == ("127.0.0.1", ports["valdor"])

    # A wrong password is refused and the connection may try again.
    client, answer = enter(trio, SEED_ACCOUNT, "wrong-one")
    with client:
        assert answer["result"] == 0, answer

    client, answer = enter(trio, SEED_ACCOUNT, SEED_PASSWORD)
    with client:
        assert answer["result"] == 1, answer
        listing = client.character_list()
        assert CHARACTER not in [c["name"] for c in listing["characters"]]
        created = client.create_character(CHARACTER, 0x00)
        assert created["result"] == 1, f"{created}\n{valdor.output()}\n{trio['kestrin'].output()}"
        assert created["character"] == CHARACTER and created["level"] == 1

        listing = client.character_list()
        assert CHARACTER in [c["name"] for c in listing["characters"]]
        client.select_character(CHARACTER)
        entry = client.wait_world_entry(timeout=15.0)
        info = entry["character"]
        assert valdor.wait_for("Character select"), valdor.output()
        assert info["map"] == 0 and 0 < info["x"] < 256 and 0 < info["y"] < 256
        assert info["max_life"] > 0 and info["strength"] > 0
        assert "inventory" in entry, [msg.describe(m) for m in entry["before"] + entry["after"]]
        client.leave(0, timeout=15.0)  # the answer C3 05 F1 02 00, then the close

    # The character was saved where the server put it.
    assert valdor.wait_for("Character closed"), valdor.output()
    deadline = time.time() + 30
    row = ""
    while time.time() < deadline:
        row = psql(trio["db"], f"SELECT MapNumber, MapPosX, MapPosY, Strength FROM vyronline.Character "
                               f"WHERE Name = '{CHARACTER}'")
        if row == f"{info['map']}|{info['x']}|{info['y']}|{info['strength']}":
            break
        time.sleep(0.2)
    assert row == f"{info['map']}|{info['x']}|{info['y']}|{info['strength']}", row

    # A second log-in finds it with what was saved.
    client, answer = None, None
    deadline = time.time() + 30
    while time.time() < deadline:
        client, answer = enter(trio, SEED_ACCOUNT, SEED_PASSWORD)
        if answer["result"] == 1:
            break
        client.close()  # the login service may not have seen the first log-out yet
        time.sleep(1)
    with client:
        assert answer["result"] == 1, answer
        listing = client.character_list()
        again = [c for c in listing["characters"] if c["name"] == CHARACTER]
        assert again and again[0]["level"] == 1
        client.select_character(CHARACTER)
        second = client.wait_world_entry(timeout=15.0)["character"]
        for key in ("map", "strength", "dexterity", "vitality", "energy", "max_life", "max_mana", "money"):
            assert second[key] == info[key], key


def test_a_character_stays_out_of_the_world_while_the_storage_service_is_away(trio_of):
    trio = trio_of(split_storage=True)
    with enter_with_new_character(trio, "test2", "Waiter", 0x10) as client:
        trio["storage"].stop()  # the login service stays, so the user stays connected
        assert trio["valdor"].wait_for("Kestrin is closed"), trio["valdor"].output()
        client.select_character("Waiter")
        # Refused by a close, not left waiting, and never in the world.
        assert client.wait_closed(timeout=10.0)
        assert trio["valdor"].wait_for("[test2][Waiter] Character select refused: no storage service"), \
            trio["valdor"].output()
        assert not any(m["name"] == "character_info" for m in client.backlog)
        assert not trio["valdor"].has("(test2)(Waiter) Character select")


def test_a_character_is_deleted_only_with_the_accounts_code(trio_of):
    trio = trio_of()
    with enter_with_new_character(trio, "test3", "Goner", 0x20) as client:
        assert "Goner" in [c["name"] for c in client.character_list()["characters"]]

        # A wrong code is answered 2 by the world server itself; the character stays.
        assert client.delete_character("Goner", "not-the-code")["result"] == 2
        assert "Goner" in [c["name"] for c in client.character_list()["characters"]]

        # The account's code sends the deletion on; the storage service's answer follows.
        deleted = client.delete_character("Goner", SEED_PASSWORD)
        assert deleted["result"] == 1, f"{deleted}\n{trio['valdor'].output()}\n{trio['kestrin'].output()}"
        assert trio["valdor"].wait_for("Character Deleted : test3,Goner"), trio["valdor"].output()
        assert "Goner" not in [c["name"] for c in client.character_list()["characters"]]


def test_the_entry_shows_the_event_windows_and_the_lucky_item_switch_that_are_on(trio_of):
    trio = trio_of(common={"EventWindowCode6": 1, "EventWindowCode7": 1, "AllowEnchantLuckyItemByJewels": 1})
    with enter_with_new_character(trio, "test3", "Switcher", 0x00) as client:
        client.select_character("Switcher")
        entry = client.wait_world_entry(timeout=15.0)
        frames = [m["frame"] for m in entry["before"] + entry["after"]]
        windows = [f for f in frames if f[:4] == bytes([0xC1, 0x08, 0x4D, 0x18])]
        assert bytes([0xC1, 0x08, 0x4D, 0x18, 6, 0, 0, 0]) in windows, [f.hex(" ") for f in windows]
        assert bytes([0xC1, 0x08, 0x4D, 0x18, 7, 0, 0, 0]) in windows, [f.hex(" ") for f in windows]
        assert bytes([0xC1, 0x04, 0xFA, 0xA4]) in frames, [msg.describe(m) for m in entry["before"] + entry["after"]]
