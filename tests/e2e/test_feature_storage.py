"""The feature storage of the real Kestrin on a database of its own: a test peer written from the message tables
stores and lists time-limited items, saves and loads episode quests on their own queue, whispers through the
storage service to its own server group, and keeps cash shop balances, chat block lists, play time and a bomb hunt
board. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

import pytest

from support import TWO_SERVER_MAP_INFO, free_ports, kestrin_folder, needs_postgres, psql
from tests.client import kestrin_peer as ks

pytestmark = needs_postgres


def write_workdir(tmp_path, db, ports):
    (tmp_path / "Data").mkdir()
    (tmp_path / "Data" / "MapServerInfo.xml").write_text(TWO_SERVER_MAP_INFO)
    return kestrin_folder(tmp_path, db, ports, sample=False, settings={
        "MAX_SERVER": 4, "KestrinOnlyMode": 0, "UsePellam": 0, "UseKestrin": 1, "UseExKestrin": 0,
        "DisplayAllQueries": 0, "MapServerInfoPath": "..\\Data\\MapServerInfo.xml",
    })


@pytest.fixture
def kestrin(tmp_path, database, programs):
    """Kestrin and a test peer registered as world server 0; Kestrin must stop cleanly afterwards."""
    ports = free_ports(3)
    k = programs("Kestrin", write_workdir(tmp_path, database, ports))
    link = None
    try:
        assert k.wait_for(f"[IOCP] ST_KESTRIN Start! PORT [ {ports[1]} ]"), k.output()
        link = ks.KestrinPeer("127.0.0.1", ports[1])
        assert link.register(55901, "Valdor-e2e", 0)[3] == 1
        assert k.wait_for("[Kestrin] Valdor(0)(0) connect"), k.output()
        yield k, link
    finally:
        if link:
            link.close()
        code = k.stop()
    assert code == 0, k.output()


@pytest.fixture
def peer(kestrin):
    return kestrin[1]


def test_items_quests_and_whispers_round_trip(peer):
    now = int(time.time())
    peer.send(ks.period_item_insert(4001, 12, "Tess", 1, 0x1C0D, 0x99, 3600, now, now + 3600))
    inserted = peer.expect(0xD0)
    assert len(inserted) == 56 and inserted[3] == 0x01 and inserted[10] == 0
    assert struct.unpack_from("<Q", inserted, 24)[0] == 0x99
    peer.send(ks.period_item_list(4001, 12, "Tess"))
    expired = peer.expect(0xD0)
    assert expired[:5] == b"\xc2\x03\x90\xd0\x03" and expired[8] == 0
    entry = peer.expect(0xD0)
    assert entry[:4] == b"\xc1\x30\xd0\x05" and struct.unpack_from("<qqqH", entry, 16) == (
        0x99, now, now + 3600, 0x1C0D)
    assert peer.expect(0xD0) == b"\xc1\x0c\xd0\x04\x0c\x00\x00\x01" + struct.pack("<I", 4001)

    blocks = bytes(range(1, 16))
    peer.send(ks.quest_exp_save("Tess", [(3, 7, 2, blocks, now, now + 60)]))
    peer.send(ks.quest_exp_load(77, "Tess"))
    loaded = peer.expect(0xF6)
    assert loaded == (b"\xc2\x00\x34\xf6\x01\x00\x00\x00" + struct.pack("<i", 77)
                      + ks.quest_exp_record(3, 7, 2, blocks, now, now + 60))

    peer.send(ks.whisper(0, 5, "Ann", "Tess", "over here"))
    relayed = peer.expect(0xC2)
    assert relayed[:8] == b"\xc1\x80\xc2\x00\x00\x00\x00\x00" and relayed[12:] == ks.whisper(
        0, 5, "Ann", "Tess", "over here")[12:]
    peer.send(ks.group_server_count(0))
    assert peer.expect(0xC3) == b"\xc1\x06\xc3\x01\x01\x00"


def test_balances_block_lists_play_time_and_boards_round_trip(peer):
    peer.send(ks.cash_point_change(0x30, 3, "acc9", 30, 2147483600, 5))
    peer.send(ks.cash_point_change(0x30, 3, "acc9", 0, 100, 0))
    peer.send(ks.cash_point_change(0x31, 3, "acc9", 50, 47, 0))
    peer.send(ks.cash_point_read(3, "acc9"))
    assert peer.expect(0x18) == (b"\xc1\x20\x18\x00\x03\x00" + ks.text("acc9", 11) + bytes(3)
                                 + struct.pack("<iii", 0, 2147483600, 5))

    peer.send(ks.chat_block_change(0x01, 7, "Tess", 3, "Ann"))
    peer.send(ks.chat_block_change(0x01, 7, "Tess", 7, "Bram"))
    peer.send(ks.chat_block_change(0x02, 7, "Tess", 0, "Bram"))
    peer.send(ks.chat_block_list(7, "Tess"))
    entries = bytearray(260)
    entries[3 * 13:4 * 13] = b"\x01\x03" + ks.text("Ann", 11)
    assert peer.expect(0x6E) == (b"\xc2\x01\x1c\x6e\x00" + bytes(3) + struct.pack("<i", 7) + bytes(11)
                                 + b"\x01" + bytes(entries))

    peer.send(ks.play_time_save(4, "acc9", 5400, 3))
    peer.send(ks.play_time_load(4, "acc9"))
    assert peer.expect(0x79) == (b"\xc1\x1c\x79\x03" + struct.pack("<i", 4) + ks.text("acc9", 11) + bytes(1)
                                 + struct.pack("<iB", 5400, 3) + bytes(3))

    board = "0123456789" * 4 + "01234567"
    peer.send(ks.bomb_hunt(0x21, "acc9", "Tess", 5, 1234, 1, board))
    peer.send(ks.bomb_hunt(0x20, "acc9", "Tess", 5))
    assert peer.expect(0xE8) == (b"\xc1\x44\xe8\x20" + struct.pack("<i", 5) + bytes(4)
                                 + struct.pack("<iB", 1234, 1) + board.encode() + bytes(3))
    peer.send(ks.bomb_hunt(0x22, "acc9", "Tess", 5))
    peer.send(ks.bomb_hunt(0x20, "acc9", "Tess", 5))
    assert peer.expect(0xE8)[8] == 1


def test_a_burst_beyond_a_receive_queue_is_stored_whole_before_its_confirmation_is_answered(kestrin, database):
    """60,000 play-time saves (a queue holds 50,000) and the confirmation a world server asks behind them, sent at
    once: the confirmation comes back only when every save is a row, and none was refused."""
    k, link = kestrin
    saves = 60000
    burst = b"".join(ks.play_time_save(n % 1000, f"burst{n:05d}", n, n % 7) for n in range(saves))
    link.sock.settimeout(300)
    link.send(burst + ks.saves_confirm(4711))
    assert link.expect(0x0D, timeout=300) == ks.saves_confirm(4711)
    stored = psql(database, "SELECT count(*), sum(PlayTime), sum(Grade) FROM vyronline.T_PlayTimeEvent "
                            "WHERE AccountID LIKE 'burst%'")
    assert stored == f"{saves}|{sum(range(saves))}|{sum(n % 7 for n in range(saves))}"
    assert "[KS Queue (1)] full: the frames of slot" in k.text(), "the burst never filled the queue"
    assert "Frame refused" not in k.text()
