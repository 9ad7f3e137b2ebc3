"""Two world servers of one group reach each other's players through the storage services: a whisper to a
character on the other server arrives there, and a guild line said on one server reaches the guild's member
on the other. Kestrin and two Valdors on free loopback ports; Aldric (test1) plays on server 0 and Corvin
(test2) on server 1, both members of one guild stored in the database. And a character moved to the other
server stays its one copy: the move's join sent again from another connection frees nothing for a second
log-in; the old connection of a moved character takes nothing but its leave: a purchase from the shop it viewed
before the gate, a trade, a party, a guild or a duel request, each refused with nothing paid or asked. A guild score
update longer than its message, from a third world server, reaches the others as the message alone: no link goes
down and the next guild line arrives. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

import pytest

from support import SAMPLE_PASSWORD, enter_world, join, needs_postgres, open_neighbour, psql, sees, set_keys
from support import start_server_group
from test_gates_warps import EAST_GATE, EAST_GATE_CELL
from test_gates_warps import enter as enter_gate_world
from test_gates_warps import move_through_east_gate, start_two_gate_worlds, walk_onto_east_gate
from tests.client import kestrin_peer as ks
from tests.client import messages as msg
from tests.client.frames import c1, read_ini_value
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

SPEAKER = ("test1", "Aldric")
LISTENER = ("test2", "Corvin")
GUILD = "Wardens"


def fixed(text, n):
    return text.encode("latin-1").ljust(n, b"\0")


@pytest.fixture
def worlds(tmp_path, database, programs):
    def before_start(work):
        for folder in (work, work.parent / "Valdor1"):
            set_keys(folder / "Data" / "ValdorInfo.ini", {"IsMultiChannelWhisper": 1})
        set_keys(work.parent / "Data" / "CommonServer.cfg", {"ServerGroupGuildChatting": 1})
        psql(database, f"INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('{GUILD}', 'Aldric');"
                       f"INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES "
                       f"('Aldric', '{GUILD}', 128), ('Corvin', '{GUILD}', 0);")

    return start_server_group(tmp_path, database, programs, servers=2, before_start=before_start)


def test_whisper_and_guild_chat_cross_to_the_other_server(worlds):
    first, second = worlds
    speaker = enter_world(first, *SPEAKER, 0)[0]
    listener = enter_world(second, *LISTENER, 0)[0]
    try:
        # Each server learnt its member's guild when he entered.
        assert first["valdor"].wait_for(f"GuildName: {GUILD}"), first["valdor"].output()
        assert second["valdor"].wait_for(f"GuildName: {GUILD}"), second["valdor"].output()
        # The servers ask the storage service for their group's server count every second; a guild line is
        # relayed, and a missed whisper judged, only once it is known.
        time.sleep(2.5)

        # The whisper is relayed to the group and delivered where Corvin plays: C1 02, the sender and the text.
        speaker.whisper(LISTENER[1], "across the hills")
        whispered = listener.expect("whisper", timeout=10.0)
        assert whispered["frame"] == bytes([0xC1, 14 + 16, 0x02]) + fixed("Aldric", 10) + b"across the hills\0"

        # A guild line: the speaker's own server shows it to him, the other server to Corvin, with the 90-byte
        # text field of the relay.
        speaker.send(msg.chat("Aldric", "@hold the gate"))
        relayed = listener.expect("chat", where=lambda m: m["text"] == "@hold the gate", timeout=10.0)
        assert relayed["frame"] == bytes([0xC1, 103, 0x00]) + fixed("Aldric", 10) + fixed("@hold the gate", 90)

        # A whisper to nobody anywhere: every server of the group answers, then the sender hears of it (after the
        # 300 ms that a server leaves between two requests of a client).
        time.sleep(0.35)
        speaker.whisper("Nobody", "hello?")
        failure = speaker.expect("whisper_failure", timeout=10.0)
        assert failure["frame"] == bytes([0xC1, 0x04, 0x0C, 0x00])
    finally:
        speaker.close()
        listener.close()


def link_ports(work):
    """The storage and extended storage ports of a Valdor's working folder."""
    return tuple(int(read_ini_value(work / "Valdor.ini", "ValdorInfo", key)) for key in ("KestrinPort", "QuorinPort"))


