"""Nothing is lost or made when a world server's links to the storage server drop. Through a proxy of the test's
on the first world server's storage link (or its extended storage link): with the link stalled, trades, swords
handed over on the ground and steps, then leaves, then the link cut and back: every stored record is what the
server last told its player, every sword lies in exactly one stored bag and the zen adds up as before. With the
link cut again each time it comes back, for 30 s: a leaver after a trade and the owner of an offline shop that sold
out are refused on the other world server as already connected until their saves are stored, and then loaded with
them. With the link cut, two pairs trading back and forth leave one save of each record waiting however often they
trade, and the rows end with the zen last told. With the link cut, a log-out is answered only once its save is
stored, after a notice of the wait. With the
extended storage link cut: the gens points and kill lists of a log-out, a close and a move to the other world server
(refused while the link is away) are stored as earned. (A stop under a dropping link: test_link_faults_stop.py.)
Kestrin on a database of its own and Valdors on copies of the sample data, on free loopback ports. Needs the
PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import re
import struct
import time

import pytest

from support import enter_world, join, needs_postgres, psql, sees, set_keys
from support import start_server_group
from test_gates_warps import open_cell, step_to
from test_personal_shop import COMMISSION, PRICE, SHOP_POSITION, open_shop
from test_save_order import BAG, SWORD, ZEN, enters, granted_move, hand_over, logging_in, no_loot_time, through_proxy
from test_save_order import zen_through
from test_trade import GATE, GIVER, TAKER, set_inventory
from tests.client import kestrin_peer as ks
from tests.client import messages as msg
from tests.client.frames import NoFrame
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

DARA, ELIN = ("test3", "Dara"), ("test4", "Elin")
REFUSED = bytes([0xC1, 0x05, 0xF1, 0x01, 0x03])   # the log-in answer: already connected
ACCEPTED = bytes([0xC1, 0x05, 0xF1, 0x01, 0x01])
SAVING = "Your character is being saved: you leave once it is stored."
LINK_DOWN = "Valdor closed because Kestrin is closed."
RESENT = "[KestrinSaveQueue] the link closed with "


def add_characters(db, *players):
    """The characters of the accounts (test3 and test4 of the sample's password) in the start town, level 10."""
    for n, (account, name) in enumerate(players):
        psql(db, "INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code) SELECT "
                 f"'{account}', memb__pwd, bloc_code FROM vyronline.MEMB_INFO WHERE memb___id = 'test1' "
                 "ON CONFLICT DO NOTHING")
        psql(db, "INSERT INTO vyronline.Character (Name, AccountID, cLevel, Class, Strength, Dexterity, Vitality, "
                 "Energy, Money, Life, MaxLife, Mana, MaxMana, MapNumber, MapPosX, MapPosY) VALUES "
                 f"('{name}', '{account}', 10, 0, 18, 18, 15, 30, 0, 60, 60, 60, 60, 0, {126 + n}, 126)")
        psql(db, f"INSERT INTO vyronline.AccountCharacter (Id, GameID1) VALUES ('{account}', '{name}')")


def stored_row(db, name):
    """(money, map, x, y) as stored."""
    row = psql(db, f"SELECT Money, MapNumber, MapPosX, MapPosY FROM vyronline.Character WHERE Name = '{name}'")
    return tuple(int(v) for v in row.split("|"))


def zen_of(db, names):
    return sum(stored_row(db, name)[0] for name in names)


def holders(db, names, serial):
    """(name, position) of every stored item of that serial in the characters' inventories."""
    found = []
    for name in names:
        blob = bytes.fromhex(psql(db, f"SELECT encode(Inventory, 'hex') FROM vyronline.Character "
                                      f"WHERE Name = '{name}'"))
        found += [(name, p) for p in range(len(blob) // 32)
                  if blob[32 * p] != 0xFF and ks.stored_serial(blob[32 * p:32 * p + 32]) == serial]
    return found


def offline(db, accounts, timeout=40.0):
    """Waits until the login service has freed every account; whether it did."""
    listed = ", ".join(f"'{a}'" for a in accounts)
    query = f"SELECT count(*) FROM vyronline.MEMB_STAT WHERE memb___id IN ({listed}) AND ConnectStat <> 0"
    deadline = time.monotonic() + timeout
    while psql(db, query) != "0":
        if time.monotonic() > deadline:
            return False
        time.sleep(0.2)
    return True


def step_aside(client, terrain):
    """The character steps two cells to an open one (the server tells him the cell); the cell."""
    cell = next((client.x + dx, client.y + dy) for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2))
                if open_cell(terrain, client.x + dx, client.y + dy))
    step_to(client, terrain, *cell)
    return cell


