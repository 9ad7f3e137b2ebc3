"""The real Tavish on free loopback ports, driven by the scripted gateway client."""
import time

import pytest

from support import WAIT_TIMEOUT, free_ports, set_ini, wait_until
from tests.client.tavish_client import (
    Closed,
    TavishClient,
    UpdateAnswer,
    c1,
    send_status,
    server_list_request,
    status_datagram,
)

# 127.0.0.2 plays the launcher proxy, 127.0.0.3 another host, 127.0.0.5 the host of server 7; the
# test client itself comes from 127.0.0.1.
PROXY = "127.0.0.2"
OTHER_HOST = "127.0.0.3"
REMOTE_HOST = "127.0.0.5"

SERVER_LIST = """<?xml version="1.0" encoding="utf-8"?>
<ServerList>
    <Server Code="0" Name="Alpha" IP="127.0.0.1" Port="55901" Visible="1" />
    <Server Code="1" Name="Beta" IP="127.0.0.1" Port="55902" Visible="1" />
    <Server Code="5" Name="Hidden" IP="127.0.0.1" Port="55905" Visible="0" />
    <Server Code="7" Name="Remote" IP="127.0.0.5" Port="55907" Visible="1" />
    <Server Code="9" Name="NoPort" IP="127.0.0.1" Port="0" Visible="1" />
</ServerList>
"""


class Gateway:
    def __init__(self, workdir, programs, headless=True, **config):
        self.workdir = workdir
        self.tcp_port, self.udp_port = free_ports(2)
        set_ini(workdir / "Tavish.ini", {
            "Config": {"TCP_PORT": self.tcp_port, "UDP_PORT": self.udp_port, "MaxConnectionsPerIP": 5,
                       "MaxPacketsPerSecond": 50, "LauncherProxyWhiteListIP": PROXY, **config},
            "AutoUpdate": {"Version": "1.05.91", "VersionFile": "patch.dat", "HostURL": "10.1.2.3", "FTPPort": 2121,
                           "FTPLogin": "updater", "FTPPasswd": "s3cret"}})
        (workdir / "ServerList.xml").write_text(SERVER_LIST)
        # Started through the fixture, so it is stopped even when it never comes up.
        self.program = programs("Tavish", workdir, headless)
        self._wait_listening()

    def _wait_listening(self):
        def greeted():
            assert self.program.running(), f"Tavish ended during start-up\n{self.program.output()}"
            try:
                with TavishClient(self.tcp_port, timeout=2) as c:
                    assert c.read_greeting()
                    return True
            except (OSError, Closed):  # not listening yet, or too slow to greet on a loaded machine
                return False
        assert wait_until(greeted), f"Tavish does not listen\n{self.program.output()}"

    def client(self, **kw):
        c = TavishClient(self.tcp_port, **kw)
        assert c.read_greeting()
        return c

    def status(self, code, load, flags=0, users=0, max_users=100, source="127.0.0.1"):
        send_status(self.udp_port, status_datagram(code, load, flags, users, max_users), source=source)

    def listed(self):
        """The list as a {code: entry} map, or None when the gateway closes for an empty list."""
        with self.client() as c:
            c.send(server_list_request())
            try:
                return {e.code: e for e in c.parse_server_list(c.recv_frame())}
            except Closed:
                return None

    def wait_listed(self, code, send=None, timeout=WAIT_TIMEOUT):
        """Sends (send() each round) until the server shows up; the UDP port may open a moment after TCP."""
        def shown():
            if send:
                send()
            servers = self.listed()
            return servers if servers and code in servers else None
        servers = wait_until(shown, timeout, interval=0.1)
        assert servers, f"server {code} never listed"
        return servers

    def log_text(self):
        logs = sorted((self.workdir / "Log").glob("*.log"))
        return "".join(p.read_text(errors="replace") for p in logs)


@pytest.fixture
def gateway(tmp_path, programs):
    gw = Gateway(tmp_path, programs)
    yield gw
    code = gw.program.stop()
    assert code == 0, gw.program.output()


def test_greeting_and_version_check(gateway):
    with gateway.client() as c:
        assert c.check_version(1, 5, 91) is True
        answer = c.check_version(1, 5, 92)
        assert answer == UpdateAnswer(version=(1, 5, 91), host_url="10.1.2.3", ftp_port=2121, ftp_login="updater",
                                      ftp_password="s3cret", version_file="patch.dat")
        # The connection stays open after either answer.
        assert c.check_version(1, 5, 91) is True


def test_status_datagram_lists_the_server_with_its_load(gateway):
    servers = gateway.wait_listed(0, send=lambda: gateway.status(0, 42, flags=1, users=21, max_users=50))
    assert (servers[0].load, servers[0].flags) == (42, 1)
    # Two records in one datagram are both applied; hidden and port-0 servers never show.
    both = status_datagram(1, 10) + status_datagram(5, 11)
    send_status(gateway.udp_port, both + status_datagram(9, 12))
    servers = gateway.wait_listed(1)
    assert set(servers) == {0, 1}
    assert servers[1].load == 10


