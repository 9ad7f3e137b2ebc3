"""Two world servers on one real Kestrin and its extended storage service, played by test peers written from the
message tables: a guild made on one is seen on the other, and a friend letter sent from one arrives on the other.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
from support import free_ports, needs_postgres, psql, storage_kestrin_folder
from tests.client import kestrin_peer as ks
from tests.client import quorin_peer as qs

pytestmark = needs_postgres


def world_server(ports, code):
    """A world server: registered on the storage service, then logged in on the extended service."""
    storage = ks.KestrinPeer("127.0.0.1", ports[1])
    storage.register(55901 + code, f"Valdor-{code}", code)
    quorin = ks.KestrinPeer("127.0.0.1", ports[2])
    quorin.send(ks.server_login(55901 + code, f"Valdor-{code}", code))
    assert quorin.expect(0x00) == b"\xc1\x08\x00\x01\x00\x00\x00\x00"
    return storage, quorin


def test_a_guild_and_a_letter_cross_from_one_world_server_to_the_other(tmp_path, database, programs):
    ports = free_ports(3)
    k = programs("Kestrin", storage_kestrin_folder(tmp_path, database, ports))
    peers = []
    try:
        assert k.wait_for(f"[IOCP] ST_EXKESTRIN Start! PORT [ {ports[2]} ]"), k.output()
        assert k.has("[SUCCESS] - EXKESTRIN CONNECT MSSQL SUCCESS"), k.output()
        storage_a, a = world_server(ports, 0)
        storage_b, b = world_server(ports, 1)
        peers += [storage_a, a, storage_b, b]

        # World server 0 makes the guild; world server 1 hears of it, its member list and its master.
        mark = bytes((i * 5 + 1) & 0xFF for i in range(32))
        a.send(qs.guild_create("Wolves", "Halvard", 0x0102, mark, 1))
        made = qs.parse_guild_create(a.expect(0x30))
        assert made["result"] == 1 and made["flag"] == 1 and made["index"] == 0x0102
        seen = qs.parse_guild_create(b.expect(0x30))
        assert seen == {**made, "flag": 0}
        assert seen["guild"] == "Wolves" and seen["master"] == "Halvard" and seen["mark"] == mark
        listed = qs.parse_member_list(b.expect(0x36))
        assert listed == {"number": made["number"], "guild": "Wolves", "master": "Halvard", "mark": mark, "type": 1,
                          "members": [("Halvard", 128, 255)]}
        assert qs.parse_member_info(b.expect(0x35)) == {"guild": "Wolves", "member": "Halvard", "status": 128,
                                                        "type": 1, "server": 0}
        assert qs.parse_member_list(a.expect(0x36)) == listed
        assert [qs.relationship_list(a.expect(0xE7))["type"] for _ in range(2)] == [1, 2]
        assert qs.parse_member_info(a.expect(0x35))["member"] == "Halvard"
        assert psql(database, "SELECT Number || ' ' || G_Master FROM vyronline.Guild WHERE G_Name = 'Wolves'") == \
            f"{made['number']} Halvard"

        # A character of world server 1 joins from there: both servers hear it.
        b.send(ks.c1(0x32, 25, [(3, ks.text("Wolves", 9)), (12, ks.text("Brannoc", 11)), (23, b"\x00\x07")]))
        joined = b.expect(0x32)
        assert joined[3:5] == b"\x01\x01" and ks.read_text(joined[16:27]) == "Brannoc" and joined[28:30] == b"\x01\x00"
        assert a.expect(0x32)[3:5] == b"\x01\x00"
        assert [qs.relationship_list(b.expect(0xE7))["master"] for _ in range(2)] == [made["number"]] * 2
        for peer in (b, a):
            assert qs.parse_member_info(peer.expect(0x35)) == {"guild": "Wolves", "member": "Brannoc", "status": 0,
                                                               "type": 1, "server": 1}

        # Friend mail: Brannoc plays on world server 1; Halvard on 0 writes to him.
        b.send(qs.friend_enter("Brannoc", 20, 1))
        assert qs.parse_friend_list(b.expect(0x60)) == {"index": 20, "name": "Brannoc", "server": 1, "friends": []}
        a.send(qs.friend_enter("Halvard", 10, 0))
        assert qs.parse_friend_list(a.expect(0x60))["name"] == "Halvard"
        body = bytes((i * 3 + 7) & 0xFF for i in range(600))
        photo = bytes(range(18))
        a.send(qs.mail_send(10, 0x01020304, "Halvard", "Brannoc", "Meet at dawn", body, photo, 2, 5))
        assert qs.parse_mail_result(a.expect(0x70)) == {"index": 10, "sender": "Halvard", "result": 1,
                                                        "echo": 0x01020304}
        header = qs.parse_mail_header(b.expect(0x71))
        assert header["index"] == 20 and header["sender"] == "Halvard" and header["recipient"] == "Brannoc"
        assert header["subject"] == "Meet at dawn" and header["read"] == 2 and header["memo"] > 10
        b.send(qs.mail_read(20, header["memo"], "Brannoc"))
        letter = qs.parse_mail_read(b.expect(0x72))
        assert letter == {"index": 20, "name": "Brannoc", "memo": header["memo"], "photo": photo, "dir": 2, "act": 5,
                          "text": body}
        assert psql(database, "SELECT bRead FROM vyronline.T_FriendMail") == "1"
    finally:
        for p in peers:
            p.close()
        code = k.stop()
    assert code == 0, k.output()