def trade_zen(giver, taker, zen, giver_money, partner=None, taker_money=0):
    """The giver hands the taker zen through the trade window (the taker had taker_money); both are told the result
    and their new zen. partner: the taker's object index, when the two already see each other."""
    if partner is None:
        partner = sees(giver, taker.character)
        sees(taker, giver.character)
    time.sleep(GATE)
    giver.send(msg.trade_request(partner))
    assert taker.expect("trade_request", timeout=10.0)["frame"] == bytes([0xC3, 0x0D, 0x36]) + \
        msg.fixed(giver.character, 10)
    time.sleep(GATE)
    taker.send(msg.trade_answer(True))
    for client, other in ((giver, taker), (taker, giver)):
        opened = client.expect("trade_response", timeout=10.0)
        assert (opened["result"], opened["partner"]) == (1, other.character), opened
    zen_through(giver, taker, zen)
    for client, money in ((giver, giver_money - zen), (taker, taker_money + zen)):
        assert client.expect("money", where=lambda m, money=money: m["money"] == money, timeout=10.0)


def keep_alive(clients):
    """The live report of every client still open, as running clients send it every few seconds."""
    for client in clients:
        try:
            client.live_report()
        except OSError:
            pass


# ---- 1. saves on their way when the link drops -------------------------------------------------------------------

# (giver, his zen and sword serial, taker, the zen handed over, who logs out and who closes his connection)
PAIRS = [(GIVER, 15000, 0x7A01, TAKER, ZEN, "giver"), (DARA, 8000, 0x7A02, ELIN, 1234, "taker")]


def test_saves_on_their_way_when_the_link_drops_go_again_and_nothing_is_lost_or_made(tmp_path, database, programs,
                                                                                     proxies):
    add_characters(database, DARA, ELIN)
    for giver, money, serial, *_ in PAIRS:
        psql(database, f"UPDATE vyronline.Character SET Money = {money} WHERE Name = '{giver[1]}'")
        set_inventory(database, giver[1], {BAG: ks.stored_item(SWORD, durability=20, serial=serial)})
    names = [p[1] for pair in PAIRS for p in (pair[0], pair[3])]
    total = zen_of(database, names)
    world = start_server_group(tmp_path, database, programs, 1,
                               before_start=lambda work: through_proxy(work, proxies, no_loot_time))[0]
    proxy, valdor, terrain = proxies[0], world["valdor"], world["terrain"]
    clients = {}
    try:
        for pair in PAIRS:
            for account, name in (pair[0], pair[3]):
                clients[name] = enter_world(world, account, name, 0)[0]
        swords = {}
        for giver, _, _, taker, _, _ in PAIRS:
            items = clients[giver[1]].expect("inventory", timeout=10.0)["items"]
            swords[giver[1]] = {i["position"]: bytes.fromhex(i["item"]) for i in items}[BAG]
            join(clients[taker[1]], clients[giver[1]], terrain)

        # The storage server takes nothing more: each pair trades zen, the sword goes over on the ground, and
        # everyone steps aside; what the server tells them is what must be stored.
        proxy.hold()
        money, bags = {}, {}
        for giver, zen_before, serial, taker, zen, _ in PAIRS:
            g, t = clients[giver[1]], clients[taker[1]]
            trade_zen(g, t, zen, zen_before)
            money[giver[1]], money[taker[1]] = zen_before - zen, zen
            bags[serial] = [(taker[1], hand_over(g, t, BAG, swords[giver[1]]))]
        cells = {name: step_aside(client, terrain) for name, client in clients.items()}

        # The leaves: a quit waits for its answer, a close has nobody to tell.
        quitting = []
        for giver, _, _, taker, _, who in PAIRS:
            leaving, closing = (giver, taker) if who == "giver" else (taker, giver)
            clients[leaving[1]].logout(0)
            quitting.append(clients[leaving[1]])
            clients[closing[1]].close()
        time.sleep(7.0)  # past the 5 s count-down
        for client in quitting:
            with pytest.raises(NoFrame):
                client.expect("close_result", timeout=0.5)

        # The link is cut with what is on its way, and comes back.
        proxy.cut()
        assert valdor.wait_for(LINK_DOWN), valdor.output()
        proxy.restore()
        proxy.release()
        assert valdor.wait_for(RESENT), valdor.output()
        for client in quitting:
            answer = client.expect("close_result", timeout=40.0)
            assert answer["frame"] == bytes([0xC3, 0x05, 0xF1, 0x02, 0x00]), answer["frame"].hex()
            assert client.wait_closed(timeout=10.0)
        accounts = [p[0] for pair in PAIRS for p in (pair[0], pair[3])]
        assert offline(database, accounts), valdor.output()

        for name in names:
            assert stored_row(database, name) == (money[name], 0, *cells[name]), (name, valdor.output())
        for serial, held in bags.items():
            assert holders(database, names, serial) == held, valdor.output()
        assert zen_of(database, names) == total
    finally:
        for client in clients.values():
            client.close()


