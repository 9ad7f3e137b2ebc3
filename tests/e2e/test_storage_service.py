"""The storage service of the real Kestrin on a database of its own: a test peer written from the message tables
registers as a world server, creates, lists, loads and saves a character, and the next load returns exactly what was
saved. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import re
import struct

from support import free_ports, needs_postgres, psql, storage_kestrin_folder
from tests.client import kestrin_peer as ks

pytestmark = needs_postgres


def pattern(n, seed):
    return bytes((i * 7 + seed) & 0xFF for i in range(n))


SAVED = {
    "cLevel": 150, "mLevel": 3, "Class": 0x11, "LevelUpPoint": 745, "mlPoint": 2, "Experience": 98765432101,
    "mlExperience": 12345, "mlNextExp": 67890, "Money": 1234567, "Strength": 300, "Dexterity": 120,
    "Vitality": 200, "Energy": 45, "Life": 850, "MaxLife": 900, "Mana": 120, "MaxMana": 130,
    "Inventory": pattern(ks.INVENTORY_SIZE, 5), "MagicList": pattern(ks.MAGIC_LIST_SIZE, 9),
    "MapNumber": 2, "MapPosX": 77, "MapPosY": 201, "MapDir": 3, "PkCount": 1, "PkLevel": 4, "PkTime": 1800,
    "Quest": pattern(ks.QUEST_SIZE, 13), "Leadership": 0, "ChatLimitTime": 5, "FruitAddPoint": 8,
    "FruitSubPoint": 1, "Resets": 2, "MarryName": "D'Arcy", "Married": 1, "WinDuels": 4, "LoseDuels": 6,
    "BlockChatTime": 1700000000000, "PenaltyMask": 0x10, "Ruud": 4200, "PlayGuide": 1, "GrandResets": 1,
    "BonusStr": 10, "BonusAgi": 11, "BonusHp": 12, "BonusMp": 13, "BonusCmd": 14, "CustomQuest": 3,
    "GiftItem": 1, "AutoReset": 0, "QuestIndex": 5, "QuestState": 1, "QuestVar": 17,
}


def test_a_world_server_registers_creates_lists_loads_and_saves_a_character(tmp_path, database, programs):
    ports = free_ports(3)
    work = storage_kestrin_folder(tmp_path, database, ports)
    k = programs("Kestrin", work)
    peer = quorin = stranger = None
    try:
        assert k.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports[1]} ]"), k.output()
        assert k.has("[SUCCESS] - KESTRIN CONNECT MSSQL SUCCESS (COUNT: 49)"), k.output()
        peer = ks.KestrinPeer("127.0.0.1", ports[1])

        # Registration: result 1 and the item count read at start (a fresh database holds 1).
        answer = peer.register(55901, "Valdor-e2e", 0)
        assert answer == b"\xc1\x08\x00\x01" + struct.pack("<i", 1)
        assert k.wait_for("[Kestrin] Valdor(0)(0) connect"), k.output()

        peer.send(ks.char_list("test3", 21))
        listed = ks.parse_char_list(peer.expect(0x01))
        assert listed["index"] == 21 and listed["account"] == "test3" and listed["entries"] == []

        peer.send(ks.char_create("test3", "Halvard", 0x10, 22))
        created = ks.parse_char_create(peer.expect(0x04))
        assert created == {"result": 1, "index": 22, "account": "test3", "name": "Halvard", "slot": 0,
                           "class_byte": 0x10, "level": 1}

        peer.send(ks.char_list("test3", 23))
        listed = ks.parse_char_list(peer.expect(0x01))
        assert [(e["slot"], e["name"], e["real_name"], e["level"], e["class"]) for e in listed["entries"]] == [
            (0, "Halvard", "Halvard", 1, 0x10)]
        assert listed["entries"][0]["preview"] == b"\xff" * 48
        assert listed["entries"][0]["guild_status"] == 255

        peer.send(ks.char_load("test3", "Halvard", 24))
        first = ks.parse_char_load(peer.expect(0x06))
        assert first["result"] == 1 and first["index"] == 24 and first["name"] == "Halvard"
        assert first["cLevel"] == 1 and first["Class"] == 0x10 and first["Inventory"] == b"\xff" * ks.INVENTORY_SIZE
        options = ks.parse_option_data(peer.expect(0x60))
        assert options["index"] == 24 and options["name"] == ""

        peer.send(ks.char_save("test3", "Halvard", SAVED))
        # A save for a character of another account changes nothing.
        peer.send(ks.char_save("test3", "Aldric", SAVED))
        assert k.wait_for("[test3] save refused: character [Aldric] belongs to account [test1]"), k.output()

        peer.send(ks.char_load("test3", "Halvard", 25))
        second = ks.parse_char_load(peer.expect(0x06))
        for field, _, _, kind in ks.CHARACTER_FIELDS:
            want = SAVED[field]
            if isinstance(kind, int) and isinstance(want, str):
                want = ks.text(want, kind)
            assert second[field] == want, field
        peer.expect(0x60)
        assert psql(database, "SELECT MarryName FROM vyronline.Character WHERE Name = 'Halvard'") == "D'Arcy"
        assert psql(database, "SELECT cLevel FROM vyronline.Character WHERE Name = 'Aldric'") == "12"

        # The registered world server may log in on the extended service; an unregistered peer may not.
        quorin = ks.KestrinPeer("127.0.0.1", ports[2])
        quorin.send(ks.server_login(55901, "Valdor-e2e", 0))
        assert quorin.expect(0x00) == b"\xc1\x08\x00\x01\x00\x00\x00\x00"
        stranger = ks.KestrinPeer("127.0.0.1", ports[2])
        stranger.send(ks.server_login(55905, "Stranger", 5))
        assert stranger.expect(0x00, timeout=10) == b"\xc1\x08\x00\x00\x00\x00\x00\x00"
        assert k.wait_for("[Quorin] Valdor with ServerCode[5] from 127.0.0.1 is not registered"), k.output()

        # A frame shorter than its handler reads is refused, and the connection goes on.
        peer.send(bytes([0xC1, 0x05, 0x06, 0x00, 0x00]))
        assert k.wait_for("error-L2 : CKestrinProtocol::JGGetCharacterInfo"), k.output()
        peer.send(ks.char_list("test3", 26))
        assert ks.parse_char_list(peer.expect(0x01))["index"] == 26
    finally:
        for p in (peer, quorin, stranger):
            if p:
                p.close()
        code = k.stop()
    assert code == 0, k.output()


def test_a_burst_of_saves_stores_each_characters_last_values_in_the_order_sent(tmp_path, database, programs):
    # Sent in one write, the saves wait in the storage queue while the ones before them run: each is stored with
    # its own values, one after the other, with or without the name record, and a refused one changes nothing.
    ports = free_ports(3)
    work = storage_kestrin_folder(tmp_path, database, ports)
    k = programs("Kestrin", work)
    peer = None
    names = ["Burst1", "Burst2", "Burst3"]
    sent = []  # (account, name, values) in the order sent
    try:
        assert k.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports[1]} ]"), k.output()
        peer = ks.KestrinPeer("127.0.0.1", ports[1])
        assert peer.register(55901, "Valdor-e2e", 0)[3] == 1
        peer.send(ks.char_list("test3", 39))  # the account's first list makes its row
        peer.expect(0x01)
        for index, name in enumerate(names):
            peer.send(ks.char_create("test3", name, 0x10, 40 + index))
            assert ks.parse_char_create(peer.expect(0x04))["result"] == 1
        frames = []
        for n in range(30):
            account, name = "test3", "Aldric" if n == 17 else names[n % len(names)]
            # A character's items stay: after its first save claimed their serials, the next is the one UPDATE.
            values = dict(SAVED, Money=5000 + n, cLevel=100 + n, MarryName=f"Mate{n}",
                          Inventory=pattern(ks.INVENTORY_SIZE, n % len(names)))
            sent.append((account, name, values))
            frames.append(ks.char_save(account, name, values, name_record=1 if n % 7 == 3 else 0))
        peer.send(b"".join(frames))
        assert k.wait_for("[test3] save refused: character [Aldric] belongs to account [test1]"), k.output()
        for index, name in enumerate(names):
            last = [values for account, saved, values in sent if saved == name][-1]
            peer.send(ks.char_load("test3", name, 60 + index))
            loaded = ks.parse_char_load(peer.expect(0x06, timeout=30))
            peer.expect(0x60)
            for field, _, _, kind in ks.CHARACTER_FIELDS:
                want = last[field]
                if isinstance(kind, int) and isinstance(want, str):
                    want = ks.text(want, kind)
                assert loaded[field] == want, (name, field)
        assert psql(database, "SELECT cLevel FROM vyronline.Character WHERE Name = 'Aldric'") == "12"
    finally:
        if peer:
            peer.close()
        code = k.stop()
    assert code == 0, k.output()
    # Each save's one UPDATE went to the statement log in the order the saves were sent (the refused one's owner
    # was read first: it ran none).
    lines = [line for log in sorted((work / "SQL_LOG").iterdir())
             for line in log.read_text(errors="replace").splitlines() if "UPDATE Character SET cLevel=" in line]
    assert [int(re.search(r"Money=(-?\d+)", line).group(1)) for line in lines] == \
        [values["Money"] for _, name, values in sent if name != "Aldric"], lines
