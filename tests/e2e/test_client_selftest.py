"""Self-tests of the scripted world-server client: framing, XOR step, packet cipher, message layouts, and the
road against a small stand-in server written from the server side of the same rules. No real server runs."""
import socket
import struct
import subprocess
import sys
import threading

import pytest
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

from support import ROOT
from tests.client import messages as msg
from tests.client import valdor_client
from tests.client.valdor_client import Kicked, ValdorClient
from tests.client.frames import (
    DEFAULT_FRAME_XOR_TABLE,
    DEFAULT_PACKET_CIPHER_KEY,
    CipherSettings,
    ClientFramer,
    Closed,
    FrameCutter,
    FrameError,
    FrameSocket,
    NoFrame,
    PacketCipher,
    read_ini_value,
    xor_encode,
    xor_undo,
)


# ---- the server's side, written out from the rules (independent of the client's code) ---------------------

def server_decipher(data, key):
    count = data[-1]
    n = len(data) - 1 - count
    dec = Cipher(algorithms.AES(key), modes.ECB()).decryptor()
    covered = (n + 15) // 16 * 16
    return (dec.update(data[:covered]) + dec.finalize())[:n]


def server_encipher(plain, key):
    pad = 16 - len(plain) % 16
    enc = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
    return enc.update(plain + bytes(pad)) + enc.finalize() + bytes([pad])


def server_undo_xor(frame, table):
    """byte[i] ^= byte[i-1] ^ table[i % 32] for i = n-1 down to h+1, byte[i-1] still as received."""
    h = 2 if frame[0] in (0xC1, 0xC3) else 3
    out = bytearray(frame)
    for i in range(len(out) - 1, h, -1):
        out[i] = frame[i] ^ frame[i - 1] ^ table[i % 32]
    return bytes(out)


def server_receive(wire, key=DEFAULT_PACKET_CIPHER_KEY, table=DEFAULT_FRAME_XOR_TABLE):
    """(plain frame, enciphered) as the engine hands it on: decipher and re-head C3/C4, then undo XOR."""
    if wire[0] == 0xC3:
        plain = server_decipher(wire[2:], key)
        return server_undo_xor(bytes([0xC1, len(plain) + 2]) + plain, table), True
    if wire[0] == 0xC4:
        plain = server_decipher(wire[3:], key)
        size = len(plain) + 3
        return server_undo_xor(bytes([0xC2, size >> 8, size & 0xFF]) + plain, table), True
    return server_undo_xor(wire, table), False


def server_send(frame, key=DEFAULT_PACKET_CIPHER_KEY):
    """C3: bytes 1.. enciphered behind C3 + size; C4: bytes 2.. behind C4 + two size bytes."""
    if frame[0] == 0xC3:
        text = server_encipher(frame[1:], key)
        return bytes([0xC3, len(text) + 2]) + text
    if frame[0] == 0xC4:
        text = server_encipher(frame[2:], key)
        size = len(text) + 3
        return bytes([0xC4, size >> 8, size & 0xFF]) + text
    return frame


