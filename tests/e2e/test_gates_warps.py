"""Gates and warps of the sample world, end to end: Kestrin on a database of its own and Valdor on a copy of the
sample data, on free loopback ports. A character walks out of the town onto the east gate and arrives in the
Meadow; the warp window takes it to the Forest for the listed zen and refuses the Ridge to its level with the
level text; a map that another world server hosts answers the gate with that server's address, and with two
world servers of one group the character walks through that gate onto the other server's Meadow.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

from support import WAIT_TIMEOUT, enter_world, needs_postgres, open_neighbour, psql, start_server_group
from tests.client import messages as msg
from tests.client import pellam_peer as pn
from tests.client.frames import read_ini_value
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

ACCOUNT, CHARACTER = "test1", "Aldric"  # level 12, 15000 zen, in the town (map 0)
OTHER_SERVER_PORT = 55919               # server 1 of the sample map-server table

# The sample gates (data/Data/Warps/GateSettings.xml): the town's east gate 1 leads to gate 2 in the Meadow.
EAST_GATE, EAST_GATE_CELL = 1, (177, 125)
MEADOW = {"map": 1, "dir": 1, "x": range(104, 112), "y": range(232, 240)}
# The sample warps (MoveReq.xml): 2 the Forest for 2000 zen through gate 6, 3 the Ridge from level 20.
FOREST_WARP, FOREST_GATE, FOREST_COST = 2, 6, 2000
FOREST = {"map": 2, "dir": 5, "x": range(200, 206), "y": range(40, 46)}
RIDGE_WARP = 3
LEVEL_TEXT = "You need level 20 to go there."  # language text 30 of the sample data
BLOCKED = 0x04 | 0x08
HOP = 10  # a position set lands within 14 cells of the cell the character holds


def start_gate_world(tmp_path, database, programs, mapping="", servers=1):
    """The shared world start of `servers` world servers (the first one's world when there is one, else the list
    by server code), with the map-server rows of `mapping` and the login service's port kept for the test."""
    seen = {}

    def before_start(work):
        info = work.parent / "Data" / "MapServerInfo.xml"
        info.write_text(info.read_text().replace("<ServerMapping>", "<ServerMapping>" + mapping))
        seen["pellam"] = int(read_ini_value(work / "Valdor.ini", "ValdorInfo", "PellamPort"))

    worlds = [{**world, **seen} for world in start_server_group(tmp_path, database, programs, servers, before_start)]
    return worlds[0] if servers == 1 else worlds


def enter(world):
    return enter_world(world, ACCOUNT, CHARACTER, 0)[0]


def open_cell(terrain, x, y):
    return 0 <= x < 256 and 0 <= y < 256 and not terrain[3 + y * 256 + x] & BLOCKED


def step_to(client, terrain, x, y):
    """Sets the character's position on (x, y), an open cell; the server answers C1 07 10 with that cell."""
    assert open_cell(terrain, x, y), (x, y)
    time.sleep(0.35)  # the server takes one position set in 300 ms
    client.set_position(x, y)
    answer = client.expect("position", where=lambda m: m["index"] == client.index, timeout=10.0)
    assert (answer["x"], answer["y"]) == (x, y), answer


def walk_onto_east_gate(client, terrain):
    """From the town square along row 125 through the east gap of the town wall, then the last two cells on foot
    onto the gate cell."""
    gate_x, row = EAST_GATE_CELL
    x, y = client.x, client.y
    while y != row:
        y += max(-HOP, min(HOP, row - y))
        step_to(client, terrain, x, y)
    while x != gate_x - 2:
        x += max(-HOP, min(HOP, gate_x - 2 - x))
        step_to(client, terrain, x, y)
    answer = client.walk([3, 3])
    assert (answer["x"], answer["y"]) == EAST_GATE_CELL, answer
    client.x, client.y = EAST_GATE_CELL


def expect_arrival(client, gate, place):
    """The teleport answer of a move, byte for byte, with the cell drawn inside the arrival gate's area."""
    answer = client.expect("teleport", timeout=10.0)
    assert answer["x"] in place["x"] and answer["y"] in place["y"], answer
    assert answer["frame"] == msg.teleport_answer(gate, place["map"], answer["x"], answer["y"], place["dir"]), \
        answer["frame"].hex()
    assert answer["enciphered"]
    return answer


