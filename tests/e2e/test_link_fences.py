"""A world server's kept saves never land over a newer state. Two world servers of one group: the first is cut from
the storage service and then from the login service while its players trade zen and a sword and step aside; they
enter the second one, which loads their last stored rows, trade and step there and leave; the first one's links
come back and it sends what it kept: the storage service refuses it, every stored row is what the second server last
told its player, the sword lies in one stored bag and the zen adds up as before. And the bytes of an older
connection: a proxy of the test's takes what the world server sends on its storage link without passing it, then
closes the link on the world server's side only; the world server connects again and stores a newer trade; the
older connection's bytes go at last, as a partition that heals would let them: nothing of them runs. Kestrin on a
database of its own and Valdors on copies of the sample data, on free loopback ports. Needs the PostgreSQL server of
./test.sh (PGHOST, PGPORT, PGUSER)."""
import socket
import time

from support import enter_world, join, needs_postgres, psql, set_keys, start_server_group, wait_until
from test_link_faults import LINK_DOWN, holders, offline, step_aside, stored_row, trade_zen, zen_of
from test_save_order import BAG, SWORD, ZEN, StorageLinkProxy, hand_over, no_loot_time, through_proxy
from test_trade import GIVER, TAKER, set_inventory
from tests.client import kestrin_peer as ks
from tests.client.frames import read_ini_value

pytestmark = needs_postgres

LOGIN_DOWN = "Valdor closed because Authentication server is closed."
NAMES = [GIVER[1], TAKER[1]]


def test_what_the_first_world_server_kept_while_its_players_moved_on_never_lands_over_their_newer_state(
        tmp_path, database, programs, proxies):
    set_inventory(database, GIVER[1], {BAG: ks.stored_item(SWORD, durability=20, serial=0x7B01)})
    total = zen_of(database, NAMES)

    def both_links(work):
        through_proxy(work, proxies, no_loot_time)
        through_proxy(work, proxies, key="PellamPort")
    a, b = start_server_group(tmp_path, database, programs, 2, before_start=both_links)
    storage, login = proxies
    valdor, kestrin, terrain = a["valdor"], a["kestrin"], a["terrain"]
    assert kestrin.wait_for(f"[Pellam] Valdor connected Valdor-2 PORT : {b['port']} CODE : 1"), kestrin.output()
    giver, taker = (enter_world(a, *player, 0)[0] for player in (GIVER, TAKER))
    clients = [giver, taker]
    try:
        sword = {i["position"]: bytes.fromhex(i["item"]) for i in giver.expect("inventory", timeout=10.0)["items"]}[BAG]
        join(taker, giver, terrain)

        # The first server loses its storage link: the trade, the sword handed over and the steps are kept there.
        storage.cut()
        assert valdor.wait_for(LINK_DOWN), valdor.output()
        trade_zen(giver, taker, ZEN, 15000)
        hand_over(giver, taker, BAG, sword)
        for client in clients:
            step_aside(client, terrain)
        # Then its login link: it lets everyone go, and the login service frees their accounts.
        login.cut()
        assert valdor.wait_for(LOGIN_DOWN), valdor.output()
        for client in clients:
            assert client.wait_closed(timeout=15.0)
        assert offline(database, [GIVER[0], TAKER[0]]), kestrin.output()

        # The second server loads their rows as last stored; they trade and step there, and leave.
        giver, taker = (enter_world(b, *player, 0)[0] for player in (GIVER, TAKER))
        clients += [giver, taker]
        join(taker, giver, b["terrain"])
        later = 1234
        trade_zen(giver, taker, later, 15000)
        cells = {client.character: step_aside(client, b["terrain"]) for client in (giver, taker)}
        for client in (giver, taker):
            client.leave(0)
        newer = {GIVER[1]: (15000 - later, 0, *cells[GIVER[1]]), TAKER[1]: (later, 0, *cells[TAKER[1]])}
        for name in NAMES:
            assert stored_row(database, name) == newer[name], (name, b["valdor"].output())

        # The first server's links come back and it sends what it kept: refused, the newer state stays.
        login.restore()
        storage.restore()
        assert valdor.wait_for("waiting saves sent", timeout=60.0), valdor.output()
        time.sleep(3.0)  # what was sent has run
        for name in NAMES:
            assert stored_row(database, name) == newer[name], (name, kestrin.output())
        assert holders(database, NAMES, 0x7B01) == [(GIVER[1], BAG)]
        assert zen_of(database, NAMES) == total
        # (The trade's joint save gave its place to the two character saves kept after it.)
        for name in NAMES:
            assert kestrin.has(f"[Kestrin] Valdor(0) save 0x07 of character [{name}] refused: Valdor(1) loaded it "
                               "since"), kestrin.output()
    finally:
        for client in clients:
            client.close()


