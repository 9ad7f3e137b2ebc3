"""Who the real Kestrin serves: on each of its three services only a connection that registered as a world server
with the shared link key, and nothing of any other; relays that carry only what the world servers read; and
registrations that end with their connections, however fast these come and go.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import socket
import threading
import time

import pytest

from support import WAIT_TIMEOUT, free_ports, needs_postgres, psql, storage_kestrin_folder, wait_until
from tests.client import kestrin_peer as ks
from tests.client import pellam_peer as pn
from tests.client import quorin_peer as qs

pytestmark = needs_postgres

REFUSED = b"\xc1\x08\x00\x00\x00\x00\x00\x00"
WRONG_KEY = "not-the-link-key"


@pytest.fixture
def kestrin(tmp_path, database, programs):
    """Kestrin with its three services on the test's database; (program, (login, storage, extended) ports)."""
    ports = free_ports(3)
    k = programs("Kestrin", storage_kestrin_folder(tmp_path, database, ports, login=True))
    for service, port in zip(("ST_PELLAM", "ST_KESTRIN", "ST_EXKESTRIN"), ports):
        assert k.wait_for(f"[IOCP] {service} Start! PORT [ {port} ]"), k.output()
    yield k, ports
    code = k.stop()
    assert code == 0, k.output()


def logged_before_any_frame(k, peer, line, what):
    """Waits for Kestrin's line; a frame that reaches the peer first fails the test (what: of that frame)."""
    def logged():
        if k.has(line):
            return True
        try:
            frame = peer.recv_frame(0.05)
        except TimeoutError:
            return False
        pytest.fail(f"{what}: {frame[:8].hex()}")
    assert wait_until(logged), k.output()


def world_server(ports, code):
    """A world server registered on the storage service and logged in on the extended one: (storage, extended)."""
    storage = ks.KestrinPeer("127.0.0.1", ports[1])
    assert storage.register(55901 + code, f"Valdor-{code}", code)[:4] == b"\xc1\x08\x00\x01"
    extended = ks.KestrinPeer("127.0.0.1", ports[2])
    extended.send(ks.server_login(55901 + code, f"Valdor-{code}", code))
    assert extended.expect(0x00) == b"\xc1\x08\x00\x01\x00\x00\x00\x00"
    return storage, extended


def test_the_storage_and_extended_services_serve_nothing_before_a_registration_with_the_key(kestrin, database):
    k, ports = kestrin
    stored = ("SELECT (SELECT bloc_code FROM vyronline.MEMB_INFO WHERE memb___id = 'test2') || ' ' || "
              "(SELECT count(*) FROM vyronline.warehouse WHERE AccountID = 'test2')")
    assert psql(database, stored) == "0 0"
    bare = ks.KestrinPeer("127.0.0.1", ports[1])
    try:
        # Another account's list and character, a warehouse read (which would make its row), a block code.
        requests = [(0x01, ks.char_list("test1", 21)), (0x06, ks.char_load("test1", "Aldric", 22)),
                    (0x08, ks.warehouse_list("test2", 23)),
                    (0xFA, ks.c1(0xFA, 16, [(3, b"\x01\x01"), (5, ks.text("test2", 10))]))]
        for head, frame in requests:
            bare.send(frame)
            logged_before_any_frame(k, bare, f"[Kestrin] Head 0x{head:02X} from slot 0 (127.0.0.1) dropped: the "
                                             "connection has not registered",
                                    f"head 0x{head:02X} was answered without a registration")
        # A registration with another key or none is refused, with the address, and serves nothing either.
        for login in (ks.server_login(55907, "Intruder", 7, key=WRONG_KEY), ks.server_login(55907, "Intruder", 7,
                                                                                           key=None)):
            bare.send(login)
            assert bare.expect(0x00) == REFUSED
        assert k.wait_for("[Kestrin] Valdor(7) registration refused: the link key is missing or wrong (from "
                          "127.0.0.1, slot 0)", times=2), k.output()
        bare.send(ks.char_list("test1", 24))
        assert k.wait_for("[Kestrin] Head 0x01 from slot 0 (127.0.0.1) dropped", times=2), k.output()
        # With the key: its first answer is the registration's, then the list.
        assert bare.register(55901, "Valdor-0", 0) == b"\xc1\x08\x00\x01" + (1).to_bytes(4, "little")
        bare.send(ks.char_list("test1", 25))
        listed = ks.parse_char_list(bare.expect(0x01))
        assert listed["index"] == 25 and "Aldric" in [e["name"] for e in listed["entries"]], listed

        # The extended service: nothing before a log-in, and no log-in without the key.
        stranger = ks.KestrinPeer("127.0.0.1", ports[2])
        try:
            stranger.send(qs.guild_create("Wolves", "Aldric", 1, bytes(32), 1))
            assert k.wait_for("[Quorin] Head 0x30 from slot 1 dropped: the slot is no logged-in world server"), \
                k.output()
            stranger.send(ks.server_login(55901, "Valdor-0", 0, key=WRONG_KEY))
            assert stranger.expect(0x00) == REFUSED
            assert k.wait_for("[Quorin] Valdor with ServerCode[0] from 127.0.0.1 refused: the link key is missing or "
                              "wrong"), k.output()
            stranger.send(ks.server_login(0, "Chat", 0, key=WRONG_KEY, kind=2))
            assert stranger.expect(0x00) == REFUSED
            assert k.wait_for("[Murrow] Chat Server from 127.0.0.1 refused"), k.output()
        finally:
            stranger.close()
    finally:
        bare.close()
    assert psql(database, stored) == "0 0"
    assert "Wolves" not in psql(database, "SELECT string_agg(G_Name, ',') FROM vyronline.Guild")
    assert ks.SAMPLE_LINK_KEY not in k.text()


