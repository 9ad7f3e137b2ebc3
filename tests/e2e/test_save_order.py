"""What the storage service is asked follows what it was told to store: with the world server's storage link held
(the storage service takes nothing), saves pile up until they wait in the world server's save queue, and a
character that leaves and comes back at once is loaded with its last save, not the one before; with the link cut,
a trade and then a move through a gate to the other world server of the group: the move is refused while the link
is away, goes ahead once it is back, and the character arrives with the traded zen, so that the zen of the two
traders adds up as before; with the link held, a log-out and an immediate log-in on the other world server: the
log-in is refused as already connected until the storage service has stored the last saves, and then loads them.
The world server reaches its storage service through a proxy of the test's, which can hold or cut the link; Kestrin
on a database of its own and Valdor on copies of the sample data, on free loopback ports. Needs the PostgreSQL server
of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import socket
import struct
import threading
import time

import pytest

from support import SAMPLE_PASSWORD, enter_world, join, needs_postgres, psql, sees, set_keys, start_server_group
from test_gates_warps import ACCOUNT, CHARACTER, EAST_GATE, MEADOW, open_cell, step_to, walk_onto_east_gate
from test_trade import GATE, GIVER, TAKER, open_trade, press_ok, stored, wait_stored_money
from tests.client import kestrin_peer as ks
from tests.client import messages as msg
from tests.client.frames import read_ini_value
from tests.client.frames import NoFrame
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

SWORD, SWORD_SERIAL, BAG = 0 * 512 + 0, 0x5A5A, 12
ZEN = 4321
WAITING = "[KestrinSaveQueue] the storage link's send queue is over half full: saves wait for room in it"


class StorageLinkProxy:
    """Between the world server and the storage service. Both ways pass until `hold`, which stops taking what the
    world server sends (its sends pile up there) until `release`; `cut` closes the link and refuses the world
    server's next connects until `restore`; `flap` cuts the link again each time it comes back, for a while. It
    offers a small window in short segments, so that the world server's own socket takes little of what piles
    up."""

    def __init__(self, target_port):
        self.target = target_port
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        self.listener.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, 536)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.flowing = threading.Event()
        self.flowing.set()
        self.lock = threading.Lock()
        self.taking = True
        self.open = []
        self.flapping_until = 0.0
        self.lives = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                world, _ = self.listener.accept()
            except OSError:
                return
            with self.lock:
                taking = self.taking
            if not taking:
                world.close()
                continue
            storage = socket.create_connection(("127.0.0.1", self.target))
            with self.lock:
                self.open += [world, storage]
                if time.monotonic() < self.flapping_until:
                    life = self.lives.pop(0)
                    self.lives.append(life)
                    threading.Timer(life, self._cut, args=([world, storage],)).start()
            threading.Thread(target=self._pump, args=(world, storage, True), daemon=True).start()
            threading.Thread(target=self._pump, args=(storage, world, False), daemon=True).start()

    def _pump(self, source, sink, held):
        try:
            while True:
                if held:
                    self.flowing.wait()
                data = source.recv(65536)
                if not data:
                    break
                sink.sendall(data)
        except OSError:
            pass
        for s in (source, sink):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def hold(self):
        self.flowing.clear()

    def release(self):
        self.flowing.set()

    def _cut(self, sockets):
        with self.lock:
            self.open = [s for s in self.open if s not in sockets]
        for s in sockets:
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            s.close()

    def cut(self):
        with self.lock:
            self.taking = False
            cut = list(self.open)
        self._cut(cut)

    def flap(self, seconds, lives):
        """For `seconds` from now the link is cut at once and again each time it comes back: each new connection
        is cut the next of `lives` seconds (in turn) after it was taken."""
        with self.lock:
            self.flapping_until = time.monotonic() + seconds
            self.lives = list(lives)
            cut = list(self.open)
        self._cut(cut)

    def restore(self):
        with self.lock:
            self.taking = True

    def close(self):
        self.release()
        self.cut()
        self.listener.close()


def through_proxy(work, proxies, more=None, key="KestrinPort"):
    """The first world server's storage link (key: the Valdor.ini port key of another service link) goes through
    a proxy of the port it was given."""
    if more:
        more(work)
    proxy = StorageLinkProxy(int(read_ini_value(work / "Valdor.ini", "ValdorInfo", key)))
    set_keys(work / "Valdor.ini", {key: proxy.port})
    proxies.append(proxy)


def no_loot_time(work):
    set_keys(work / "Data" / "ValdorInfo.ini", {"LootingTime": 0})


def hand_over(holder, other, position, item):
    """The holder drops the item where both stand, the other picks it up; the position it took in his bag. The
    other may still be told of an earlier drop of the item (a slot that is free again): its pick-up is refused, and
    the slot of the next news is tried."""
    time.sleep(GATE)
    assert holder.drop(position)["frame"] == bytes([0xC1, 5, 0x23, 1, position])
    tried = set()

    def lying(m):
        return next((r for r in m["records"] if r["item"] == item.hex() and r["slot"] not in tried), None)
    for _ in range(4):
        ground = lying(other.expect("map_items", where=lying, timeout=10.0))
        time.sleep(GATE)
        taken = other.pick_up(ground["slot"])
        if taken["frame"][3] != 0xFF:
            return taken["frame"][3]
        tried.add(ground["slot"])
    raise AssertionError(f"the item lying at slots {sorted(tried)} was not picked up")


def test_a_character_that_leaves_and_comes_back_while_its_save_waits_is_loaded_with_that_save(tmp_path, database,
                                                                                               programs, proxies):
    blob = ks.inventory({BAG: ks.stored_item(SWORD, durability=20, serial=SWORD_SERIAL)}).hex()
    psql(database, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex') WHERE Name = '{GIVER[1]}'")
    world = start_server_group(tmp_path, database, programs, 1,
                               before_start=lambda work: through_proxy(work, proxies, no_loot_time))[0]
    proxy = proxies[0]
    valdor = world["valdor"]
    giver, _ = enter_world(world, *GIVER, 0)
    taker, _ = enter_world(world, *TAKER, 0)
    try:
        item = {i["position"]: bytes.fromhex(i["item"]) for i in giver.expect("inventory", timeout=10.0)["items"]}[BAG]
        join(taker, giver, world["terrain"])
        sees(taker, GIVER[1])
        sees(giver, TAKER[1])

        # The storage service takes nothing: every hand-over stores both characters, until saves wait.
        proxy.hold()
        holder, other, position = giver, taker, BAG
        for _ in range(80):
            position = hand_over(holder, other, position, item)
            holder, other = other, holder
            if valdor.has(WAITING):
                break
        assert valdor.has(WAITING), valdor.output()
        assert not valdor.has("[KestrinSaveQueue] the storage link is not ready"), valdor.output()

        # Aldric steps aside and leaves for the character list: his save waits behind the others, and he is not told
        # he has left before it is stored.
        cell = next((giver.x + dx, giver.y + dy) for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2))
                    if open_cell(world["terrain"], giver.x + dx, giver.y + dy))
        step_to(giver, world["terrain"], *cell)
        giver.logout(1)
        with pytest.raises(NoFrame):
            giver.expect("close_result", timeout=8.0)
        # And comes back at once: the list and the load are asked while the saves still wait.
        giver.send(msg.character_list_request())
        time.sleep(GATE)
        giver.send(msg.character_select(GIVER[1], 0))
        time.sleep(1.0)
        proxy.release()

        info = giver.wait_world_entry(timeout=30.0)["character"]
        assert (info["x"], info["y"]) == cell, (info, cell, valdor.output())
    finally:
        giver.close()
        taker.close()


def mapped(work):
    """The meadow (map 1) is hosted by the second server only, the town (map 0) by the first only."""
    info = work.parent / "Data" / "MapServerInfo.xml"
    info.write_text(info.read_text().replace(
        "<ServerMapping>", '<ServerMapping><Server Code="0" MoveAble="0" MapNumber="1" DestServerCode="1" />'
                           '<Server Code="1" MoveAble="0" MapNumber="0" DestServerCode="0" />'))


def zen_trade(giver, taker):
    """Aldric gives Corvin ZEN zen through the trade window; both are told."""
    open_trade(giver, taker)
    zen_through(giver, taker, ZEN)


def zen_through(giver, taker, zen):
    """Into the open trade window the giver puts zen and both press OK; both are told the trade is done."""
    time.sleep(GATE)
    giver.send(msg.trade_money(zen))
    assert giver.expect("trade_zen_accepted", timeout=10.0)["frame"] == bytes([0xC1, 0x04, 0x3A, 0x01])
    taker.expect("trade_zen", timeout=10.0)
    time.sleep(GATE)
    press_ok(giver, taker)
    for client in (giver, taker):
        assert client.expect("trade_result", timeout=10.0)["frame"] == bytes([0xC1, 0x04, 0x3D, 0x01])


def test_a_move_to_the_other_server_while_the_storage_link_is_cut_is_refused_and_the_zen_stays_whole(
        tmp_path, database, programs, proxies):
    total = int(stored(database, GIVER[1], "Money")) + int(stored(database, TAKER[1], "Money"))
    a, b = start_server_group(tmp_path, database, programs, 2,
                              before_start=lambda work: through_proxy(work, proxies, mapped))
    proxy = proxies[0]
    kestrin = a["kestrin"]
    assert kestrin.wait_for(f"[Pellam] Valdor connected Valdor-2 PORT : {b['port']} CODE : 1"), kestrin.output()
    giver, _ = enter_world(a, *GIVER, 0)
    taker, _ = enter_world(a, *TAKER, 0)
    try:
        proxy.cut()
        assert a["valdor"].wait_for("Valdor closed because Kestrin is closed."), a["valdor"].output()
        zen_trade(giver, taker)
        giver.expect("money", where=lambda m: m["money"] == 15000 - ZEN, timeout=10.0)

        # While the link is away the move is refused with the failure answer: the empty move message; Aldric stays.
        walk_onto_east_gate(giver, a["terrain"])
        time.sleep(GATE)
        giver.gate_move(EAST_GATE, wait=False)
        refused = giver.expect("map_server_move", "teleport", timeout=15.0)
        assert refused["frame"] == bytes([0xC3, 40, 0xB1, 0x00]) + bytes(36), refused["frame"].hex()
        assert a["valdor"].wait_for(f"[MapServerMng] [{ACCOUNT}][{CHARACTER}] Map Server Move refused: the storage "
                                    "link is not ready"), a["valdor"].output()
        assert not a["valdor"].has("Move Map Request OK"), a["valdor"].output()

        # The link is back: the trade reaches the storage service, and the move goes ahead once its save is stored.
        proxy.restore()
        assert a["valdor"].wait_for(" waiting saves ", timeout=30.0), a["valdor"].output()
        time.sleep(GATE)
        giver.gate_move(EAST_GATE, wait=False)
        move = giver.expect("map_server_move", "teleport", timeout=15.0)
        assert move["frame"][:22] == bytes([0xC3, 40, 0xB1, 0x00]) + b"127.0.0.1".ljust(16, b"\0") \
            + struct.pack("<H", b["port"]), move["frame"].hex() + "\n" + a["valdor"].output()
        with ValdorClient(b["port"], settings=b["settings"], timeout=15.0) as arriving:
            arriving.read_greeting()
            assert arriving.join_moved(ACCOUNT, move)["frame"] == bytes([0xC1, 5, 0xB1, 0x01, 1]), \
                b["valdor"].output()
            info = arriving.wait_world_entry(timeout=15.0)["character"]
            assert info["map"] == MEADOW["map"], info
            assert info["money"] == 15000 - ZEN, info  # with the trade, not the record from before it
            taker.leave(0)
            wait_stored_money(database, TAKER[1], ZEN)
            assert int(stored(database, GIVER[1], "Money")) + int(stored(database, TAKER[1], "Money")) == total
    finally:
        giver.close()
        taker.close()


def granted_move(client, gate, tries, gap):
    """The gate asked every `gap` seconds until the move message names a server (a refused move's names none), at
    most `tries` times; the last move message."""
    for _ in range(tries):
        time.sleep(gap)
        client.gate_move(gate, wait=False)
        move = client.expect("map_server_move", "teleport", timeout=15.0)
        if move["frame"][4:] != bytes(36):
            break
    return move


def logging_in(world, account):
    """A fresh connection of the world server that has sent the log-in of the account; its answer is not read."""
    client = ValdorClient(world["port"], settings=world["settings"], timeout=10.0)
    client.read_greeting()
    client.send_login(account, SAMPLE_PASSWORD)
    return client


def enters(client, character):
    """The logged-in client brings the character into the world; its information."""
    assert character in [c["name"] for c in client.character_list()["characters"]]
    time.sleep(GATE)
    client.select_character(character)
    return client.wait_world_entry(timeout=15.0)["character"]


def test_a_log_out_and_a_log_in_on_the_other_server_wait_until_the_storage_service_stored_the_last_saves(
        tmp_path, database, programs, proxies):
    total = int(stored(database, GIVER[1], "Money")) + int(stored(database, TAKER[1], "Money"))
    a, b = start_server_group(tmp_path, database, programs, 2, before_start=lambda work: through_proxy(work, proxies))
    proxy = proxies[0]
    kestrin = a["kestrin"]
    assert kestrin.wait_for(f"[Pellam] Valdor connected Valdor-2 PORT : {b['port']} CODE : 1"), kestrin.output()
    giver, _ = enter_world(a, *GIVER, 0)
    taker, _ = enter_world(a, *TAKER, 0)
    clients = [giver, taker]
    try:
        # The storage service takes nothing from the first server: the trade's saves and the log-out's wait there.
        # Aldric is not told he has left while they wait; he closes his client.
        proxy.hold()
        zen_trade(giver, taker)
        giver.logout(0)
        with pytest.raises(NoFrame):
            giver.expect("close_result", timeout=8.0)
        giver.close()
        assert a["valdor"].wait_for(f"Logout Request : {GIVER[0]} "), a["valdor"].output()

        # The other server's log-in is refused as already connected; one on the first server waits for its answer.
        refused = logging_in(b, GIVER[0])
        clients.append(refused)
        assert refused.expect("login_result", timeout=10.0)["result"] == 3, kestrin.output()
        assert kestrin.has(f"[MeVyrOnline] Account already connected ID : {GIVER[0]}"), kestrin.output()
        here = logging_in(a, GIVER[0])
        clients.append(here)
        time.sleep(1.5)
        assert not [m for m in here.drain(quiet=0.2) if m["name"] == "login_result"]
        assert not kestrin.has(f"[Pellam] Delete User ({GIVER[0]})"), kestrin.output()

        # The link flows again: the saves are stored, then the account is free, and the waiting log-in is taken.
        proxy.release()
        assert here.expect("login_result", timeout=30.0)["result"] == 1, kestrin.output() + a["valdor"].output()
        assert enters(here, GIVER[1])["money"] == 15000 - ZEN
        here.leave(0)

        # The other server loads the latest record too.
        deadline = time.time() + 30
        while True:
            again = logging_in(b, GIVER[0])
            clients.append(again)
            result = again.expect("login_result", timeout=10.0)["result"]
            if result != 3 or time.time() > deadline:
                break
            time.sleep(0.5)
        assert result == 1, kestrin.output()
        assert enters(again, GIVER[1])["money"] == 15000 - ZEN
        taker.leave(0)
        wait_stored_money(database, TAKER[1], ZEN)
        again.leave(0)
        wait_stored_money(database, GIVER[1], 15000 - ZEN)
        assert int(stored(database, GIVER[1], "Money")) + int(stored(database, TAKER[1], "Money")) == total
    finally:
        for client in clients:
            client.close()


def test_a_move_called_off_after_the_login_service_granted_it_leaves_no_move_pending(tmp_path, database, programs,
                                                                                    proxies):
    a, b = start_server_group(tmp_path, database, programs, 2,
                              before_start=lambda work: through_proxy(work, proxies, mapped))
    proxy = proxies[0]
    kestrin, valdor = a["kestrin"], a["valdor"]
    assert kestrin.wait_for(f"[Pellam] Valdor connected Valdor-2 PORT : {b['port']} CODE : 1"), kestrin.output()
    giver, _ = enter_world(a, *GIVER, 0)
    try:
        walk_onto_east_gate(giver, a["terrain"])
        # The login service grants the move; its save waits on the held link, which is then cut: the move is refused.
        proxy.hold()
        time.sleep(GATE)
        giver.gate_move(EAST_GATE, wait=False)
        assert kestrin.wait_for("[Pellam] GJReqMapSvrMove -> fResult == SUCCESS, (test1)(Aldric)"), kestrin.output()
        proxy.cut()
        refused = giver.expect("map_server_move", "teleport", timeout=15.0)
        assert refused["frame"] == bytes([0xC3, 40, 0xB1, 0x00]) + bytes(36), refused["frame"].hex()
        assert valdor.wait_for(f"[MapServerMng] [{ACCOUNT}][{CHARACTER}] Map Server Move refused: the storage link "
                               "closed before the save for it was stored"), valdor.output()
        # The server calls the grant off: the login service forgets it.
        assert kestrin.wait_for("[Pellam] GJReqMapSvrMoveCancel() -> (test1)(Aldric) the move is called off by its "
                                "server"), kestrin.output()

        # The link back, the next move is granted and goes ahead.
        proxy.release()
        proxy.restore()
        assert valdor.wait_for("Kestrin connect IP", times=2, timeout=30.0), valdor.output()
        move = granted_move(giver, EAST_GATE, 20, 0.5)
        assert not kestrin.has("m_bRequestMapSvrMove == TRUE"), kestrin.output()
        assert move["frame"][:22] == bytes([0xC3, 40, 0xB1, 0x00]) + b"127.0.0.1".ljust(16, b"\0") \
            + struct.pack("<H", b["port"]), move["frame"].hex() + "\n" + valdor.output()
        with ValdorClient(b["port"], settings=b["settings"], timeout=15.0) as arriving:
            arriving.read_greeting()
            assert arriving.join_moved(ACCOUNT, move)["frame"] == bytes([0xC1, 5, 0xB1, 0x01, 1]), \
                b["valdor"].output()
            info = arriving.wait_world_entry(timeout=15.0)["character"]
            assert (info["map"], info["money"]) == (MEADOW["map"], 15000), info
    finally:
        giver.close()