def test_list_without_live_servers_closes(gateway):
    with gateway.client() as c:
        c.send(server_list_request())
        assert c.wait_closed()


def wait_load(gateway, code, load, send):
    def shown():
        send()
        servers = gateway.listed()
        return servers and code in servers and servers[code].load == load
    assert wait_until(shown, interval=0.1), f"server {code} never showed load {load}"


def test_status_only_from_the_listed_address(gateway):
    gateway.wait_listed(0, send=lambda: gateway.status(0, 1))
    # Server 7 lives on 127.0.0.5: a datagram for it from 127.0.0.1, the gateway's own host, or from any
    # other host is a forgery.
    for _ in range(3):
        gateway.status(7, 99)
    assert wait_until(lambda: "refused" in gateway.log_text()), gateway.log_text()
    assert 7 not in gateway.listed()
    wait_load(gateway, 7, 33, lambda: gateway.status(7, 33, source=REMOTE_HOST))
    # Refusals are logged once a second at most: sent until one of them is.
    refused = f"Status datagram from [{OTHER_HOST}] for server code (7) refused"

    def forged():
        gateway.status(7, 44, source=OTHER_HOST)
        return refused in gateway.log_text()
    assert wait_until(forged, interval=0.2), gateway.log_text()
    servers = gateway.listed() or {}
    assert 7 not in servers or servers[7].load == 33  # (silent since the last listed datagram: swept after 5 s)
    wait_load(gateway, 7, 55, lambda: gateway.status(7, 55, source=REMOTE_HOST))


def test_only_listed_servers_count_up_and_an_unknown_code_is_logged_once(tmp_path, programs):
    gateway = Gateway(tmp_path, programs, headless=False)
    try:
        # Five servers are listed; code 0 is one of them, and the 95 entries left unused are none.
        def counted():
            gateway.status(0, 5)
            gateway.program.command("status")
            return gateway.program.has("Servers up: 1 |")
        assert wait_until(counted, interval=0.5), gateway.program.output()
        for _ in range(3):
            gateway.status(4242, 5)
        gateway.wait_listed(1, send=lambda: gateway.status(1, 5))
        unknown = "Status datagram from [127.0.0.1] for server code (4242) ignored: no server of the list has that code"
        assert wait_until(lambda: unknown in gateway.log_text()), gateway.log_text()
        assert gateway.log_text().count(unknown) == 1, gateway.log_text()
        assert 4242 not in gateway.listed()
    finally:
        code = gateway.program.stop()
    assert code == 0, gateway.program.output()


def test_server_address_requests(gateway):
    with gateway.client() as c:
        # Listed, hidden (still answered) and unknown (no answer, the connection stays).
        assert c.server_address(1) == ("127.0.0.1", 55902)
        assert c.server_address(5) == ("127.0.0.1", 55905)
        assert c.server_address(4242, timeout=0.5) is None
        assert c.server_address(7) == (REMOTE_HOST, 55907)


def test_silent_server_leaves_the_list_but_keeps_its_address(gateway):
    sent = {}

    def status_0():
        gateway.status(0, 5)
        sent[0] = time.monotonic()
    gateway.wait_listed(0, send=status_0)
    gateway.wait_listed(1, send=lambda: gateway.status(1, 5))
    last = sent[0]  # server 0 has been silent since its last datagram, not since server 1 showed up
    # Server 1 keeps talking, server 0 falls silent.
    while True:
        gateway.status(1, 5)
        servers = gateway.listed()
        silent_for = time.monotonic() - last
        if 0 not in servers:
            break
        assert silent_for < 8, "silent server still listed"
        time.sleep(0.25)
    assert silent_for >= 4.5
    assert 1 in servers
    with gateway.client() as c:
        assert c.server_address(0) == ("127.0.0.1", 55901)


def test_connection_limit_per_address(gateway):
    def greeted():
        try:
            return gateway.client()
        except (OSError, Closed):  # the gateway has not seen an earlier close yet
            return None
    # Earlier tests' connections may still be counted for a moment.
    clients = []
    try:
        for _ in range(5):
            admitted = wait_until(greeted, interval=0.1)
            assert admitted, "five connections from one address were not admitted"
            clients.append(admitted)
        sixth = TavishClient(gateway.tcp_port)
        assert sixth.wait_closed(), "a sixth connection from one address was kept"
        sixth.close()
        # The exempt proxy address is not limited.
        proxied = [gateway.client(source=PROXY) for _ in range(7)]
        for p in proxied:
            p.close()
        # A closed connection no longer counts.
        clients.pop().close()
        admitted = wait_until(greeted, interval=0.1)
        assert admitted, "a closed connection still counts"
        clients.append(admitted)
    finally:
        for c in clients:
            c.close()


