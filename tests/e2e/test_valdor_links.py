"""A real Valdor against a real Kestrin on a database of its own: the world server logs in to the login,
storage and extended storage services, opens its client port and greets a client; when Kestrin is stopped
and started again its links come back by the retry timer, the client port is not opened a second time and
clients are greeted again. A service that does not answer holds up no player; a client port that cannot be
opened ends Valdor with a failure. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import socket
import time

import pytest

from support import (copy_data, free_ports, kestrin_folder, needs_postgres, set_keys, set_map_server_port,
                     valdor_folder, wait_listening)
from tests.client.valdor_client import ClientSettings, ValdorClient

pytestmark = needs_postgres

# The retry timer runs every ten seconds; a link may need two ticks after a restart.
RECONNECT_TIMEOUT = 35.0


@pytest.fixture
def layout(tmp_path, database):
    """Kestrin, Valdor and the game data folder side by side, on ports of their own."""
    pellam, kestrin, quorin, valdor, tavish = free_ports(5)
    copy_data(tmp_path, "Data")
    kestrin_folder(tmp_path, database, (pellam, kestrin, quorin), settings={"DisplayAllQueries": 0})
    valdor_folder(tmp_path, PellamIP="127.0.0.1", KestrinIP="127.0.0.1", QuorinIP="127.0.0.1", PellamPort=pellam,
                  KestrinPort=kestrin, QuorinPort=quorin, ValdorPort=valdor, TavishPort=tavish)
    return {"root": tmp_path, "pellam": pellam, "kestrin": kestrin, "quorin": quorin, "valdor": valdor}


def start_kestrin(programs, layout):
    k = programs("Kestrin", layout["root"] / "Kestrin")
    for service, port in (("ST_PELLAM", layout["pellam"]), ("ST_KESTRIN", layout["kestrin"]),
                          ("ST_EXKESTRIN", layout["quorin"])):
        assert k.wait_for(f"[IOCP] {service} Start! PORT [ {port} ]"), k.output()
    return k


def greeting(port):
    """The join greeting a new client gets: C1 0C F1 00, result 1, its object index, the client version."""
    with socket.create_connection(("127.0.0.1", port), timeout=15) as s:
        s.settimeout(15)
        data = b""
        while len(data) < 12:
            chunk = s.recv(12 - len(data))
            if not chunk:
                break
            data += chunk
    return data


def test_valdor_logs_in_opens_its_port_and_reconnects_after_kestrin_restarts(layout, programs):
    k = start_kestrin(programs, layout)
    v = programs("Valdor", layout["root"] / "Valdor")

    # Both services accept the world server: its client port opens once.
    assert v.wait_for(f"Valdor create PORT [ {layout['valdor']} ]", timeout=60), v.output()
    wait_listening(layout["valdor"], v)  # the line comes just before the port listens
    assert v.count("Pellam Connected (127.0.0.1)") == 1
    assert v.count(f"Kestrin connect IP [ 127.0.0.1 ] PORT [ {layout['kestrin']} ]") == 1
    assert v.count(f"ExKestrin connect IP [ 127.0.0.1 ] PORT [ {layout['quorin']} ]") == 1
    assert k.wait_for("[Pellam] Valdor connected"), k.output()
    assert k.wait_for("[Kestrin] Valdor(0)(0) connect"), k.output()
    assert k.wait_for("[Quorin] Valdor with ServerCode[0] connected."), k.output()
    hello = greeting(layout["valdor"])
    assert hello[:5] == bytes([0xC1, 0x0C, 0xF1, 0x00, 0x01]), hello.hex()

    # Kestrin goes away: the world server sees every link close and keeps running.
    assert k.stop() == 0, k.output()
    assert v.wait_for("Valdor closed because Authentication server is closed."), v.output()
    assert v.wait_for("Valdor closed because Kestrin is closed.", times=2), v.output()
    assert v.proc.poll() is None

    # Kestrin is back: the retry timer connects and logs in again; the port is not opened again.
    k2 = start_kestrin(programs, layout)
    assert v.wait_for("Pellam Connected (127.0.0.1)", times=2, timeout=RECONNECT_TIMEOUT), v.output()
    assert v.wait_for(f"Kestrin connect IP [ 127.0.0.1 ] PORT [ {layout['kestrin']} ]", times=2), v.output()
    assert v.wait_for(f"ExKestrin connect IP [ 127.0.0.1 ] PORT [ {layout['quorin']} ]", times=2), v.output()
    assert k2.wait_for("[Pellam] Valdor connected"), k2.output()
    assert k2.wait_for("[Kestrin] Valdor(0)(0) connect"), k2.output()
    assert k2.wait_for("[Quorin] Valdor with ServerCode[0] connected."), k2.output()
    assert v.wait_for("[Pellam] the login service accepted this server again"), v.output()
    assert v.count("Valdor create PORT") == 1
    # The login service's return lets players in again.
    hello = greeting(layout["valdor"])
    assert hello[:5] == bytes([0xC1, 0x0C, 0xF1, 0x00, 0x01]), hello.hex()


class BlackHole:
    """A port whose SYNs go unanswered: a listener with a full queue of one connection nobody accepts."""

    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(0)
        self.port = self.listener.getsockname()[1]
        self.filler = socket.create_connection(("127.0.0.1", self.port), timeout=5)

    def close(self):
        self.filler.close()
        self.listener.close()


def test_players_are_served_while_a_service_does_not_answer(layout, programs):
    """The extended storage service's address takes no connection: every connect attempt hangs until its time
    limit, again on each retry, while the login and storage services let the client port open and players in."""
    hole = BlackHole()
    try:
        set_keys(layout["root"] / "Valdor" / "Valdor.ini", {"QuorinPort": hole.port})
        set_map_server_port(layout["root"], 0, layout["valdor"])
        start_kestrin(programs, layout)
        v = programs("Valdor", layout["root"] / "Valdor")
        assert v.wait_for(f"Valdor create PORT [ {layout['valdor']} ]", timeout=60), v.output()
        wait_listening(layout["valdor"], v)
        settings = ClientSettings.from_files(layout["root"] / "Valdor" / "Valdor.ini",
                                             layout["root"] / "Data" / "MapServerInfo.xml")
        with ValdorClient(layout["valdor"], settings=settings, timeout=10.0) as client:
            client.read_greeting()
            assert client.login("test1", "test1234")["frame"] == bytes([0xC1, 0x05, 0xF1, 0x01, 0x01])
            client.character_list()
            client.character = "Aldric"
            client.select_character("Aldric")
            client.wait_world_entry(timeout=15.0)
            # Through two attempts of the hanging link, every line comes back at once.
            fail_line = f"ExKestrin connect fail IP [ 127.0.0.1 ] PORT [ {hole.port} ]"
            n = 0
            deadline = time.monotonic() + 40
            while v.count(fail_line) < 2 and time.monotonic() < deadline:
                n += 1
                sent = time.monotonic()
                echo = client.say(f"line {n}", timeout=3.0)
                assert echo["text"] == f"line {n}" and time.monotonic() - sent < 3.0
                time.sleep(1.0)
            assert v.count(fail_line) >= 2, v.output()
            assert n >= 10, "the attempts ended too soon to show anything"
        assert not v.has(f"ExKestrin connect IP [ 127.0.0.1 ] PORT [ {hole.port} ]")
    finally:
        hole.close()


def test_a_taken_client_port_ends_valdor_with_a_failure(layout, programs):
    """Another program listens on Valdor's client port: once both services accept Valdor, it cannot open the
    port, says so and stops with a non-zero exit status."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as taken:
        taken.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        taken.bind(("0.0.0.0", layout["valdor"]))
        taken.listen(1)
        start_kestrin(programs, layout)
        v = programs("Valdor", layout["root"] / "Valdor")
        code = v.wait(timeout=90)
        assert code not in (0, None), v.output()
        assert v.has("Bind error - server cannot be launched twice"), v.output()
        # The port and its holder come first.
        text = v.text()
        held = f"Port {layout['valdor']} of Valdor is held by another program that listens on it ("
        assert held in text and text.index(held) < text.index("Bind error - server cannot be launched twice"), \
            v.output()
        assert v.has(f"Valdor cannot listen on PORT [ {layout['valdor']} ]: the program stops"), v.output()
        assert not v.has("Server version:"), "the start-up went on as if the port were open"