# ---- 2. the link cut again each time it comes back ---------------------------------------------------------------

FLAP_SECONDS = 30
LIVES = (0.05, 0.5, 2.0)  # how long each new storage link lives in turn: cut before its log-in, in its flush, after


def log_in_when_free(world, accounts, deadline, clients):
    """Fresh log-ins of the accounts on the world server, one of each every second: each answer is the refusal as
    already connected (its bytes) until one is the acceptance. {account: (the client accepted, the refusals
    before)}."""
    refusals = dict.fromkeys(accounts, 0)
    accepted = {}
    while len(accepted) < len(accounts):
        for account in accounts:
            if account in accepted:
                continue
            client = logging_in(world, account)
            clients.append(client)
            answer = client.expect("login_result", timeout=10.0)["frame"]
            if answer == ACCEPTED:
                accepted[account] = (client, refusals[account])
                continue
            assert answer == REFUSED, answer.hex()
            refusals[account] += 1
            client.close()
        assert time.monotonic() < deadline, f"still refused: {set(accounts) - set(accepted)}"
        keep_alive(clients)
        time.sleep(1.0)
    return accepted


def test_a_leaver_is_loaded_elsewhere_only_with_his_last_save_while_the_link_is_cut_each_time_it_comes_back(
        tmp_path, database, programs, proxies):
    add_characters(database, DARA)
    set_inventory(database, DARA[1], {SHOP_POSITION: ks.stored_item(SWORD, durability=20, serial=0x7A03)})
    names = [GIVER[1], TAKER[1], DARA[1]]
    total = zen_of(database, names)
    a, b = start_server_group(tmp_path, database, programs, 2, before_start=lambda work: through_proxy(work, proxies))
    proxy, valdor, kestrin = proxies[0], a["valdor"], a["kestrin"]
    assert kestrin.wait_for(f"[Pellam] Valdor connected Valdor-2 PORT : {b['port']} CODE : 1"), kestrin.output()
    giver, taker, seller = (enter_world(a, *player, 0)[0] for player in (GIVER, TAKER, DARA))
    clients = [giver, taker, seller]
    try:
        join(taker, giver, a["terrain"])
        join(seller, taker, a["terrain"])
        seller_index = seller.index  # the object index the greeting gave
        open_shop(seller)

        proxy.flap(FLAP_SECONDS, LIVES)
        flapping = time.monotonic()
        assert valdor.wait_for(LINK_DOWN), valdor.output()
        # Aldric hands Corvin zen and quits; Dara's shop goes offline and Corvin buys it out, which ends it.
        trade_zen(giver, taker, ZEN, 15000)
        giver.logout(0)
        seller.say("/offtrade zen", wait=False)
        started = seller.expect("notice", where=lambda m: m["text"] == "Offline trade started.", timeout=10.0)
        assert started["frame"] == msg.notice_frame("Offline trade started.", 1), started["frame"].hex()
        assert seller.wait_closed(timeout=10.0)
        taker.send(msg.pshop_list_request(seller_index))
        assert taker.expect("pshop_list", timeout=10.0)["result"] == 1
        taker.send(msg.pshop_buy(seller_index, DARA[1], SHOP_POSITION, SWORD, PRICE))
        bought = taker.expect("pshop_buy", timeout=10.0)
        assert (bought["result"], bought["seller"]) == (1, seller_index), bought
        assert taker.expect("money", where=lambda m: m["money"] == ZEN - PRICE, timeout=10.0)

        # On the other world server both are refused until their saves are stored, then loaded with them.
        leavers = {GIVER[0]: (GIVER[1], 15000 - ZEN), DARA[0]: (DARA[1], PRICE - COMMISSION)}
        accepted = log_in_when_free(b, list(leavers), flapping + FLAP_SECONDS + 30, clients)
        for account, (here, refusals) in accepted.items():
            name, money = leavers[account]
            assert refusals > 0, account
            assert stored_row(database, name)[0] == money, (name, valdor.output())
            assert enters(here, name)["money"] == money, valdor.output()
            here.leave(0)
        assert valdor.count("Kestrin connect IP") >= 3, valdor.output()

        # Aldric was told he had left once his save was stored.
        answer = giver.expect("close_result", timeout=10.0)
        assert answer["frame"] == bytes([0xC3, 0x05, 0xF1, 0x02, 0x00]), answer["frame"].hex()
        taker.leave(0)
        assert offline(database, [GIVER[0], TAKER[0], DARA[0]]), valdor.output()
        assert stored_row(database, TAKER[1])[0] == ZEN - PRICE
        assert zen_of(database, names) == total - COMMISSION
    finally:
        for client in clients:
            client.close()


