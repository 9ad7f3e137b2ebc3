"""Several world servers: ./run.sh starts the sample's two (the ordinary world and the siege world) from their one
list, on free ports of a local folder of the test's own; the gateway lists both the moment run.sh says "running";
Aldric walks from the town through the north gate into the siege world's castle and back, with his item and his
zen on both, and the siege world answers the castle siege's registration window. A character whose map's server is
not running enters the world on the server it asked, in its town, with a notice.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import signal
import struct

from support import (DATA_DIR, ROOT, hop_to, listening, local_ports, needs_postgres, notice, psql, start_server_group,
                     terrain_cell)
from test_castle_siege import moment, state_answer
from tests.client import messages as msg
from tests.client.tavish_client import TavishClient
from tests.client.valdor_client import ClientSettings, MapServerMove, ValdorClient

pytestmark = needs_postgres

RUNNING = "run.sh: Kestrin, Tavish, Valdor and ValdorSiege are running under"
# run.sh checks the build first; a loaded machine takes its time to start five programs
START_TIMEOUT = 300
ACCOUNT, CHARACTER, ZEN = "test1", "Aldric", 15000  # the sample's: one item in inventory position 0
# The sample gates: the town's north gate 13 leads into the castle (map 30, the siege world's) at gate 14, the
# castle's gate 15 back into the town at gate 16.
TOWN_TO_CASTLE, CASTLE_ARRIVAL = 13, {"map": 30, "x": range(150, 155), "y": range(150, 155)}
CASTLE_TO_TOWN, TOWN_ARRIVAL = 15, {"map": 0, "x": range(138, 142), "y": range(97, 101)}
NORTH_GATE_CELL, CASTLE_GATE_CELL = (139, 91), (161, 151)
MOVE_REFUSED = "The move to the other server failed."  # language text 560 of the sample data


def terrain(name):
    with open(os.path.join(DATA_DIR, "Data", "Maps", "MapTerrains", name), "rb") as f:
        return f.read()


def start_run(tmp_path, database, programs, monkeypatch):
    """./run.sh with its run folder and its local folder (ports.ini naming a free port for each) below tmp_path,
    Kestrin on the test's database; (the run, {name: port})."""
    local = tmp_path / "local"
    ports = local_ports(local, ["Valdor", "ValdorSiege"])
    for key, value in (("VALDOR_RUN", tmp_path / "run"), ("VALDOR_LOCAL", local), ("KESTRIN_DB_NAME", database)):
        monkeypatch.setenv(key, str(value))
    return programs("run", tmp_path, command=[os.path.join(ROOT, "run.sh")], new_session=True), ports


def enter(port, settings, run):
    client = ValdorClient(port, settings=settings, timeout=10.0)
    client.read_greeting()
    assert client.login(ACCOUNT, "test1234")["result"] == 1, run.output()
    client.character_list()
    client.select_character(CHARACTER)
    return client


def arrive(port, settings, move, place, run):
    """The client handed over by the move message joins the server on the port; (client, its world entry)."""
    assert move["frame"][:22] == bytes([0xC3, 40, 0xB1, 0x00]) + b"127.0.0.1".ljust(16, b"\0") + \
        struct.pack("<H", port), move["frame"].hex()
    client = ValdorClient(port, settings=settings, timeout=15.0)
    client.read_greeting()
    admission = client.join_moved(ACCOUNT, move)
    assert admission["frame"] == bytes([0xC1, 5, 0xB1, 0x01, 1]), admission["frame"].hex() + "\n" + run.output()
    entry = client.wait_world_entry(timeout=20.0)
    info = entry["character"]
    assert info["map"] == place["map"] and info["x"] in place["x"] and info["y"] in place["y"], info
    client.character = CHARACTER
    return client, entry


def belongings(entry):
    """The zen of the character information and the items of the inventory list."""
    return entry["character"]["money"], [i for m in entry["inventory"] for i in m["items"]]


def walk_through(client, ground, cell, gate, run):
    """Onto the gate's cell and through it: the move message that hands the character to the other server."""
    hop_to(client, ground, cell)
    client.gate_move(gate, wait=False)
    move = client.expect("map_server_move", "teleport", timeout=20.0)
    assert move["name"] == "map_server_move", str(move) + "\n" + run.output()
    return move