def test_the_login_service_takes_no_world_server_without_the_key(kestrin, database):
    k, ports = kestrin
    intruder = pn.PellamPeer(ports[0])
    world = pn.PellamPeer(ports[0])
    try:
        for login in (pn.server_login(55907, "Intruder", 7, key=WRONG_KEY), pn.server_login(55907, "Intruder", 7,
                                                                                           key=None)):
            assert intruder.ask(login) == pn.server_login_result(0)
        assert k.wait_for("[Pellam] Valdor Intruder registration refused: the link key is missing or wrong (code 7, "
                          "from 127.0.0.1, slot 0)", times=2), k.output()
        # Block an account, give one VIP days, disconnect one: none of it runs.
        intruder.send(pn.block_account("test2"))
        intruder.send(pn.vip_add("test3", 1, 999))
        intruder.send(pn.disconnect_account("test1"))
        for name in ("block account", "VIP purchase", "CLoginServerProtocol::DisconnectAccount"):
            assert k.wait_for(f"[Pellam] {name} from slot 0 refused: the world server has not registered"), k.output()
        # The right key registers, and the code the intruder named is free.
        assert world.ask(pn.server_login(55907, "Valdor-7", 7)) == pn.server_login_result(1)
    finally:
        intruder.close()
        world.close()
    assert psql(database, "SELECT bloc_code FROM vyronline.MEMB_INFO WHERE memb___id = 'test2'") == "0"
    assert ks.SAMPLE_LINK_KEY not in k.text()


def test_a_relay_carries_only_what_the_world_servers_read(kestrin):
    k, ports = kestrin
    peers = []
    try:
        for code in (0, 1, 2):
            peers += world_server(ports, code)
        sender, hearer, other = peers[1], peers[3], peers[5]
        line = ks.c1(0x50, 108, [(4, (77).to_bytes(4, "little")), (8, ks.text("Halvard", 10)),
                                 (18, ks.text("meet at the gate", 90))])
        # An enciphered frame type is refused where it comes in, and its link closes.
        sender.send(bytes([0xC3]) + line[1:])
        logged_before_any_frame(k, hearer, "error-L1 : frame type 0xC3 from slot", "relayed")
        with pytest.raises(ConnectionError):
            sender.recv_frame(WAIT_TIMEOUT)
        # A line of another length is not passed on either: the next good one is the first the others get.
        other.send(bytes([0xC1, 120]) + line[2:] + bytes(12))
        logged_before_any_frame(k, hearer, "[Quorin] Head 0x50 from slot", "relayed")
        other.send(line)
        assert hearer.recv_frame(WAIT_TIMEOUT) == line
    finally:
        for p in peers:
            p.close()


def test_registrations_end_with_their_connections_however_fast_they_come_and_go(kestrin):
    k, ports = kestrin
    # Many short links that register one of a few codes and close at once: the close often overtakes the
    # registration, which then must not outlive its connection, neither on its slot nor with its code.
    codes = range(1000, 1016)
    stop = time.time() + 8
    counts = []

    def storm(first):
        n = 0
        while time.time() < stop:
            try:
                with socket.create_connection(("127.0.0.1", ports[0]), timeout=5) as s:
                    s.sendall(pn.server_login(55901, "Storm", codes[first + n % 4]))
            except OSError:
                pass
            n += 1
        counts.append(n)

    threads = [threading.Thread(target=storm, args=(4 * i,)) for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert sum(counts) > 1000, counts

    # Each of those codes registers again, on the slots the storm used, once its last links are gone.
    peers = []
    try:
        for code in codes:
            def registered():
                peer = pn.PellamPeer(ports[0])
                try:
                    answer = peer.ask(pn.server_login(55901, f"Valdor-{code}", code))
                except ConnectionError:  # no free slot yet: the storm's last links are still closing
                    answer = None
                if answer != pn.server_login_result(1):
                    peer.close()
                    return None
                peers.append(peer)
                return answer
            assert wait_until(registered, interval=0.2), (code, counts, k.output(40))
    finally:
        for p in peers:
            p.close()