# ---- 3. what waits while the link is away: one save of each record ----------------------------------------------

FLUSHED = re.compile(r"\[KestrinSaveQueue\] (\d+) waiting saves sent, (\d+) still waiting")


def flushed_after(valdor, start, timeout=40.0):
    """What the flushes logged after the first `start` lines of Valdor's output sent, once one left nothing
    waiting."""
    deadline = time.monotonic() + timeout
    while True:
        sent = [m for m in map(FLUSHED.search, valdor.text().splitlines()[start:]) if m]
        if sent and sent[-1].group(2) == "0":
            return sum(int(m.group(1)) for m in sent)
        assert time.monotonic() < deadline, valdor.output()
        time.sleep(0.2)


def test_trades_while_the_link_is_away_keep_one_save_of_each_record_and_store_the_last(tmp_path, database, programs,
                                                                                       proxies):
    """Two pairs trade all their zen back and forth with the link cut, once and then four times: each trade saves
    both characters and every feature's record of both, yet as many saves wait after four trades as after one, and
    once the link is back every row holds the zen last told."""
    add_characters(database, DARA, ELIN)
    pairs = [(GIVER, TAKER, 15000), (DARA, ELIN, 8000)]
    for giver, _, zen in pairs:
        psql(database, f"UPDATE vyronline.Character SET Money = {zen} WHERE Name = '{giver[1]}'")
    world = start_server_group(tmp_path, database, programs, 1,
                               before_start=lambda work: through_proxy(work, proxies))[0]
    proxy, valdor, terrain = proxies[0], world["valdor"], world["terrain"]
    clients = {}
    try:
        for giver, taker, _ in pairs:
            for account, name in (giver, taker):
                clients[name] = enter_world(world, account, name, 0)[0]
        for giver, taker, _ in pairs:
            assert clients[giver[1]].expect("inventory", timeout=10.0)
            join(clients[taker[1]], clients[giver[1]], terrain)
        holders = {giver[1]: (clients[giver[1]], clients[taker[1]]) for giver, taker, _ in pairs}
        index = {}
        for giver, taker, _ in pairs:
            index[taker[1]] = sees(clients[giver[1]], taker[1])
            index[giver[1]] = sees(clients[taker[1]], giver[1])
        flushed = []
        for trades in (1, 4):
            proxy.cut()
            assert valdor.wait_for(LINK_DOWN, times=len(flushed) + 1), valdor.output()
            for _ in range(trades):
                for giver, _, zen in pairs:
                    holder, other = holders[giver[1]]
                    trade_zen(holder, other, zen, zen, index[other.character])
                    holders[giver[1]] = (other, holder)
            start = len(valdor.text().splitlines())
            proxy.restore()
            flushed.append(flushed_after(valdor, start))
        assert flushed[1] == flushed[0] and flushed[0] > 0, (flushed, valdor.output())
        for giver, _, zen in pairs:
            holder, other = holders[giver[1]]
            assert stored_rows_settle(database, {holder.character: zen, other.character: 0}), valdor.output()
    finally:
        for client in clients.values():
            client.close()