def test_a_malformed_guild_score_update_cuts_no_link_and_the_next_guild_line_arrives(worlds):
    first, second = worlds
    speaker = enter_world(first, *SPEAKER, 0)[0]
    listener = enter_world(second, *LISTENER, 0)[0]
    storage, extended = link_ports(first["work"])
    peers = []
    try:
        assert first["valdor"].wait_for(f"GuildName: {GUILD}"), first["valdor"].output()
        assert second["valdor"].wait_for(f"GuildName: {GUILD}"), second["valdor"].output()
        time.sleep(2.5)
        # A third world server (a test peer) sends a score update 24 bytes longer than the message: what the others
        # get is the 16-byte message with its own size.
        peers.append(ks.KestrinPeer("127.0.0.1", storage))
        assert peers[0].register(55905, "Valdor-5", 5)[:4] == b"\xc1\x08\x00\x01"
        peers.append(ks.KestrinPeer("127.0.0.1", extended))
        peers[1].send(ks.server_login(55905, "Valdor-5", 5))
        assert peers[1].expect(0x00) == b"\xc1\x08\x00\x01\x00\x00\x00\x00"
        peers[1].send(ks.c1(0x37, 40, [(3, ks.text(GUILD, 9)), (12, (777).to_bytes(4, "little")),
                                       (16, bytes([0xC1, 24, 0x50]) + bytes(21))]))
        assert peers[1].expect(0x37) == bytes([0xC1, 16, 0x37]) + ks.text(GUILD, 9) + (777).to_bytes(4, "little")
        for world in worlds:
            assert world["valdor"].wait_for(f"{GUILD} Guild Score update (777)"), world["valdor"].output()

        # The next guild line crosses to the other server as before, and no world server's link went down.
        speaker.send(msg.chat("Aldric", "@after the score"))
        relayed = listener.expect("chat", where=lambda m: m["text"] == "@after the score", timeout=10.0)
        assert relayed["frame"] == bytes([0xC1, 103, 0x00]) + fixed("Aldric", 10) + fixed("@after the score", 90)
        time.sleep(1.0)
        for world in worlds:
            assert not world["valdor"].has("Fennick Down"), world["valdor"].output()
        assert first["kestrin"].has("[Guild Score Update Request] Score updated."), first["kestrin"].output()
    finally:
        for p in peers:
            p.close()
        speaker.close()
        listener.close()


def test_a_join_sent_again_after_a_move_leaves_the_account_on_its_new_server(tmp_path, database, programs):
    # Aldric walks through the town's east gate onto server 1.
    a, b = start_two_gate_worlds(tmp_path, database, programs)
    kestrin = a["kestrin"]
    account, character = SPEAKER
    client = enter_gate_world(a)
    try:
        move = move_through_east_gate(client, a["terrain"])
        with ValdorClient(b["port"], settings=b["settings"], timeout=15.0) as arriving:
            arriving.read_greeting()
            assert arriving.join_moved(account, move)["frame"] == bytes([0xC1, 5, 0xB1, 0x01, 1]), \
                b["valdor"].output() + "\n" + kestrin.output()
            arriving.wait_world_entry(timeout=15.0)

            # Another connection sends the same join (account and move codes, no password): refused, and the
            # account stays where it plays.
            with ValdorClient(b["port"], settings=b["settings"], timeout=15.0) as again:
                again.read_greeting()
                assert again.join_moved(account, move)["frame"] == bytes([0xC1, 5, 0xB1, 0x01, 0]), \
                    b["valdor"].output() + "\n" + kestrin.output()
            assert kestrin.wait_for(f"[Pellam] GJReqMapSvrAuth() -> User({account}) Character() fResult(4)"), \
                kestrin.output()

            # So a fresh log-in on the first server finds the account connected, and only one copy plays.
            with ValdorClient(a["port"], settings=a["settings"], timeout=15.0) as second:
                second.read_greeting()
                assert second.login(account, SAMPLE_PASSWORD)["result"] == 3, a["valdor"].output()
            assert not kestrin.has(f"[Pellam] Delete User ({account})"), kestrin.output()
            arriving.character = character
            assert arriving.say("still here", timeout=10.0)["speaker"] == character
    finally:
        client.close()


SWORD = 0 * 512 + 0  # a short sword, priced in Corvin's shop band
SWORD_SERIAL = 0x5151
SHOP_POSITION = 204
PRICE = 150
GATE_GAP = 0.35      # the server takes one gated request in 300 ms
REFUSED = "refused: saved for its server move, the slot takes only its leave"