def warp_when_ready(client, warp):
    """The warp window answers 2 while the last move is not finished; the request is repeated until it is 0."""
    deadline = time.time() + WAIT_TIMEOUT
    while True:
        answer = client.warp(warp)
        if answer["result"] != 2 or time.time() > deadline:
            return answer
        time.sleep(0.5)


def test_a_gate_leads_to_its_target_map_and_warps_cost_their_zen_and_level(tmp_path, database, programs):
    world = start_gate_world(tmp_path, database, programs)
    valdor = world["valdor"]
    with enter(world) as client:
        walk_onto_east_gate(client, world["terrain"])
        client.gate_move(EAST_GATE, wait=False)
        arrival = expect_arrival(client, EAST_GATE, MEADOW)
        client.map_loaded()
        assert valdor.wait_for(f"[gObjStateSetCreate] Regenok [{ACCOUNT}][{CHARACTER}], 2"), valdor.output()
        assert valdor.wait_for(f"[MoveMap][{ACCOUNT}][{CHARACTER}] : (Before:Map:0 X:{EAST_GATE_CELL[0] - 2} "
                          f"Y:{EAST_GATE_CELL[1]}) -> (New Map:1 X:{arrival['x']} Y:{arrival['y']})"), valdor.output()

        # The warp window: the listed zen goes, the character arrives at the Forest and is told his zen.
        assert warp_when_ready(client, FOREST_WARP)["result"] == 0
        expect_arrival(client, FOREST_GATE, FOREST)
        money = client.expect("money", timeout=10.0)
        assert money["frame"] == bytes([0xC3, 18, 0x22, 0xFE, 0, 0]) + struct.pack(">I", 15000 - FOREST_COST) \
            + bytes(8), money["frame"].hex()
        client.map_loaded()
        assert valdor.wait_for(f"[gObjStateSetCreate] Regenok [{ACCOUNT}][{CHARACTER}], 2", times=2), valdor.output()

        # A warp above the character's level is refused with the level text, and costs nothing.
        assert warp_when_ready(client, RIDGE_WARP)["result"] == 0
        notice = client.expect("notice", where=lambda m: m["text"] == LEVEL_TEXT, timeout=10.0)
        assert notice["frame"] == msg.notice_frame(LEVEL_TEXT), notice["frame"].hex()
        assert not any(m["name"] in ("teleport", "money") for m in client.drain(quiet=1.0))
        client.logout(0)
        assert client.wait_closed(timeout=10.0)

    # The character was saved where the warp took him, with the zen it left.
    assert valdor.wait_for("Character closed"), valdor.output()
    deadline = time.time() + WAIT_TIMEOUT
    row = ""
    while time.time() < deadline:
        row = psql(database, f"SELECT MapNumber, Money FROM vyronline.Character WHERE Name = '{CHARACTER}'")
        if row == f"2|{15000 - FOREST_COST}":
            break
        time.sleep(0.2)
    assert row == f"2|{15000 - FOREST_COST}", row


def test_a_map_hosted_by_another_server_answers_the_gate_with_its_address(tmp_path, database, programs):
    # The Meadow (map 1) is hosted by world server 1, which the login service knows as registered with room.
    world = start_gate_world(tmp_path, database, programs,
                             mapping='<Server Code="0" MoveAble="0" MapNumber="1" DestServerCode="1" />')
    valdor = world["valdor"]
    other = pn.PellamPeer(world["pellam"])
    try:
        assert other.ask(pn.server_login(OTHER_SERVER_PORT, "Valdor-1", 1)) == pn.server_login_result(1)
        other.send(pn.user_counts(1, 100, 0))
        assert world["kestrin"].wait_for(f"[Pellam] Valdor connected Valdor-1 PORT : {OTHER_SERVER_PORT} CODE : 1"), \
            world["kestrin"].output()
        with enter(world) as client:
            walk_onto_east_gate(client, world["terrain"])
            client.gate_move(EAST_GATE, wait=False)
            move = client.expect("map_server_move", "teleport", timeout=15.0)
            assert move["name"] == "map_server_move", move
            assert move["frame"][:22] == bytes([0xC3, 40, 0xB1, 0x00]) + b"127.0.0.1".ljust(16, b"\0") \
                + struct.pack("<H", OTHER_SERVER_PORT), move["frame"].hex()
            assert valdor.wait_for(f"[MapServerMng] Request to Move Map Server : (1) - [{ACCOUNT}][{CHARACTER}] (1)"), \
                valdor.output()
            assert not any(m["name"] == "teleport" for m in client.backlog)
    finally:
        other.close()


