"""Guild, friend and mail messages of the extended storage service, as a world server speaks them: requests built
and answers read by offset from the message tables (integers little-endian, names zero-padded). Framing and the
connection come from kestrin_peer."""
import struct

from tests.client.kestrin_peer import KestrinError, c1, c2, read_text, text


def guild_create(guild: str, master: str, index: int, mark: bytes, guild_type: int = 0) -> bytes:
    """30 (C1, 58): 3 guild (9); 12 master (11); 23 mark (32); 55 index high; 56 index low; 57 type."""
    return c1(0x30, 58, [(3, text(guild, 9)), (12, text(master, 11)), (23, mark),
                         (55, bytes([index >> 8, index & 0xFF, guild_type]))])


def parse_guild_create(frame: bytes) -> dict:
    """30 (C1, 68): 3 result; 4 flag; 8 number; 12 index high; 13 low; 14 master (11); 25 guild (9); 34 mark."""
    if len(frame) != 68 or frame[:3] != b"\xc1\x44\x30":
        raise KestrinError(f"not a guild create answer: {frame.hex()}")
    return {"result": frame[3], "flag": frame[4], "number": struct.unpack_from("<i", frame, 8)[0],
            "index": frame[12] << 8 | frame[13], "master": read_text(frame[14:25]), "guild": read_text(frame[25:34]),
            "mark": frame[34:66]}


def parse_member_list(frame: bytes) -> dict:
    """36 (C2, 88 + 14 n): 4 number; 8 guild (9); 17 master (11); 28 mark; 60 score; 64 type; 68 union; 72 rival;
    76 rival name (9); 85 n; 88 entries: name (11), status, server code (16 bits)."""
    if frame[0] != 0xC2 or frame[3] != 0x36 or len(frame) != 88 + 14 * frame[85]:
        raise KestrinError(f"not a guild member list: {frame[:8].hex()}")
    members = [(read_text(frame[88 + 14 * i:99 + 14 * i]), frame[99 + 14 * i],
                struct.unpack_from("<H", frame, 100 + 14 * i)[0]) for i in range(frame[85])]
    return {"number": struct.unpack_from("<i", frame, 4)[0], "guild": read_text(frame[8:17]),
            "master": read_text(frame[17:28]), "mark": frame[28:60], "type": frame[64], "members": members}


def parse_member_info(frame: bytes) -> dict:
    """35 (C1, 28): 3 guild (9); 12 member (11); 23 status; 24 type; 26 server code (16 bits)."""
    if len(frame) != 28 or frame[:3] != b"\xc1\x1c\x35":
        raise KestrinError(f"not a guild member information: {frame.hex()}")
    return {"guild": read_text(frame[3:12]), "member": read_text(frame[12:23]), "status": frame[23],
            "type": frame[24], "server": struct.unpack_from("<H", frame, 26)[0]}


def relationship_list(frame: bytes) -> dict:
    """E7 (C2, 420): 5 type; 6 count; 7 master name (9); 16 master number; 20 numbers."""
    if len(frame) != 420 or frame[:4] != b"\xc2\x01\xa4\xe7":
        raise KestrinError(f"not a relationship list: {frame[:8].hex()}")
    return {"type": frame[5], "count": frame[6], "master": struct.unpack_from("<i", frame, 16)[0]}


def friend_enter(name: str, index: int, server_code: int) -> bytes:
    """60 (C1, 17): 4 object index; 6 name (10); 16 server code."""
    return c1(0x60, 17, [(4, struct.pack("<H", index)), (6, text(name, 10)), (16, bytes([server_code]))])


def parse_friend_list(frame: bytes) -> dict:
    """60 (C2, 20 + 11 n): 4 index; 6 name (10); 16 n; 17 memo total; 18 server code; 20 entries name (10), state."""
    if frame[0] != 0xC2 or frame[3] != 0x60 or len(frame) != 20 + 11 * frame[16]:
        raise KestrinError(f"not a friend list: {frame[:8].hex()}")
    return {"index": struct.unpack_from("<H", frame, 4)[0], "name": read_text(frame[6:16]), "server": frame[18],
            "friends": [(read_text(frame[20 + 11 * i:30 + 11 * i]), frame[30 + 11 * i]) for i in range(frame[16])]}


def mail_send(index: int, echo: int, sender: str, recipient: str, subject: str, body: bytes, photo: bytes,
              direction: int = 0, action: int = 0) -> bytes:
    """70: 4 object index; 8 echoed value; 12 sender (10); 22 recipient (10); 32 subject (32); 64 Dir; 65 Act;
    66 text size; 68 photo (18); 86 text. Longer than a C1 frame holds, it goes as C2."""
    fields = [(4, struct.pack("<HxxI", index, echo)), (12, text(sender, 10)), (22, text(recipient, 10)),
              (32, text(subject, 32)), (64, bytes([direction, action])), (66, struct.pack("<h", len(body))),
              (68, photo), (86, body)]
    size = 86 + len(body)
    return c1(0x70, size, fields) if size <= 255 else c2(0x70, size, fields)


def parse_mail_result(frame: bytes) -> dict:
    """70 (C1, 24): 4 index; 6 sender (10); 16 result; 20 echoed value."""
    if len(frame) != 24 or frame[:3] != b"\xc1\x18\x70":
        raise KestrinError(f"not a mail send answer: {frame.hex()}")
    return {"index": struct.unpack_from("<H", frame, 4)[0], "sender": read_text(frame[6:16]), "result": frame[16],
            "echo": struct.unpack_from("<I", frame, 20)[0]}


def parse_mail_header(frame: bytes) -> dict:
    """71 (C2, 92): 4 receiver's index; 6 letter number; 8 sender (10); 18 recipient (10); 28 date (30); 58 subject
    (32); 90 read flag."""
    if len(frame) != 92 or frame[:4] != b"\xc2\x00\x5c\x71":
        raise KestrinError(f"not a mail header: {frame.hex()}")
    return {"index": struct.unpack_from("<H", frame, 4)[0], "memo": struct.unpack_from("<H", frame, 6)[0],
            "sender": read_text(frame[8:18]), "recipient": read_text(frame[18:28]), "subject": read_text(frame[58:90]),
            "read": frame[90]}


def mail_read(index: int, memo: int, name: str) -> bytes:
    """72 (C1, 18): 4 index; 6 letter number; 8 name (10)."""
    return c1(0x72, 18, [(4, struct.pack("<HH", index, memo)), (8, text(name, 10))])


def parse_mail_read(frame: bytes) -> dict:
    """72 (C2, 40 + n with an 18-byte photo): 4 index; 6 name (10); 16 letter number; 18 n; 20 photo (18); 38 Dir;
    39 Act; 40 text."""
    if frame[0] != 0xC2 or frame[3] != 0x72:
        raise KestrinError(f"not a mail: {frame[:8].hex()}")
    n = struct.unpack_from("<h", frame, 18)[0]
    if len(frame) != 40 + n:
        raise KestrinError(f"mail of {len(frame)} bytes for a text of {n}")
    return {"index": struct.unpack_from("<H", frame, 4)[0], "name": read_text(frame[6:16]),
            "memo": struct.unpack_from("<H", frame, 16)[0], "photo": frame[20:38], "dir": frame[38],
            "act": frame[39], "text": frame[40:]}