def stored_rows_settle(db, money, timeout=20.0):
    """Waits until each character's stored zen is the one given; whether it came."""
    deadline = time.monotonic() + timeout
    while any(stored_row(db, name)[0] != zen for name, zen in money.items()):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.2)
    return True


# ---- 4. the log-out's answer waits for its save ------------------------------------------------------------------

def test_a_log_out_is_answered_only_once_its_save_is_stored(tmp_path, database, programs, proxies):
    world = start_server_group(tmp_path, database, programs, 1,
                               before_start=lambda work: through_proxy(work, proxies))[0]
    proxy, valdor, terrain = proxies[0], world["valdor"], world["terrain"]
    # Aldric quits the game, Corvin goes back to the character list.
    players = [(enter_world(world, *GIVER, 0)[0], 0), (enter_world(world, *TAKER, 0)[0], 1)]
    try:
        cells = {client.character: step_aside(client, terrain) for client, _ in players}
        proxy.cut()
        assert valdor.wait_for(LINK_DOWN), valdor.output()
        for client, kind in players:
            client.logout(kind)
        # The count-down ends with no answer: the client is told why he waits, and waits on while the link is away.
        for client, _ in players:
            told = client.expect("notice", where=lambda m: m["text"] == SAVING, timeout=15.0)
            assert told["frame"] == msg.notice_frame(SAVING, 1), told["frame"].hex()
        time.sleep(3.0)
        for client, _ in players:
            assert not [m for m in list(client.backlog) + client.drain(quiet=0.2) if m["name"] == "close_result"]
            assert stored_row(database, client.character)[2:] != cells[client.character]

        # The link back, the answer comes once the save is stored; a quit then closes the connection.
        proxy.restore()
        for client, kind in players:
            answer = client.expect("close_result", timeout=30.0)
            assert answer["frame"] == bytes([0xC3, 0x05, 0xF1, 0x02, kind]), answer["frame"].hex()
            assert stored_row(database, client.character) == (15000 if kind == 0 else 0, 0, *cells[client.character])
        assert players[0][0].wait_closed(timeout=10.0)
        corvin = players[1][0]
        assert TAKER[1] in [c["name"] for c in corvin.character_list()["characters"]]
    finally:
        for client, _ in players:
            client.close()


# ---- 5. gens saves on the extended storage link ------------------------------------------------------------------

FIGHT = {GIVER[1]: (109, 226), TAKER[1]: (108, 226), DARA[1]: (110, 226)}  # on the meadow, below its gate to town
TOWN_GATE = 3                        # the meadow's gate to the town, 108-111 x 220-223
GATE_PATH = [(109, 225), (109, 224), (109, 223)]
WARP_DELAY = 6.0                     # past the 5 s after an attack in which no gate leads out of a battle zone
POINTS = {GIVER[1]: 100, TAKER[1]: 50, DARA[1]: 50}
GAIN, LOSS = 5, 3                    # a kill between levels 12 and 10