class OldConnectionProxy(StorageLinkProxy):
    """The storage link's proxy of test_save_order with an older connection kept: from `keep` what the world server
    sends on the link of the moment is taken and kept, not passed; `split` then closes that link on the world
    server's side only (it sees the link drop and connects again, through here, both ways passing) and keeps the
    storage side open; `let_go` sends what was kept on the older connection at last."""

    def __init__(self, target_port):
        super().__init__(target_port)
        self.keeping = None  # the world server's socket whose bytes are kept
        self.kept = bytearray()
        self.older = None    # the storage side of the link split

    def _pump(self, source, sink, held):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                if held and source is self.keeping:
                    self.kept += data
                else:
                    sink.sendall(data)
        except OSError:
            pass
        if self.older not in (source, sink):
            for s in (source, sink):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

    def keep(self):
        with self.lock:
            self.keeping = self.open[-2]

    def split(self):
        with self.lock:
            world, self.older = self.open[-2:]
            self.open = self.open[:-2]
        world.shutdown(socket.SHUT_RDWR)
        world.close()

    def let_go(self):
        """What the older connection kept goes to the storage service; whether it could be sent at all."""
        try:
            self.older.sendall(bytes(self.kept))
            return True
        except OSError:
            return False


def test_bytes_of_an_older_connection_that_come_after_the_newer_one_stored_newer_saves_never_run(
        tmp_path, database, programs):
    made = []

    def through_holding_proxy(work):
        proxy = OldConnectionProxy(int(read_ini_value(work / "Valdor.ini", "ValdorInfo", "KestrinPort")))
        set_keys(work / "Valdor.ini", {"KestrinPort": proxy.port})
        made.append(proxy)
    world = start_server_group(tmp_path, database, programs, 1, before_start=through_holding_proxy)[0]
    proxy, valdor, kestrin = made[0], world["valdor"], world["kestrin"]
    giver, taker = (enter_world(world, *player, 0)[0] for player in (GIVER, TAKER))
    try:
        join(taker, giver, world["terrain"])
        # A trade whose joint save the storage service does not get: the older connection keeps it.
        proxy.keep()
        trade_zen(giver, taker, ZEN, 15000)
        time.sleep(1.0)
        assert stored_row(database, TAKER[1])[0] == 0
        assert bytes([0xC2, 0x41, 0x54, 0x0A]) in proxy.kept, "the joint save went out on the older connection"
        proxy.split()
        assert valdor.wait_for(LINK_DOWN), valdor.output()
        # The world server connects again, sends the trade again and stores a newer one.
        assert kestrin.wait_for("[Kestrin] Valdor(0) registers again", timeout=30.0), kestrin.output()
        assert wait_until(lambda: stored_row(database, TAKER[1])[0] == ZEN, timeout=30.0), valdor.output()
        back = 321
        newer = {GIVER[1]: 15000 - ZEN + back, TAKER[1]: ZEN - back}
        trade_zen(taker, giver, back, ZEN, giver.index, taker_money=15000 - ZEN)
        assert wait_until(lambda: stored_row(database, GIVER[1])[0] == newer[GIVER[1]], timeout=30.0), \
            valdor.output()

        # The older connection's bytes come at last: none of them runs.
        proxy.let_go()
        time.sleep(3.0)
        for name, money in newer.items():
            assert stored_row(database, name)[0] == money, (name, kestrin.output())
        assert kestrin.has("[Kestrin] Valdor(0) registers again"), kestrin.output()
    finally:
        for client in (giver, taker):
            client.close()
        programs.stop_all()
        proxy.close()
        if proxy.older is not None:
            proxy.older.close()
