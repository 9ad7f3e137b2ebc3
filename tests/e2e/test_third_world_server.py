"""A third world server added to the list: worlds.ini of the test's own holds the sample's two and ValdorThird
(code 2, an ordinary world hosting maps 2 and 3), laid out as run.sh lays it out (scripts/worlds.py: the folders,
every port from a ports.ini, the server tables), Kestrin on the test's database. Aldric, level 12, walks through
the town's gate 5 onto the third server and arrives in gate 6's area of map 2 with his item and his zen, though a
log-in there below the level of map 2's gate would be put in the town. And the log-in road of a character whose
stored map this server does not host: the log-in's own rules place him, and the server that hosts the place he
ends on receives him. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import shutil
import struct
import time

from support import (DATA_DIR, SAMPLE_PASSWORD, hop_to, kestrin_sql, local_ports, needs_postgres, psql,
                     sample_town_terrain, set_ini, wait_listening)
from tests.client.valdor_client import ClientSettings, MapServerMove, ValdorClient

import worlds as world_list  # noqa: E402

pytestmark = needs_postgres

THIRD = "\n[ValdorThird]\nServerCode = 2\nServerName = Valdor-Third\nServerType = 0\nPort = 55921\nMaps = 2, 3\n"
NAMES = {"Valdor": ("Valdor-1", 0), "ValdorSiege": ("Valdor-Siege", 1), "ValdorThird": ("Valdor-Third", 2)}
ACCOUNT, CHARACTER, ZEN = "test1", "Aldric", 15000  # level 12, one item in inventory position 0
# The sample gates: the town's gate 5 leads to gate 6 on map 2, whose entry gate 22 asks for level 50.
GATE_TO_MAP_2, ON_GATE_5 = 5, (140, 163)
GATE_6_AREA = {"map": 2, "x": range(200, 207), "y": range(40, 47)}
STORED_ON_MAP_2 = (2, 203, 43)
TOWN = {"map": 0, "x": range(130, 152), "y": range(116, 138)}  # the town cells of map 0


def start_three_worlds(tmp_path, database, programs):
    """The run folder as run.sh makes it from data/ and a local folder holding the three servers' worlds.ini and a
    ports.ini of free ports; Kestrin and the three world servers started, each registered with the login service.
    {"ports", "kestrin", folder: {"port", "valdor", "kestrin", "settings"}}."""
    run, local = tmp_path / "run", tmp_path / "local"
    local.mkdir()
    with open(os.path.join(DATA_DIR, "worlds.ini")) as sample:
        (local / "worlds.ini").write_text(sample.read() + THIRD)
    ports = local_ports(local, NAMES)
    shutil.copytree(DATA_DIR, run)
    shutil.copytree(local, run, dirs_exist_ok=True)
    world_list.lay_out(str(run), DATA_DIR, str(local))
    set_ini(run / "Kestrin" / "Kestrin.ini", {"SQL": kestrin_sql(database)})

    kestrin = programs("Kestrin", run / "Kestrin")
    assert kestrin.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports['Kestrin']} ]"), kestrin.output()
    worlds = {"ports": ports, "kestrin": kestrin}
    for folder in NAMES:
        worlds[folder] = {"port": ports[folder], "valdor": programs("Valdor", run / folder), "kestrin": kestrin,
                          "settings": ClientSettings.from_files(run / folder / "Valdor.ini",
                                                                run / "Data" / "MapServerInfo.xml")}
    for folder, (name, code) in NAMES.items():
        world = worlds[folder]
        assert world["valdor"].wait_for(f"Valdor create PORT [ {world['port']} ]", timeout=90), \
            world["valdor"].output() + "\n" + kestrin.output()
        wait_listening(world["port"], world["valdor"])
        assert kestrin.wait_for(f"[Pellam] Valdor connected {name} PORT : {world['port']} CODE : {code}"), \
            kestrin.output()
    # The login service learns each server's room from its status line, once a second; until then a move to it
    # finds no room.
    time.sleep(2.5)
    return worlds


def select(world, account, character):
    """A client of the world server that logs in and selects the character (the answer not read yet)."""
    client = ValdorClient(world["port"], settings=world["settings"], timeout=10.0)
    client.read_greeting()
    assert client.login(account, SAMPLE_PASSWORD)["result"] == 1, world["valdor"].output()
    client.character_list()
    client.select_character(character)
    return client


def handed_over(client, asked, host):
    """The move message the selection on the asked server was answered with, which names the host."""
    try:
        entry = client.wait_world_entry(timeout=20.0)
    except MapServerMove as moved:
        move = moved.move
    else:
        raise AssertionError(f"entered here instead: {entry['character']}\n{asked['valdor'].output()}\n"
                             f"{asked['kestrin'].output()}")
    names_server(move, host)
    return move


def names_server(move, world):
    assert move["frame"][:22] == bytes([0xC3, 40, 0xB1, 0x00]) + b"127.0.0.1".ljust(16, b"\0") + \
        struct.pack("<H", world["port"]), move["frame"].hex()


def arrive(world, account, character, move, place):
    """The client handed over by the move joins the world server; (client, its world entry) on the place."""
    client = ValdorClient(world["port"], settings=world["settings"], timeout=15.0)
    client.read_greeting()
    admission = client.join_moved(account, move)
    assert admission["frame"] == bytes([0xC1, 5, 0xB1, 0x01, 1]), admission["frame"].hex() + world["valdor"].output()
    entry = client.wait_world_entry(timeout=20.0)
    info = entry["character"]
    assert info["map"] == place["map"] and info["x"] in place["x"] and info["y"] in place["y"], \
        f"{info}\n{world['valdor'].output()}"
    client.character = character
    return client, entry


def belongings(entry):
    return entry["character"]["money"], [i for m in entry["inventory"] for i in m["items"]]


def test_a_gate_move_below_the_level_of_the_maps_gate_arrives_where_the_gate_leads(tmp_path, database, programs):
    worlds = start_three_worlds(tmp_path, database, programs)
    home, third = worlds["Valdor"], worlds["ValdorThird"]
    player = select(home, ACCOUNT, CHARACTER)
    try:
        start = player.wait_world_entry(timeout=20.0)
        assert start["character"]["map"] == 0 and belongings(start)[0] == ZEN, start
        assert len(belongings(start)[1]) == 1, start
        hop_to(player, sample_town_terrain(), ON_GATE_5)
        player.gate_move(GATE_TO_MAP_2, wait=False)
        move = player.expect("map_server_move", "teleport", timeout=20.0)
        assert move["name"] == "map_server_move", f"{move}\n{home['valdor'].output()}"
        names_server(move, third)
        guest, there = arrive(third, ACCOUNT, CHARACTER, move, GATE_6_AREA)
        with guest:
            assert belongings(there) == belongings(start), (there, start)
            assert guest.say("on the forest road", timeout=10.0)["speaker"] == CHARACTER
    finally:
        player.close()


# (account, character, level, the server he logs in on, the server that receives him, where): both stored on map 2.
LOG_INS = [
    # Below map 2's gate level: the log-in's town rule puts him in the town, which the third does not host.
    ("test1", "Aldric", 12, "ValdorThird", "Valdor", TOWN),
    # At the gate's level he stays on map 2 where he was stored, which the first does not host.
    ("test2", "Corvin", 60, "Valdor", "ValdorThird",
     {"map": 2, "x": [STORED_ON_MAP_2[1]], "y": [STORED_ON_MAP_2[2]]}),
]


def test_a_log_in_on_a_map_this_server_does_not_host_goes_to_the_server_of_the_place_it_ends_on(
        tmp_path, database, programs):
    for _, character, level, *_ in LOG_INS:
        psql(database, f"UPDATE vyronline.Character SET cLevel = {level}, MapNumber = {STORED_ON_MAP_2[0]}, "
                       f"MapPosX = {STORED_ON_MAP_2[1]}, MapPosY = {STORED_ON_MAP_2[2]} WHERE Name = '{character}'")
    worlds = start_three_worlds(tmp_path, database, programs)
    for account, character, _, at, to, place in LOG_INS:
        asked, host = worlds[at], worlds[to]
        with select(asked, account, character) as client:
            move = handed_over(client, asked, host)
            guest, _ = arrive(host, account, character, move, place)
            with guest:
                assert guest.say("found my way", timeout=10.0)["speaker"] == character
        assert asked["valdor"].wait_for(f"[MapServerMng] Request to Move Map Server : ({NAMES[to][1]}) - "
                                        f"[{account}][{character}]"), asked["valdor"].output()