def test_the_old_connection_of_a_moved_character_takes_only_its_leave(tmp_path, database, programs):
    # Corvin (no zen, level 12 for a shop) keeps a sword in his shop band and masters a guild; Aldric (15000
    # zen) will move.
    blob = ks.inventory({SHOP_POSITION: ks.stored_item(SWORD, durability=20, serial=SWORD_SERIAL)}).hex()
    psql(database, f"UPDATE vyronline.Character SET cLevel = 12, Inventory = decode('{blob}', 'hex') "
                   f"WHERE Name = 'Corvin';"
                   f"INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('{GUILD}', 'Corvin');"
                   f"INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES ('Corvin', '{GUILD}', 128);")
    a, b = start_two_gate_worlds(tmp_path, database, programs)
    valdor, terrain = a["valdor"], a["terrain"]
    account, character = SPEAKER
    mover = enter_gate_world(a)
    seller = enter_world(a, *LISTENER, 0)[0]
    try:
        # Aldric stands on the east gate, Corvin beside him with his shop open; Aldric has seen its list.
        walk_onto_east_gate(mover, terrain)
        join(seller, open_neighbour(terrain, EAST_GATE_CELL, (EAST_GATE_CELL[0] - 2, EAST_GATE_CELL[1])), terrain)
        seller_index = sees(mover, LISTENER[1])
        sees(seller, character)
        time.sleep(GATE_GAP)
        seller.send(msg.pshop_set_price(SHOP_POSITION, PRICE))
        assert seller.expect("pshop_price", timeout=10.0)["frame"] == bytes([0xC1, 6, 0x3F, 0x01, 1, SHOP_POSITION])
        seller.send(msg.pshop_open("Fine blades"))
        assert seller.expect("pshop_open", timeout=10.0)["frame"] == bytes([0xC1, 5, 0x3F, 0x02, 1])
        mover.send(msg.pshop_list_request(seller_index))
        assert mover.expect("pshop_list", timeout=10.0)["entries"][0]["position"] == SHOP_POSITION

        # Through the gate: the character is saved for its move and handed the other server's address.
        mover.gate_move(EAST_GATE, wait=False)
        move = mover.expect("map_server_move", "teleport", timeout=15.0)
        assert move["name"] == "map_server_move", move

        # The purchase from the old connection: refused before the shop is asked, nothing changes hands.
        mover.send(msg.pshop_buy(seller_index, LISTENER[1], SHOP_POSITION, SWORD, PRICE))
        valdor.expect(f"[ProtocolCore] [{account}][{character}] CPersonalStore::BuyItemRecv (3F 06) {REFUSED}")
        time.sleep(GATE_GAP)
        seller.send(c1(0x3F, b"\x03"))  # the shop closes with the sword still in it
        closed = seller.expect("pshop_closed", timeout=10.0)
        assert closed["frame"][:5] == bytes([0xC1, 7, 0x3F, 0x03, 1]), closed

        # The other requests a player makes of another: each refused, and Corvin is asked nothing.
        requests = [
            (msg.trade_request(seller_index), "CGTradeRequestSend (36)"),
            (msg.party_request(seller_index), "CGPartyRequestRecv (40)"),
            (msg.guild_join_request(seller_index), "CGGuildRequestRecv (50)"),
            (msg.duel_request(seller_index, LISTENER[1]), "CGDuelRequestRecv (AA 01)"),
        ]
        for frame, row in requests:
            time.sleep(GATE_GAP)
            mover.send(frame)
            valdor.expect(f"[ProtocolCore] [{account}][{character}] {row} {REFUSED}")
        asked = ("trade_request", "party_request", "guild_join_question", "duel_asked", "money", "pshop_buy")
        assert not [m for m in seller.drain(quiet=1.0) + list(seller.backlog) if m["name"] in asked]
        assert not [m for m in mover.drain(quiet=0.5) + list(mover.backlog) if m["name"] in ("pshop_buy", "money")]

        # Aldric arrives on the other server with the zen his move saved, and Corvin is stored as he was.
        with ValdorClient(b["port"], settings=b["settings"], timeout=15.0) as arriving:
            arriving.read_greeting()
            assert arriving.join_moved(account, move)["frame"] == bytes([0xC1, 5, 0xB1, 0x01, 1]), b["valdor"].output()
            assert arriving.wait_world_entry(timeout=15.0)["character"]["money"] == 15000
        # The close saves Corvin where he stood beside the gate: his zen and the sword as they were.
        cell = f"{seller.x}|{seller.y}"
        seller.leave(0)
        row = f"SELECT MapPosX || '|' || MapPosY, Money, " \
              f"encode(substring(Inventory from {32 * SHOP_POSITION + 1} for 32), 'hex') " \
              f"FROM vyronline.Character WHERE Name = 'Corvin'"
        deadline = time.time() + 30
        stored = psql(database, row)
        while time.time() < deadline and not stored.startswith(cell + "|"):
            time.sleep(0.2)
            stored = psql(database, row)
        assert stored == f"{cell}|0|" + ks.stored_item(SWORD, durability=20, serial=SWORD_SERIAL).hex(), stored
    finally:
        mover.close()
        seller.close()