def gens_battle_meadow(work):
    """before_start: the town hosted by the second world server only and the meadow by the first only; the meadow a
    battle zone of both factions where a blow keeps its whole damage and the dead rise where they fell; no shields
    on the first server, so that a blow goes to life."""
    data = work.parent / "Data"
    info = data / "MapServerInfo.xml"
    info.write_text(info.read_text().replace(
        "<ServerMapping>", '<ServerMapping><Server Code="0" MoveAble="0" MapNumber="0" DestServerCode="1" />'
                           '<Server Code="1" MoveAble="0" MapNumber="1" DestServerCode="0" />'))
    gens = data / "Character" / "GensSystem.xml"
    text = gens.read_text().replace('DamageReduction="70"', 'DamageReduction="100"')
    gens.write_text(text.replace('<Map Number="7" Enable="1"', '<Map Number="1" Enable="1"'))
    attributes = data / "Maps" / "MapAttribute.xml"
    text, n = re.subn(r'(<Map Number="1" [^>]*RegenOnSamePlace=")0"', r'\g<1>1"', attributes.read_text())
    assert n == 1
    attributes.write_text(text)
    set_keys(work / "Data" / "ValdorInfo.ini", {"ShieldSystemOn": 0})


def kill(killer, victim):
    """The killer strikes the victim (of 1 life) until both are told of his death by the killer's hand."""
    for _ in range(30):
        killer.attack(victim.index, direction=3)
        try:
            death = killer.expect("death", where=lambda m: m["index"] == victim.index, timeout=1.0)
            break
        except NoFrame:
            continue
    else:
        raise AssertionError(f"{victim.character} did not die")
    assert death["killer"] == killer.index, death
    assert victim.expect("death", where=lambda m: m["index"] == victim.index, timeout=10.0)["killer"] == killer.index


def gens_stored(db, name):
    """(points, [(killed, count), ...]) as stored."""
    points = int(psql(db, f"SELECT Points FROM vyronline.Zolt_Gens WHERE Name = '{name}'"))
    rows = psql(db, f"SELECT KillName, KillCount FROM vyronline.Zolt_GensAbuse WHERE Name = '{name}' ORDER BY Position")
    return points, sorted((k, int(c)) for k, c in (r.split("|") for r in rows.splitlines()))