def test_silent_connections_are_closed(tmp_path, programs):
    gateway = Gateway(tmp_path, programs, IdleFirstFrameSeconds=2, IdleFrameGapSeconds=8)
    silent = gateway.client()
    proxied = gateway.client(source=PROXY)  # the launcher's address holds no silent slot either
    talking = gateway.client()
    greeted = time.monotonic()
    try:
        assert talking.server_address(1) == ("127.0.0.1", 55902)
        for c in (silent, proxied):
            assert c.wait_closed(timeout=WAIT_TIMEOUT), "a connection silent since its greeting was kept"
            assert time.monotonic() - greeted >= 1.5
        # The one that sent a frame has the longer bound between frames: still served, and closed once it too
        # has been silent that long.
        assert talking.server_address(1) == ("127.0.0.1", 55902)
        asked = time.monotonic()
        assert talking.wait_closed(timeout=WAIT_TIMEOUT), "a connection silent after a frame was kept"
        assert time.monotonic() - asked >= 7.5
    finally:
        for c in (silent, proxied, talking):
            c.close()
    assert gateway.program.stop() == 0, gateway.program.output()


def test_a_connection_given_no_server_address_is_closed_at_its_bound(tmp_path, programs):
    gateway = Gateway(tmp_path, programs, IdleServerAddressSeconds=3)
    asking = gateway.client()  # asks for the version twice a second, never for an address
    proxied = gateway.client(source=PROXY)  # the launcher's address holds no such slot either
    choosing = gateway.client()  # a real client: it asks for an address
    greeted = time.monotonic()

    def version_answered(c):
        try:
            return c.check_version(1, 5, 91) is True
        except (Closed, OSError):
            return False
    try:
        closed_after = {}
        next_address = greeted + 2.0
        # Past the bound and a sweep after it.
        while len(closed_after) < 2 or time.monotonic() - greeted < 4.5:
            assert time.monotonic() - greeted < WAIT_TIMEOUT, "a connection given no address was kept"
            for name, c in (("asking", asking), ("proxied", proxied)):
                if name not in closed_after and not version_answered(c):
                    closed_after[name] = time.monotonic() - greeted
            if time.monotonic() >= next_address:
                assert choosing.server_address(1) == ("127.0.0.1", 55902)
                next_address += 2.0
            time.sleep(0.5)
        assert min(closed_after.values()) >= 2.5, closed_after
        # Each address starts the bound again: still served past the first bound, closed once it has gone as long
        # without one.
        assert choosing.server_address(1) == ("127.0.0.1", 55902)
        asked = time.monotonic()
        while version_answered(choosing):
            assert time.monotonic() - asked < WAIT_TIMEOUT, "a connection given no address since its last was kept"
            time.sleep(0.5)
        assert time.monotonic() - asked >= 2.5
    finally:
        for c in (asking, proxied, choosing):
            c.close()
    assert gateway.program.stop() == 0, gateway.program.output()


def burst(client, frames):
    """frames - 1 ignored frames and an address request as the last: the answer shows all passed."""
    client.send(c1(0x7E, b"\0") * (frames - 1))
    return client.server_address(1)


def test_packet_limit_per_second(gateway):
    with gateway.client() as c:
        assert burst(c, 50) == ("127.0.0.1", 55902)
        c.send(c1(0x7E, b"\0"))
        assert c.wait_closed(), "the 51st frame within a second was accepted"
    with gateway.client(source=PROXY) as p:
        assert burst(p, 200) == ("127.0.0.1", 55902)
    # The count starts again each second.
    with gateway.client() as c:
        for _ in range(3):
            assert burst(c, 40) == ("127.0.0.1", 55902)
            time.sleep(1.2)


@pytest.mark.parametrize("frame", [
    bytes([0xC5, 0x04, 0xF4, 0x06]),        # unknown frame type
    bytes([0xC2, 0x00, 0x00, 0xF4, 0x06]),  # size 0
    bytes([0xC1, 0x01, 0x05]),              # size shorter than the head
    bytes([0xC1, 0x04, 0x05, 0x01]),        # version check without its three bytes
    bytes([0xC1, 0x05, 0xF4, 0x03, 0x01]),  # address request without the whole code
])
def test_malformed_frame_closes_only_that_connection(gateway, frame):
    with gateway.client() as good, gateway.client() as bad:
        bad.send(frame)
        assert bad.wait_closed()
        assert good.server_address(1) == ("127.0.0.1", 55902)


def test_frame_split_over_two_sends(gateway):
    with gateway.client() as c:
        request = bytes([0xC1, 0x06, 0xF4, 0x03, 0x00, 0x00])
        c.send(request[:2])
        time.sleep(0.2)
        c.send(request[2:])
        assert c.recv_frame()[:4] == bytes([0xC1, 22, 0xF4, 0x03])