def test_the_sample_runs_two_world_servers_and_a_character_walks_into_the_siege_world_and_back(
        tmp_path, database, programs, monkeypatch):
    run, ports = start_run(tmp_path, database, programs, monkeypatch)
    run.expect(RUNNING, timeout=START_TIMEOUT)
    root = tmp_path / "run"
    try:
        # The gateway lists both the moment run.sh says so, empty, in the order of the list.
        with TavishClient(ports["TavishClient"]) as gateway:
            assert gateway.read_greeting()
            gateway.send(bytes([0xC1, 0x04, 0xF4, 0x06]))
            assert gateway.recv_frame() == bytes([0xC2, 0, 15, 0xF4, 0x06, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0]), run.output()
            assert gateway.server_address(1) == ("127.0.0.1", ports["ValdorSiege"])

        ordinary = ClientSettings.from_files(root / "Valdor" / "Valdor.ini", root / "Data" / "MapServerInfo.xml")
        siege = ClientSettings.from_files(root / "ValdorSiege" / "Valdor.ini", root / "Data" / "MapServerInfo.xml")
        town, castle = terrain("Town.att"), terrain("Castle.att")

        player = enter(ports["Valdor"], ordinary, run)
        start = player.wait_world_entry(timeout=20.0)
        assert belongings(start)[0] == ZEN and len(belongings(start)[1]) == 1, start
        move = walk_through(player, town, NORTH_GATE_CELL, TOWN_TO_CASTLE, run)
        guest, there = arrive(ports["ValdorSiege"], siege, move, CASTLE_ARRIVAL, run)
        player.close()
        assert belongings(there) == belongings(start), (there, start)

        # The siege world answers the registration window: the castle's new cycle began today, its
        # registration runs until the cycle's third day.
        guest.send(msg.castle_state_request())
        state_answer(guest, 0, 1, moment(2), "", "")

        back = walk_through(guest, castle, CASTLE_GATE_CELL, CASTLE_TO_TOWN, run)
        home, again = arrive(ports["Valdor"], ordinary, back, TOWN_ARRIVAL, run)
        guest.close()
        assert belongings(again) == belongings(start), (again, start)
        echo = home.say("home again", timeout=10.0)
        assert echo["speaker"] == CHARACTER, echo
        home.close()
    finally:
        os.killpg(run.proc.pid, signal.SIGTERM)
        code = run.wait(timeout=240)
    lines = run.text().splitlines()
    assert code == 0 and lines[-1] == "run.sh: stopped", run.output()
    for stopped in ("ValdorSiege", "Valdor", "Tavish", "Kestrin"):
        assert f"run.sh: {stopped} stopped (exit code 0)" in lines, run.output()
    assert not any(listening(ports[name]) for name in ("Valdor", "ValdorSiege", "TavishClient", "Kestrin"))
    row = psql(database, f"SELECT MapNumber, Money FROM vyronline.Character WHERE Name = '{CHARACTER}'")
    assert row == f"0|{ZEN}", row


def test_a_character_whose_maps_server_is_down_enters_in_the_town_of_the_server_it_asked(tmp_path, database,
                                                                                        programs):
    # The Meadow (map 1) belongs to world server 1 of the table, which does not run.
    def before_start(work):
        info = work.parent / "Data" / "MapServerInfo.xml"
        info.write_text(info.read_text().replace(
            "<ServerMapping>", '<ServerMapping><Server Code="0" MoveAble="0" MapNumber="1" DestServerCode="1" />'))
    psql(database, f"UPDATE vyronline.Character SET MapNumber = 1, MapPosX = 110, MapPosY = 230 "
                   f"WHERE Name = '{CHARACTER}'")
    world = start_server_group(tmp_path, database, programs, before_start=before_start)[0]
    valdor = world["valdor"]
    with ValdorClient(world["port"], settings=world["settings"], timeout=10.0) as client:
        client.read_greeting()
        assert client.login(ACCOUNT, "test1234")["result"] == 1
        client.character_list()
        client.select_character(CHARACTER)
        try:
            entry = client.wait_world_entry(timeout=20.0)
        except MapServerMove as moved:
            raise AssertionError(f"handed to {moved.move}\n{valdor.output()}")
        info = entry["character"]
        # In the town square, where a death in the town's fields respawns (gate 17).
        assert info["map"] == 0 and 130 <= info["x"] <= 151 and 116 <= info["y"] <= 137, info
        assert info["money"] == ZEN, info
        notice(client, MOVE_REFUSED, timeout=10.0)
        assert valdor.wait_for(f"[MapServerMng] [{ACCOUNT}][{CHARACTER}] the server of map 1 refused the move: "
                               f"enters map 0 ({info['x']}/{info['y']}) here"), valdor.output()
        # The character plays: it walks, and the server answers its moves.
        client.character = CHARACTER
        cell = next((x, info["y"]) for x in range(info["x"] + 1, info["x"] + 5)
                    if not terrain_cell(terrain("Town.att"), x, info["y"]) & 0x0C)
        hop_to(client, terrain("Town.att"), cell)