def test_gens_points_and_kill_lists_of_a_log_out_a_close_and_a_move_wait_for_the_extended_link(
        tmp_path, database, programs, proxies):
    add_characters(database, DARA)
    for name, (x, y) in FIGHT.items():
        life = "" if name == GIVER[1] else ", cLevel = 10, Life = 1"
        psql(database, f"UPDATE vyronline.Character SET MapNumber = 1, MapPosX = {x}, MapPosY = {y}, Inventory = NULL"
                       f"{life} WHERE Name = '{name}'")
        faction = 1 if name == GIVER[1] else 2
        psql(database, "INSERT INTO vyronline.Zolt_Gens (Name, Influence, Points, Class, Rank, Reward, JoinDate) "
                       f"VALUES ('{name}', {faction}, {POINTS[name]}, 14, 0, 0, LOCALTIMESTAMP)")
    psql(database, "INSERT INTO vyronline.Zolt_GensAbuse (Name, KillName, KillCount) VALUES ('Aldric', 'Brenna', 2)")
    a, b = start_server_group(tmp_path, database, programs, 2, before_start=lambda work: through_proxy(
        work, proxies, gens_battle_meadow, key="QuorinPort"))
    proxy, valdor, kestrin = proxies[0], a["valdor"], a["kestrin"]
    meadow = (tmp_path / "Data" / "Maps" / "MapTerrains" / "Meadow.att").read_bytes()
    assert kestrin.wait_for(f"[Pellam] Valdor connected Valdor-2 PORT : {b['port']} CODE : 1"), kestrin.output()
    killer, corvin, dara = (enter_world(a, *player, 1)[0] for player in (GIVER, TAKER, DARA))
    clients = [killer, corvin, dara]
    try:
        for account, name in (GIVER, TAKER, DARA):
            assert valdor.wait_for(f"[GensSystem] Get DB GensInfo [{account}][{name}] GensName "), valdor.output()
        shown = set()
        killer.expect("players", where=lambda m: shown.update(r["name"] for r in m["records"]) or
                      {TAKER[1], DARA[1]} <= shown, timeout=10.0)

        # The extended storage link goes; Aldric kills both: each kill's points and his kill list wait for it.
        proxy.cut()
        assert valdor.wait_for("Error-L1 : Fennick Down"), valdor.output()
        for victim in (corvin, dara):
            kill(killer, victim)
        struck = time.monotonic()
        assert valdor.count(f"[GensSystem] [{GIVER[0]}][{GIVER[1]}] Add ContributePoint[{GAIN}]") == 2, valdor.output()
        assert valdor.wait_for(f"[GensSystem] Abusing List [{GIVER[0]}][{GIVER[1]}] KillUserName[Brenna] Cnt[2]"), \
            valdor.output()
        for victim in (corvin, dara):
            assert victim.expect("respawn", timeout=20.0)["map"] == 1

        # Corvin quits and is not answered while the link is away; Dara closes her connection.
        corvin.logout(0)
        dara.close()
        told = corvin.expect("notice", where=lambda m: m["text"] == SAVING, timeout=15.0)
        assert told["frame"] == msg.notice_frame(SAVING, 1), told["frame"].hex()
        assert not [m for m in list(corvin.backlog) if m["name"] == "close_result"]
        assert valdor.wait_for(f"[LogOut] ({DARA[0]}) stays logged in until the extended storage link is back and "
                               "its gens saves are confirmed"), valdor.output()

        # Aldric's move to the town on the other world server is refused while the link is away.
        step_to(killer, meadow, *GATE_PATH[0])
        answer = killer.walk_path(GATE_PATH)[-1]
        assert (answer["x"], answer["y"]) == GATE_PATH[-1], answer
        killer.x, killer.y = GATE_PATH[-1]
        time.sleep(max(0.0, struck + WARP_DELAY - time.monotonic()))
        killer.gate_move(TOWN_GATE, wait=False)
        refused = killer.expect("map_server_move", "teleport", timeout=15.0)
        assert refused["frame"] == bytes([0xC3, 40, 0xB1, 0x00]) + bytes(36), refused["frame"].hex()
        assert valdor.wait_for(f"[MapServerMng] [{GIVER[0]}][{GIVER[1]}] Map Server Move refused: the extended "
                               "storage link is not ready"), valdor.output()
        assert gens_stored(database, TAKER[1]) == (POINTS[TAKER[1]], [])
        assert not offline(database, [DARA[0]], timeout=0.0)

        # The link back: Corvin is answered, and the move goes once the gens saves are stored.
        proxy.restore()
        answer = corvin.expect("close_result", timeout=30.0)
        assert answer["frame"] == bytes([0xC3, 0x05, 0xF1, 0x02, 0x00]), answer["frame"].hex()
        assert corvin.wait_closed(timeout=10.0)
        move = granted_move(killer, TOWN_GATE, 30, 1.0)
        assert move["frame"][:22] == bytes([0xC3, 40, 0xB1, 0x00]) + b"127.0.0.1".ljust(16, b"\0") \
            + struct.pack("<H", b["port"]), move["frame"].hex() + "\n" + valdor.output()
        earned = {GIVER[1]: (POINTS[GIVER[1]] + 2 * GAIN, sorted([("Brenna", 2), (TAKER[1], 1), (DARA[1], 1)])),
                  TAKER[1]: (POINTS[TAKER[1]] - LOSS, []), DARA[1]: (POINTS[DARA[1]] - LOSS, [])}
        assert gens_stored(database, GIVER[1]) == earned[GIVER[1]], valdor.output()

        # The other world server loads Aldric's points as he earned them.
        arriving = ValdorClient(b["port"], settings=b["settings"], timeout=15.0)
        clients.append(arriving)
        arriving.read_greeting()
        assert arriving.join_moved(GIVER[0], move)["frame"] == bytes([0xC1, 5, 0xB1, 0x01, 1]), b["valdor"].output()
        assert arriving.wait_world_entry(timeout=15.0)["character"]["map"] == 0
        assert b["valdor"].wait_for(f"[GensSystem] Get DB GensInfo [{GIVER[0]}][{GIVER[1]}] GensName [Davozor]"), \
            b["valdor"].output()
        gens = arriving.expect("gens_info", where=lambda m: m["influence"] != 0, timeout=15.0)
        assert (gens["influence"], gens["points"]) == (1, earned[GIVER[1]][0]), gens
        arriving.leave(0)
        assert offline(database, [GIVER[0], TAKER[0], DARA[0]]), valdor.output()
        for name, wanted in earned.items():
            assert gens_stored(database, name) == wanted, (name, valdor.output())
    finally:
        for client in clients:
            client.close()