def start_two_gate_worlds(tmp_path, database, programs):
    """Two world servers of one group, both registered with the login service: server 0 hosts the town and sends
    the Meadow (map 1) to server 1; server 1 hosts the Meadow and sends the town to server 0."""
    a, b = start_gate_world(tmp_path, database, programs, servers=2,
                            mapping='<Server Code="0" MoveAble="0" MapNumber="1" DestServerCode="1" />'
                                    '<Server Code="1" MoveAble="0" MapNumber="0" DestServerCode="0" />')
    assert a["kestrin"].wait_for(f"[Pellam] Valdor connected Valdor-2 PORT : {b['port']} CODE : 1"), \
        a["kestrin"].output()
    return a, b


def move_through_east_gate(client, terrain):
    """Walks onto the town's east gate and passes it: the move message (B1 00) of the server move."""
    walk_onto_east_gate(client, terrain)
    client.gate_move(EAST_GATE, wait=False)
    move = client.expect("map_server_move", "teleport", timeout=15.0)
    assert move["name"] == "map_server_move", move
    return move


def test_a_player_walks_through_a_gate_onto_the_other_world_server_of_the_group(tmp_path, database, programs):
    a, b = start_two_gate_worlds(tmp_path, database, programs)
    kestrin = a["kestrin"]
    client = enter(a)
    try:
        move = move_through_east_gate(client, a["terrain"])
        assert move["frame"][:24] == bytes([0xC3, 40, 0xB1, 0x00]) + b"127.0.0.1".ljust(16, b"\0") \
            + struct.pack("<Hh", b["port"], 0), move["frame"].hex()
        assert a["valdor"].wait_for(f"[MapServerMng] [{ACCOUNT}][{CHARACTER}] JG [0x7A] - Move Map Request OK : "
                                    "MAPSVR_D:1"), a["valdor"].output()

        # The client goes to the address it was handed and authenticates with the move's tick and codes; the
        # destination confirms them with the login service, admits the account and loads the character.
        with ValdorClient(b["port"], settings=b["settings"], timeout=15.0) as arriving:
            arriving.read_greeting()
            admission = arriving.join_moved(ACCOUNT, move)
            assert admission["frame"] == bytes([0xC1, 5, 0xB1, 0x01, 1]), \
                admission["frame"].hex() + "\n" + b["valdor"].output() + "\n" + kestrin.output()
            info = arriving.wait_world_entry(timeout=15.0)["character"]
            assert info["map"] == MEADOW["map"] and info["x"] in MEADOW["x"] and info["y"] in MEADOW["y"], info
            assert info["money"] == 15000, info  # the character the old server saved, not a fresh one
            assert info["frame"][:4] == bytes([0xC3, 96, 0xF3, 0x03]) and info["enciphered"], info["frame"].hex()
            assert b["valdor"].wait_for(f"[MapServerMng] [{ACCOUNT}][{CHARACTER}] JG [0x7B] - Join Result OK : RST:0"), \
                b["valdor"].output()
            assert kestrin.wait_for(f"[Pellam] GJReqMapSvrAuth() -> User({ACCOUNT}) Character({CHARACTER}) fResult(0)"), \
                kestrin.output()

            # The old server frees the slot half a minute after the move without logging the account out, and the
            # character goes on playing on the new one.
            a["valdor"].expect(f"[MapServerMng] User Quit without Pellam logout-send [{ACCOUNT}][{CHARACTER}]",
                               timeout=60.0)
            assert not a["valdor"].has(f"Logout Request : {ACCOUNT}"), a["valdor"].output()
            meadow = (b["work"].parent / "Data" / "Maps" / "MapTerrains" / "Meadow.att").read_bytes()
            step_to(arriving, meadow, *open_neighbour(meadow, (info["x"], info["y"]), (0, 0)))
            # The account was unlocked on the old server and stays unlocked here: a locked one could not chat.
            arriving.character = CHARACTER
            echo = arriving.say("made it across", timeout=10.0)
            assert echo["speaker"] == CHARACTER, echo
    finally:
        client.close()