def server_walk_cells(frame):
    """The cells a walk request sets up, by the walk handler's path set-up."""
    x, y, count = frame[3], frame[4], frame[5] & 0x0F
    cells = [(x, y)]
    for i in range(1, count + 1):
        byte = frame[5 + (i + 1) // 2]
        d = byte >> 4 if i % 2 == 1 else byte & 0x0F
        dx, dy = msg.DIRECTIONS[d]
        x, y = x + dx, y + dy
        cells.append((x, y))
    return cells


# ---- the XOR step ------------------------------------------------------------------------------------

ONLY_T1 = bytes([0, 0xFF] + [0] * 30)

XOR_CASES = [
    # (plain, table, what goes on the wire), worked out by hand from the chaining rule
    ("C1 06 00 41 42 43", DEFAULT_FRAME_XOR_TABLE, "C1 06 00 C5 8C 30"),
    ("C2 00 06 F3 00 01", DEFAULT_FRAME_XOR_TABLE, "C2 00 06 F3 F8 06"),
    ("C1 03 0E", DEFAULT_FRAME_XOR_TABLE, "C1 03 0E"),
    # the table is indexed by the byte's position in the frame, modulo 32: only position 33 picks up T[1]
    ("C1 22" + " 00" * 32, ONLY_T1, "C1 22" + " 00" * 31 + " FF"),
]


@pytest.mark.parametrize("plain,table,wire", XOR_CASES)
def test_xor_step_matches_hand_worked_frames(plain, table, wire):
    plain, wire = bytes.fromhex(plain), bytes.fromhex(wire)
    assert xor_encode(plain, table) == wire
    assert server_undo_xor(wire, table) == plain
    assert xor_undo(wire, table) == plain


def test_xor_step_round_trips_through_the_servers_undo():
    for n in (3, 4, 5, 31, 32, 33, 200, 255):
        frame = bytes([0xC1, n]) + bytes((i * 37 + 11) & 0xFF for i in range(n - 2))
        assert server_undo_xor(xor_encode(frame, DEFAULT_FRAME_XOR_TABLE), DEFAULT_FRAME_XOR_TABLE) == frame


# ---- the packet cipher --------------------------------------------------------------------------------

FIPS_KEY = bytes(range(32))
FIPS_PLAIN = bytes.fromhex("00112233445566778899aabbccddeeff")
FIPS_CIPHER = bytes.fromhex("8ea2b7ca516745bfeafc49904b496089")


def test_cipher_blocks_are_aes256_each_on_its_own_with_zero_padding():
    cipher = PacketCipher(FIPS_KEY)
    out = cipher.encrypt(FIPS_PLAIN)
    assert len(out) == 33 and out[-1] == 16
    assert out[:16] == FIPS_CIPHER
    # the padding block is 16 zeros, the same block a 1-byte zero text pads to
    assert out[16:32] == cipher.encrypt(b"\0")[:16]
    # no chaining: equal blocks encipher equally
    twice = cipher.encrypt(FIPS_PLAIN * 2)
    assert twice[:16] == twice[16:32] == FIPS_CIPHER


@pytest.mark.parametrize("length,cipher_length,count", [(1, 17, 15), (15, 17, 1), (16, 33, 16), (17, 33, 15),
                                                        (157, 161, 3), (16367, 16369, 1)])
def test_cipher_lengths(length, cipher_length, count):
    cipher = PacketCipher(DEFAULT_PACKET_CIPHER_KEY)
    plain = bytes((i * 7) & 0xFF for i in range(length))
    out = cipher.encrypt(plain)
    assert (len(out), out[-1]) == (cipher_length, count)
    assert cipher.decrypt(out) == plain
    assert server_decipher(out, DEFAULT_PACKET_CIPHER_KEY) == plain


@pytest.mark.parametrize("length", [0, 16368])
def test_cipher_refuses_lengths_outside_its_range(length):
    with pytest.raises(FrameError):
        PacketCipher(DEFAULT_PACKET_CIPHER_KEY).encrypt(bytes(length))


def _with_count(count):
    return server_encipher(b"abc", DEFAULT_PACKET_CIPHER_KEY)[:16] + bytes([count])


@pytest.mark.parametrize("data,why", [
    (bytes(32), "not 1 more than a multiple of 16"),
    (b"", "empty"),
    (_with_count(16), "a count of 16 over one block leaves no plain text"),
    (_with_count(17), "count above 16"),
    (_with_count(0), "count 0"),
    (PacketCipher(bytes(32)).encrypt(b"x"), "another key: the padding does not decipher to zeros"),
])
def test_decipher_refuses_malformed_ciphertext(data, why):
    with pytest.raises(FrameError):
        PacketCipher(DEFAULT_PACKET_CIPHER_KEY).decrypt(data)


# ---- whole frames ---------------------------------------------------------------------------------------

def _login_frame():
    return msg.login("tester", "secret", "MACHINE-1", 1234, b"10405", "TestSerial012345")


@pytest.mark.parametrize("frame,encipher,wire_kind", [
    (_login_frame(), True, 0xC3),
    (msg.logout(1), True, 0xC3),
    (msg.character_list_request(), False, 0xC1),
    (bytes([0xC2, 0x01, 0x2C, 0x77]) + bytes(range(256)) + bytes(40), True, 0xC4),
    (bytes([0xC2, 0x00, 0x08, 0x77, 1, 2, 3, 4]), False, 0xC2),
])
def test_client_frames_reach_the_server_as_sent(frame, encipher, wire_kind):
    wire = ClientFramer().wrap(frame, encipher)
    assert wire[0] == wire_kind
    size = wire[1] if wire_kind in (0xC1, 0xC3) else (wire[1] << 8) | wire[2]
    assert size == len(wire)
    assert server_receive(wire) == (frame, encipher)


def test_login_goes_out_as_a_163_byte_c3_frame():
    assert len(ClientFramer().wrap(_login_frame(), True)) == 163


def test_a_c1_frame_too_long_for_a_c3_size_byte_is_refused():
    frame = bytes([0xC1, 255, 0x77]) + bytes(252)
    with pytest.raises(FrameError):
        ClientFramer().wrap(frame, True)
    with pytest.raises(FrameError):
        ClientFramer().wrap(bytes([0xC1, 9, 0x77]), False)  # size field does not match


@pytest.mark.parametrize("frame", [
    bytes([0xC3, 40, 0xF3, 0x04]) + bytes(range(36)),
    bytes([0xC4, 0x01, 0x31, 0xF3, 0x10, 23]) + bytes(i & 0xFF for i in range(13 * 23)),
    bytes([0xC1, 5, 0xF1, 0x01, 1]),
])
def test_server_frames_decipher_to_what_the_server_built(frame):
    plain, enciphered = ClientFramer().unwrap(server_send(frame))
    assert plain == frame and enciphered == (frame[0] in (0xC3, 0xC4))


def test_a_server_frame_whose_inner_size_is_wrong_is_refused():
    wire = server_send(bytes([0xC3, 41, 0xF3, 0x04]) + bytes(36))  # size byte says 41, frame has 40
    with pytest.raises(FrameError):
        ClientFramer().unwrap(wire)


# ---- cutting the stream -----------------------------------------------------------------------------------

def test_frames_are_cut_whatever_the_chunking():
    a = bytes([0xC1, 5, 0xF1, 0x01, 1])
    b = bytes([0xC2, 0x00, 0x06, 0x21, 1, 2])
    stream = a + b
    for cut in range(len(stream) + 1):
        cutter = FrameCutter()
        got = []
        for chunk in (stream[:cut], stream[cut:]):
            cutter.feed(chunk)
            while (frame := cutter.next_frame()) is not None:
                got.append(frame)
        assert got == [a, b], cut


@pytest.mark.parametrize("stream", ["C5 04 00 00", "C1 00 00", "C1 02 00", "C2 00 03 00"])
def test_a_broken_frame_head_is_an_error(stream):
    cutter = FrameCutter()
    cutter.feed(bytes.fromhex(stream))
    with pytest.raises(FrameError):
        cutter.next_frame()


def test_the_socket_reader_times_out_and_sees_the_close():
    mine, theirs = socket.socketpair()
    with mine, theirs:
        link = FrameSocket(mine)
        theirs.sendall(bytes([0xC1, 5, 0xF1]))
        with pytest.raises(NoFrame):
            link.read_frame(0.05)
        theirs.sendall(bytes([0x01, 0x01, 0xC1, 4]))
        assert link.read_frame(1.0) == bytes([0xC1, 5, 0xF1, 0x01, 0x01])
        theirs.close()
        with pytest.raises(Closed):
            link.read_frame(1.0)


# ---- message layouts ----------------------------------------------------------------------------------------

def test_login_layout():
    f = msg.login("abc", "pw", "MACHINE-1", 0x01020304, b"10405", "TestSerial012345", key=bytes([0x4B, 0xD2, 0x19]))
    assert len(f) == 159 and f[:4] == bytes([0xC1, 159, 0xF1, 0x01])
    assert f[4:14] == bytes.fromhex("2A B0 7A 4B D2 19 4B D2 19 4B")  # "abc" and zeros, scrambled
    assert f[14:17] == bytes([ord("p") ^ 0x4B, ord("w") ^ 0xD2, 0x19])
    assert f[34:58] == b"MACHINE-1".ljust(24, b"\0")
    assert f[58:134] == bytes(76)
    assert f[134:138] == bytes([4, 3, 2, 1])
    assert f[138:143] == b"10405" and f[143:159] == b"TestSerial012345"


@pytest.mark.parametrize("version,sent", [("1.04.05", b"10405"), ("2.1.3", b"21300"), ("12.345.678", b"13467")])
def test_client_version_text(version, sent):
    assert msg.client_version_bytes(version) == sent


@pytest.mark.parametrize("frame,expected", [
    (msg.character_list_request(), "C1 04 F3 00"),
    (msg.character_create("Hero", 0x20), "C1 0F F3 01" + " 48 65 72 6F" + " 00" * 6 + " 20"),
    (msg.character_select("Hero", 2), "C1 0F F3 03" + " 48 65 72 6F" + " 00" * 6 + " 02"),
    (msg.logout(2), "C1 05 F1 02 02"),
    (msg.live_report(0x12345678), "C1 07 0E 34 12 78 56"),
    (msg.walk(100, 120, [3, 5, 7]), "C1 08 D7 64 78 33 35 70"),
    (msg.walk(9, 9, []), "C1 06 D7 09 09 00"),
    (msg.position_set(7, 8), "C1 05 10 07 08"),
    (msg.teleport(0x0102, 7, 8), "C1 08 1C 00 02 01 07 08"),
    (msg.target_teleport(0x0205, 7, 8), "C1 07 B0 05 02 07 08"),
    (msg.move_command(0x11223344, 0x0203, 5), "C1 0B 8E 02 44 33 22 11 03 02 05"),
    (msg.map_loaded(), "C1 04 F3 12"),
    (msg.chat("Hero", "hi"), "C1 10 00 48 65 72 6F" + " 00" * 6 + " 68 69 00"),
    (msg.level_up_point(2), "C1 05 F3 06 02"),
    (msg.item_pickup(0x0102), "C1 05 22 01 02"),
    (msg.item_drop(130, 131, 12), "C1 06 23 82 83 0C"),
    (msg.item_move(0, 12, bytes(range(1, 13)), 0, 0), "C1 13 24 00 0C 01 02 03 04 05 06 07 08 09 0A 0B 0C 00 00"),
])
def test_client_message_bytes(frame, expected):
    assert frame == bytes.fromhex(expected)


def test_delete_whisper_and_map_server_auth_layouts():
    d = msg.character_delete("Hero", "1234567")
    assert len(d) == 34 and d[4:8] == b"Hero" and d[14:21] == b"1234567" and d[21:] == bytes(13)
    w = msg.whisper("Friend", "psst")
    assert len(w) == 103 and w[2] == 0x02 and w[3:9] == b"Friend" and w[13:17] == b"psst"
    a = msg.map_server_auth("abc", b"12345678", [1, 2, 3, 4, 5], 9, key=bytes([0x4B, 0xD2, 0x19]))
    assert len(a) == 48 and a[:4] == bytes([0xC1, 48, 0xB1, 0x01]) and a[4:7] == bytes([0x2A, 0xB0, 0x7A])
    assert a[16:24] == b"12345678" and struct.unpack_from("<6I", a, 24) == (1, 2, 3, 4, 5, 9)


@pytest.mark.parametrize("cells", [
    [(10, 10), (11, 10), (12, 10), (13, 11)],
    [(50, 50), (49, 49)],
    [(0, 5)] + [(i, 5) for i in range(1, 15)],
])
def test_a_walk_sets_up_the_path_it_was_built_from(cells):
    frame = msg.walk(*cells[0], msg.directions_of_path(cells))
    assert server_walk_cells(frame) == cells


def test_walk_limits():
    with pytest.raises(ValueError):
        msg.walk(0, 0, [3] * 15)
    with pytest.raises(ValueError):
        msg.directions_of_path([(0, 0), (2, 0)])


def _notice(text):
    return bytes([0xC1, len(text) + 17, 0x0D, 1]) + bytes(9) + text.encode() + bytes(4)


def _list_entry(slot, name, level, appearance0):
    e = bytearray(36)
    e[0] = slot
    e[1:1 + len(name)] = name.encode()
    struct.pack_into("<H", e, 12, level)
    e[15] = appearance0
    e[33] = 0x80
    return bytes(e)


def _character_info():
    f = bytearray(96)
    f[0:4] = bytes([0xC3, 96, 0xF3, 0x03])
    f[4:6] = bytes([130, 125])
    struct.pack_into("<H", f, 6, 3)
    struct.pack_into(">Q", f, 9, 1234567)
    struct.pack_into("<H", f, 36, 80)
    struct.pack_into("<H", f, 38, 110)
    struct.pack_into("<I", f, 52, 50000)
    struct.pack_into("<I", f, 92, 0xDEADBEEF)
    return bytes(f)


def _player_record():
    r = bytearray(62)  # 60 + 2 buffs
    r[0:4] = bytes([0x81, 0x05, 140, 141])
    r[22:26] = b"Hero"
    r[34] = (5 << 4) | 3
    struct.pack_into(">H", r, 45, 321)
    r[47:51] = bytes([0x01, 0x03, 0x02, 0x04])  # 0x01020304 in the 24-31, 8-15, 16-23, 0-7 order
    r[58] = 2
    r[59:61] = bytes([18, 98])
    return bytes(r)


def _monster_record(index, buffs):
    r = bytearray(21 + len(buffs))
    r[0:2] = bytes([index >> 8, index & 0xFF])
    struct.pack_into(">H", r, 2, 0x0123)
    r[4:6] = bytes([20, 21])
    struct.pack_into(">H", r, 10, 44)
    r[20] = len(buffs)
    r[21:] = bytes(buffs)
    return bytes(r)


def _c2(head, count, records):
    body = bytes([head, count]) + records
    size = 3 + len(body)
    return bytes([0xC2, size >> 8, size & 0xFF]) + body


PARSE_CASES = [
    (bytes([0xC1, 12, 0xF1, 0x00, 1, 0x01, 0x2A]) + b"10405", "greeting", {"index": 0x12A, "version": "10405"}),
    (bytes([0xC1, 5, 0xF1, 0x01, 0]), "login_result", {"result": 0, "meaning": "wrong password"}),
    (_notice("0123456789"), "notice", {"type": 1, "text": "0123456789"}),
    (bytes([0xC1, 9 + 72, 0xF3, 0x00, 4, 0, 2, 5, 1]) + _list_entry(0, "Hero", 17, 0x28)
     + _list_entry(3, "Mage", 400, 0x1C),
     "character_list", {"class_flags": 4, "count": 2, "constant": 5, "warehouse_level": 1}),
    (_character_info(), "character_info", {"x": 130, "y": 125, "map": 3, "experience": 1234567, "life": 80,
                                            "max_life": 110, "money": 50000, "server_tick": 0xDEADBEEF}),
    (bytes([0xC1, 14, 0xFA, 0x0A]) + struct.pack("<5H", 1, 2, 0, 0, 0), "reset_counts", {"resets": [1, 2, 0, 0, 0]}),
    (bytes([0xC1, 8, 0xD7, 0x01, 0x2A, 11, 12, 0x30]), "walk", {"index": 0x12A, "x": 11, "y": 12, "dir": 3}),
    (bytes([0xC1, 4, 0x0C, 0x00]), "whisper_failure", {"code": 0}),
    (bytes([0xC1, 17, 0x02]) + b"Friend\0\0\0\0" + b"hey\0", "whisper", {"sender": "Friend", "text": "hey"}),
    (bytes([0xC1, 20, 0x00]) + b"Hero\0\0\0\0\0\0" + b"hello\0\0", "chat", {"speaker": "Hero", "text": "hello"}),
    (bytes([0xC1, 8, 0x14, 2, 0x01, 0x2A, 0x00, 0x07]), "destroy_objects", {"indexes": [0x12A, 7]}),
    (bytes([0xC2, 0, 9, 0x21, 2, 0, 1, 1, 0]), "destroy_items", {"slots": [1, 256]}),
    (bytes([0xC1, 6, 0xF1, 0xFE, 2, 1]), "event_state", {"event": 2, "state": 1}),
    (bytes([0xC1, 28, 0xEC, 0x25]) + struct.pack("<10Hf", 70000 & 0xFFFF, 5, 0, 0, 0, 0, 0, 0, 0, 0, 1.5),
     "stat_points", {"strength": 4464, "added_strength": 5, "mana_recovery": 1.5}),
    (bytes([0xC3, 40, 0xF3, 0x04, 9, 8]) + bytes(12) + struct.pack(">Q", 77) + bytes(2)
     + struct.pack("<3i", -1, 5, 6),
     "respawn", {"x": 9, "y": 8, "experience": 77, "money": -1, "life32": 5}),
    (bytes([0xC1, 0x94, 0xEC, 0x29]) + bytes(144), "extended_stats", {"flags": [0, 0, 0]}),
    (bytes([0xC1, 0x8C, 0xEC, 0x26]) + bytes(72) + struct.pack("<i", 40) + bytes(60), "elemental",
     {"bonus_points": 40}),
    (bytes([0xC4, 0, 19, 0xF3, 0x10, 1, 12]) + bytes(12), "inventory",
     {"items": [{"position": 12, "item": "00" * 12}]}),
    (bytes([0xC3, 11, 0x1C, 0, 1, 0, 2, 0, 104, 232, 1]), "teleport", {"gate": 1, "map": 2, "x": 104, "y": 232,
                                                                   "dir": 1}),
    (bytes([0xC3, 18, 0x22, 0xFE, 0, 0]) + struct.pack(">I", 13000) + bytes(8), "money", {"money": 13000}),
    (bytes([0xC1, 5, 0x8E, 0x03, 2]), "move_window_answer", {"result": 2}),
    (bytes([0xC3, 15, 0x22, 0xFE, 0, 7]) + struct.pack(">I", 13000) + bytes(5), "money", {"slot": 7, "money": 13000}),
    (bytes([0xC3, 18, 0x22, 12, 1, 2]) + bytes(range(12)), "pickup", {"result": 12, "slot": 0x102,
                                                                      "item": bytes(range(12)).hex()}),
    (bytes([0xC3, 6, 0x22, 0xFF, 0, 9]), "pickup", {"result": 0xFF, "slot": 9, "item": None}),
    (bytes([0xC1, 5, 0x23, 1, 12]), "drop", {"result": 1, "position": 12}),
    (bytes([0xC3, 17, 0x24, 0, 5]) + bytes(range(12)), "item_move", {"result": 0, "position": 5,
                                                                     "item": bytes(range(12)).hex()}),
    (bytes([0xC1, 18, 0x25, 0x01, 0x2A, 1, 0x26]) + bytes(10) + bytes([3]), "equipment",
     {"index": 0x12A, "position": 2, "glow": 6, "element": 3}),
    (bytes([0xC1, 6, 0x2A, 12, 3, 0]), "durability", {"position": 12, "durability": 3}),
    (bytes([0xC1, 24, 0xF3, 0x13, 0x01, 0x2A]) + bytes(range(18)), "appearance",
     {"index": 0x12A, "appearance": bytes(range(18)).hex()}),
    (bytes([0xC1, 4, 0x77, 0x01]), "opaque", {"head": 0x77, "sub": None}),
    (bytes([0xC3, 5, 0xF1, 0x02, 0xFF]), "close_result", {"result": 0xFF}),
    (bytes([0xC1, 32, 0xF3, 0x05]) + struct.pack("<10H2I", 2, 5, 120, 40, 30, 25, 0, 3, 0, 3, 70120, 40),
     "level_up", {"level": 2, "level_up_points": 5, "max_life16": 120, "max_life": 70120, "max_mana": 40}),
    (bytes([0xC1, 16, 0xF3, 0x06, 0x12, 0]) + struct.pack("<3HI", 102, 30, 25, 102), "level_up_point",
     {"result": 0x12, "maximum16": 102, "max_shield": 30, "maximum": 102}),
    (bytes([0xC1, 7, 0xF3, 0x08, 0x01, 0x2A, 4]), "pk_level", {"index": 0x12A, "pk_level": 4}),
    (bytes([0xC1, 9, 0x17, 0x01, 0x2A, 0, 12, 0x00, 0x05]), "death", {"index": 0x12A, "skill": 12, "killer": 5}),
    (bytes([0xC3, 12, 0x9C, 0x80, 0x05, 0, 0x01, 0x00, 0x02, 0x00, 0x00, 0x1E]), "kill_experience",
     {"index": 5, "flag": True, "experience": 0x10002, "damage": 30}),
]


@pytest.mark.parametrize("frame,name,fields", PARSE_CASES)
def test_server_message_parsers(frame, name, fields):
    m = msg.parse(frame, frame[0] in (0xC3, 0xC4))
    assert m["name"] == name
    assert {k: m[k] for k in fields} == fields


def test_the_move_key_and_the_compare_frames():
    # Each key follows from the one before; the server stores the one it took.
    assert msg.next_move_key(0) == 0xB19942CC
    assert msg.next_move_key(msg.next_move_key(0)) != msg.next_move_key(0)
    assert msg.teleport_answer(1, 2, 104, 232, 1) == bytes([0xC3, 11, 0x1C, 0, 1, 0, 2, 0, 104, 232, 1])
    assert msg.notice_frame("Hi") == _notice("Hi")


def test_character_list_entries():
    frame = PARSE_CASES[3][0]
    hero, mage = msg.parse(frame)["characters"]
    fields = ("slot", "name", "level", "class_code", "evolution")
    assert tuple(hero[k] for k in fields) == (0, "Hero", 17, 0x20, 1)
    assert tuple(mage[k] for k in fields) == (3, "Mage", 400, 0x10, 2)
    assert hero["guild_status"] == 0x80


def test_viewport_create_records():
    players = msg.parse(_c2(0x12, 1, _player_record()))["records"]
    assert players == [{
        "index": 0x105, "new": True, "x": 140, "y": 141, "appearance": "00" * 18, "name": "Hero", "tx": 0, "ty": 0,
        "dir": 5, "pk": 3, "element": 0, "companions": [0, 0], "pet": 0, "level": 321, "max_life": 0x01020304,
        "life": 0, "buffs": [18, 98]}]
    monsters = msg.parse(_c2(0x13, 2, _monster_record(0x00C8, []) + _monster_record(0xC0C9, [7])))["records"]
    assert [(m["index"], m["new"], m["teleporting"], m["class"], m["level"], m["buffs"]) for m in monsters] == [
        (200, False, False, 0x0123, 44, []), (0x00C9, True, True, 0x0123, 44, [7])]
    shaped = msg.parse(_c2(0x45, 1, bytes(60) + bytes([1, 33, 0])))["records"]
    assert len(shaped) == 1 and len(shaped[0]["raw"]) == 2 * 63


@pytest.mark.parametrize("frame,why", [
    (_character_info()[:95], "character information one byte short"),
    (bytes([0xC1, 13, 0xF1, 0x00, 1, 0, 1]) + b"104050", "greeting one byte long"),
    (_notice("abc")[:-1], "notice shorter than text + 17"),
    (_c2(0x12, 1, _player_record() + b"\0"), "a byte behind the last record"),
    (_c2(0x13, 2, _monster_record(1, [])), "fewer records than the count"),
    (bytes([0xC1, 10, 0x14, 4, 0, 1, 0, 2, 0, 3]), "destroy list shorter than its count"),
    (bytes([0xC1, 9, 0xF3, 0x00, 0, 0, 1, 5, 0]), "character list without its entry"),
    (bytes([0xC3, 17, 0x22, 12, 0, 1]) + bytes(11), "pick-up answer one byte short"),
    (bytes([0xC3, 16, 0x24, 0, 5]) + bytes(11), "item move answer one byte short"),
    (bytes([0xC1, 17, 0x25, 0, 1]) + bytes(12), "equipment change without its element"),
])
def test_parsers_refuse_sizes_their_tables_do_not_give(frame, why):
    with pytest.raises(msg.ParseError):
        msg.parse(frame)


# ---- settings -------------------------------------------------------------------------------------------

def test_cipher_settings_come_from_the_ini_file(tmp_path):
    key, table = bytes(range(32)), bytes(range(100, 132))
    ini = tmp_path / "Valdor.ini"
    ini.write_text(f"[Other]\nPacketCipherKey = {'00' * 32}\n[valdorinfo]\nservername = x\n"
                   f"packetcipherkey = {key.hex()}\nFrameXorTable={table.hex().upper()}\n")
    assert CipherSettings.from_ini(ini) == CipherSettings(key, table)
    ini.write_text(f"[ValdorInfo]\nPacketCipherKey = {key.hex()[:-1]}\nFrameXorTable = zz{table.hex()[2:]}\n"
                   ";FrameXorTable = 00\n")
    assert CipherSettings.from_ini(ini) == CipherSettings()
    assert CipherSettings.from_ini(tmp_path / "missing.ini") == CipherSettings()
    assert read_ini_value(ini, "VALDORINFO", "packetcipherkey") == key.hex()[:-1]


def test_version_and_serial_come_from_the_map_server_table(tmp_path):
    assert msg.map_server_client_defaults() == ("1.04.05", "TestSerial012345")
    xml = tmp_path / "MapServerInfo.xml"
    xml.write_text('<MapServer><ServerInfo Serial="OtherSerial00000" Version="2.00.01"/></MapServer>')
    assert msg.map_server_client_defaults(xml) == ("2.00.01", "OtherSerial00000")
    assert msg.map_server_client_defaults(tmp_path / "none.xml") == ("1.04.05", "TestSerial012345")


# ---- the road against a stand-in server -------------------------------------------------------------------

KEY = bytes(range(1, 33))
TABLE = bytes(range(200, 232))
INDEX = 0x0107


class StandInServer:
    """Accepts one client and answers the road's requests with frames laid out by the message tables."""

    def __init__(self, login_result=1, answers_leave=True):
        self.login_result = login_result
        self.answers_leave = answers_leave
        self.closing = False
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.received = []
        self.errors = []
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        self.listener.settimeout(10)
        try:
            conn, _ = self.listener.accept()
        except OSError as exc:
            self.errors.append(exc)
            return
        with conn:
            conn.settimeout(10)
            conn.sendall(bytes([0xC1, 12, 0xF1, 0x00, 1, INDEX >> 8, INDEX & 0xFF]) + b"10405")
            cutter = FrameCutter()
            try:
                while True:
                    chunk = conn.recv(65536)
                    if not chunk:
                        return
                    cutter.feed(chunk)
                    while (wire := cutter.next_frame()) is not None:
                        frame, enciphered = server_receive(wire, KEY, TABLE)
                        self.received.append((frame, enciphered))
                        answers = self.answer(frame)
                        if answers is None:
                            return
                        conn.sendall(b"".join(server_send(a, KEY) for a in answers))
                        if self.closing:
                            return
            except Exception as exc:  # reported by the test
                self.errors.append(exc)

    def answer(self, f):
        head, sub = f[2], f[3] if len(f) > 3 else None
        if (head, sub) == (0xF1, 0x01):
            return [bytes([0xC1, 5, 0xF1, 0x01, self.login_result])]
        if (head, sub) == (0xF3, 0x00):
            return [bytes([0xC1, 14, 0xFA, 0x0A]) + bytes(10),
                    bytes([0xC1, 45, 0xF3, 0x00, 0, 0, 1, 5, 0]) + _list_entry(0, "Hero", 17, 0x20),
                    bytes([0xC1, 5, 0xDE, 0x00, 4]), bytes([0xC1, 4, 0xFA, 0xA9]), bytes([0xC1, 4, 0xF3, 0xFA])]
        if (head, sub) == (0xF3, 0x03):
            return [bytes([0xC1, 6, 0xFA, 0x0B, 0, 0]), _character_info(),
                    bytes([0xC4, 0, 6, 0xF3, 0x10, 0]), _notice("Welcome")]
        if head == 0xD7:
            (x, y) = server_walk_cells(f)[-1]
            return [bytes([0xC1, 8, 0xD7, INDEX >> 8, INDEX & 0xFF, x, y, (f[5] >> 4) << 4])]
        if head == 0x00:
            return [f[:3] + b"Hero".ljust(10, b"\0") + f[13:]]
        if (head, sub) == (0xF1, 0x02):
            if not self.answers_leave:
                return None  # closes without the answer
            self.closing = True
            return [bytes([0xC3, 5, 0xF1, 0x02, f[4]])]
        return []


def run_cli(port, tmp_path, *extra):
    ini = tmp_path / "Valdor.ini"
    ini.write_text(f"[ValdorInfo]\nPacketCipherKey = {KEY.hex()}\nFrameXorTable = {TABLE.hex()}\n")
    return subprocess.run([sys.executable, "-m", "tests.client.valdor_client", "--port", str(port),
                           "--account", "tester", "--password", "secret", "--ini", str(ini), "--timeout", "3",
                           *extra, "road"], cwd=ROOT, capture_output=True, text=True, timeout=60)


def test_the_road_from_greeting_to_leaving(tmp_path):
    server = StandInServer()
    run = run_cli(server.port, tmp_path, "--walk", "33", "--say", "hello there")
    server.thread.join(10)
    assert run.returncode == 0, run.stdout + run.stderr
    assert "road complete" in run.stdout and "map 3 at (130,125)" in run.stdout
    assert "the server answered C3 05 F1 02 00 and closed the connection" in run.stdout
    assert "walk answer: (132,125)" in run.stdout
    assert not server.errors
    sent = [(f[2], f[3], enciphered) for f, enciphered in server.received]
    assert sent == [(0xF1, 0x01, True), (0xF3, 0x00, False), (0xF3, 0x03, False), (0xD7, 130, False),
                    (0x00, ord("H"), False), (0xF1, 0x02, True)]
    login = server.received[0][0]
    key = msg.DEFAULT_ACCOUNT_KEY
    assert msg.text_of(msg.scramble(login[4:14], key)) == "tester"
    assert msg.text_of(msg.scramble(login[14:34], key)) == "secret"
    assert login[138:143] == b"10405" and login[143:159] == b"TestSerial012345"
    assert server.received[4][0][13:25] == b"hello there\0"


def test_the_road_needs_the_answer_to_its_log_out(tmp_path):
    server = StandInServer(answers_leave=False)
    run = run_cli(server.port, tmp_path)
    server.thread.join(10)
    assert run.returncode == 1, run.stdout + run.stderr
    assert "FAILED at step 6 'leave the game': Closed:" in run.stdout, run.stdout
    assert "road complete" not in run.stdout


def test_the_road_stops_with_the_login_result(tmp_path):
    server = StandInServer(login_result=0)
    run = run_cli(server.port, tmp_path)
    assert run.returncode == 1
    assert "FAILED at step 3 'log in as 'tester'': RoadError: log-in result 0 (wrong password)" in run.stdout


def test_the_road_names_the_step_it_cannot_reach(tmp_path):
    with socket.create_server(("127.0.0.1", 0)) as s:
        port = s.getsockname()[1]
    run = run_cli(port, tmp_path)
    assert run.returncode == 1 and "FAILED at step 1 'connect to 127.0.0.1:" in run.stdout


# ---- waiting for answers --------------------------------------------------------------------------------

@pytest.fixture
def linked_client():
    """A ValdorClient on the default settings and the server end of its connection."""
    with socket.create_server(("127.0.0.1", 0)) as listener:
        client = ValdorClient(listener.getsockname()[1], settings=None, timeout=1.0)
        peer, _ = listener.accept()
    with client, peer:
        yield client, peer


def test_expect_keeps_other_messages_and_stops_at_a_kick(linked_client):
    client, peer = linked_client
    peer.sendall(_notice("first") + bytes([0xC1, 5, 0xF1, 0x01, 1]) + bytes([0xC1, 104, 0xFA, 0xA5]) + bytes(100))
    assert client.expect("login_result")["result"] == 1
    with pytest.raises(Kicked):
        client.expect("character_list")
    assert client.expect("notice", timeout=0)["text"] == "first"  # from the backlog
    peer.close()
    with pytest.raises(Closed):
        client.expect("character_list")


@pytest.mark.parametrize("frame,error", [
    (_character_info(), None),
    (bytes([0xC1]) + _character_info()[1:], "RoadError"),  # the character information must come enciphered
    (bytes([0xC3, 40, 0xB1, 0x00]) + b"127.0.0.2".ljust(16, b"\0") + struct.pack("<HhIIII", 55919, 0, 9, 1, 2, 3),
     "MapServerMove"),
])
def test_world_entry_outcomes(linked_client, frame, error):
    client, peer = linked_client
    peer.sendall(server_send(frame) + _notice("Welcome"))
    if error is None:
        entry = client.wait_world_entry(timeout=1.0, settle=0.1)
        assert (client.x, client.y, client.map) == (130, 125, 3)
        assert [m["text"] for m in entry["notice"]] == ["Welcome"]
    else:
        with pytest.raises(getattr(valdor_client, error)) as caught:
            client.wait_world_entry(timeout=1.0, settle=0.1)
        if error == "MapServerMove":
            assert caught.value.move == {**caught.value.move, "address": "127.0.0.2", "port": 55919,
                                         "codes": [1, 2, 3]}
