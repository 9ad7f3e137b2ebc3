"""A world server's side of the storage service's protocol, from its message tables.

Frames: C1 = 0xC1, size (1 byte), head; C2 = 0xC2, size (2 bytes, high byte first), head. Offsets count from the
first byte of the frame; integers are little-endian; names are single-byte texts in 10-byte fields (a 10-character
name fills its field without an end). Bytes not listed are 0. GD: world server to storage; DG: back.
"""
import socket
import struct
import time

from .link_key import SAMPLE_LINK_KEY, key_field

INVENTORY_SIZE = 7584  # 237 stored items of 32 bytes
MAGIC_LIST_SIZE = 450
QUEST_SIZE = 100


EMPTY_ITEM = b"\xff" * 32  # a stored position without item


def stored_item(code: int, level: int = 0, durability: int = 1, serial: int = 0) -> bytes:
    """One 32-byte stored item: 0 code bits 0-7 | 1 level in bits 3-6 | 2 durability | 3-6 serial bits 63-32
    (high byte first) | 7 bit 7 code bit 8 | 8 set option | 9 category bits 0-3 in the high nibble, category bit 4
    in bit 0 | 10 harmony | 11-15 sockets (255 none) | 16-19 serial bits 31-0 (high byte first) | 20-31 0xFF."""
    category, index = divmod(code, 512)
    record = bytes([index & 0xFF, (level & 0x0F) << 3, durability & 0xFF]) + struct.pack(">I", serial >> 32)
    record += bytes([(index >> 8) << 7, 0, ((category & 0x0F) << 4) | (category >> 4), 0]) + b"\xff" * 5
    return record + struct.pack(">I", serial & 0xFFFFFFFF) + b"\xff" * 12


def stored_serial(record: bytes) -> int:
    """The 64-bit serial of a 32-byte stored item (stored_item's layout)."""
    return struct.unpack(">I", record[3:7])[0] << 32 | struct.unpack(">I", record[16:20])[0]


def inventory(items: dict) -> bytes:
    """The inventory blob: {position: stored item}, every other position empty."""
    return b"".join(items.get(position, EMPTY_ITEM) for position in range(INVENTORY_SIZE // 32))


class KestrinError(Exception):
    """A frame that breaks its table."""


def text(value: str, width: int) -> bytes:
    data = value.encode("cp1252")
    if len(data) > width:
        raise KestrinError(f"{value!r} is longer than {width} bytes")
    return data + bytes(width - len(data))


def read_text(data: bytes) -> str:
    return data.split(b"\0", 1)[0].decode("cp1252")


def c1(head: int, size: int, fields) -> bytes:
    out = bytearray(size)
    out[0], out[1], out[2] = 0xC1, size, head
    for offset, data in fields:
        if offset + len(data) > size:
            raise KestrinError(f"field at {offset} does not fit {size} bytes")
        out[offset:offset + len(data)] = data
    return bytes(out)


def c2(head: int, size: int, fields) -> bytes:
    out = bytearray(size)
    out[0], out[1], out[2], out[3] = 0xC2, size >> 8, size & 0xFF, head
    for offset, data in fields:
        if offset + len(data) > size:
            raise KestrinError(f"field at {offset} does not fit {size} bytes")
        out[offset:offset + len(data)] = data
    return bytes(out)


def head_of(frame: bytes) -> int:
    return frame[3] if frame[0] in (0xC2, 0xC4) else frame[2]


# --- GD: what a world server sends ------------------------------------------------------------

def server_login(port: int, name: str, code: int, key: str = SAMPLE_LINK_KEY, kind: int = 1) -> bytes:
    """GD 0x00 (C1, 94), also the extended service's log-in: 3 = 1 (there: the peer kind, 1 world server,
    2 chat server); 4 client port; 6 name (50, zero-ended); 56 server code; 58 not used; 62 link key (32).
    key=None: the older frame of 62 bytes, without the key."""
    fields = [(3, bytes([kind])), (4, struct.pack("<H", port)), (6, text(name, 50)), (56, struct.pack("<H", code))]
    if key is None:
        return c1(0x00, 62, fields)
    return c1(0x00, 94, fields + [(62, key_field(key))])


def char_list(account: str, index: int, battlefield: int = 0) -> bytes:
    """GD 0x01 (C1, 20): 3 account (10); 13 = 0; 14 object index; 16 battlefield flag (32-bit)."""
    return c1(0x01, 20, [(3, text(account, 10)), (14, struct.pack("<H", index)), (16, struct.pack("<I", battlefield))])


def battlefield_cc_reward(name: str, reward: int) -> bytes:
    """GD 0xF9 sub 0x02 (C1, 16): 4 name (10); 15 reward byte. No answer."""
    return c1(0xF9, 16, [(3, b"\x02"), (4, text(name, 10)), (15, bytes([reward]))])


def period_item_insert(guid: int, index: int, name: str, item_type: int, code: int, serial: int, duration: int,
                       buy: int, expire: int) -> bytes:
    """GD 0xD0 sub 0x01 (C1, 64): 4 GUID; 8 object index; 10 name (11); 21 item type; 22 item code; 24-26 effect
    category and types; 32 serial (64-bit, 0: a new one); 40 duration; 48 buy date; 56 expire date (64-bit)."""
    return c1(0xD0, 64, [(3, b"\x01"), (4, struct.pack("<IH", guid, index)), (10, text(name, 11)),
                         (21, struct.pack("<BH", item_type, code)), (32, struct.pack("<QI", serial, duration)),
                         (48, struct.pack("<qq", buy, expire))])


def period_item_list(guid: int, index: int, name: str) -> bytes:
    """GD 0xD0 sub 0x03 (C1, 24): 4 GUID; 8 object index; 10 name. Answered by C2 D0 03 (expired items), one
    D0 05 per record and D0 04 with their count."""
    return c1(0xD0, 24, [(3, b"\x03"), (4, struct.pack("<IH", guid, index)), (10, text(name, 11))])


def quest_exp_save(name: str, records) -> bytes:
    """GD 0xF6 (C2): 4 count; 5 name (11); 16 records of 40 bytes: 0 episode * 65536 + quest switch; 4 state
    (16-bit); 6 three blocks of 5 bytes; 24 start date; 32 end date (64-bit)."""
    body = b"".join(quest_exp_record(*r) for r in records)
    return c2(0xF6, 16 + len(body), [(4, bytes([len(records)])), (5, text(name, 11)), (16, body)])


def quest_exp_record(episode: int, switch: int, state: int, blocks: bytes, start: int, end: int) -> bytes:
    return struct.pack("<Ih", episode * 65536 + switch, state) + blocks + bytes(3) + struct.pack("<qq", start, end)


def quest_exp_load(index: int, name: str) -> bytes:
    """GD 0xF7 (C1, 19): 4 object index (32-bit); 8 name (11). Answered by C2 head 0xF6: 4 count; 8 object index;
    12 the records."""
    return c1(0xF7, 19, [(4, struct.pack("<i", index)), (8, text(name, 11))])


def whisper(group: int, sender_index: int, target: str, sender: str, message: str) -> bytes:
    """GD 0xC2 (C1, 128): 4 server group; 8 origin connection (written by the storage service); 12 sender's
    object index; 16 target (10); 26 sender (10); 36 text (88); 124 a trailing 16-bit value."""
    return c1(0xC2, 128, [(4, struct.pack("<H", group)), (12, struct.pack("<i", sender_index)),
                          (16, text(target, 10)), (26, text(sender, 10)), (36, text(message, 88))])


def group_server_count(group: int) -> bytes:
    """GD 0xC3 sub 0x00 (C1, 6): 4 server group. Answered by C3 01: 4 count (16-bit)."""
    return c1(0xC3, 6, [(3, b"\x00"), (4, struct.pack("<H", group))])


def cash_point_change(sub: int, index: int, account: str, quell_c: int, quell_p: int, duziri: int,
                      other: str = "") -> bytes:
    """GD 0x18 sub 0x30 add / 0x31 subtract (C1, 40): 4 object index (16); 6 account (11); 17 a second account
    (11, used when not empty); 28 QuellC, 32 QuellP, 36 DuziriPoint amounts (32-bit). No answer."""
    return c1(0x18, 40, [(3, bytes([sub])), (4, struct.pack("<H", index)), (6, text(account, 11)),
                         (17, text(other, 11)), (28, struct.pack("<iii", quell_c, quell_p, duziri))])


def cash_point_read(index: int, account: str) -> bytes:
    """GD 0x18 sub 0x00 (C1, 17): 4 object index (16); 6 account (11). Answered by C1 32: 4, 6 as asked;
    17 result; 20 QuellC; 24 QuellP; 28 DuziriPoint."""
    return c1(0x18, 17, [(3, b"\x00"), (4, struct.pack("<H", index)), (6, text(account, 11))])


def chat_block_change(sub: int, index: int, name: str, slot: int, blocked: str) -> bytes:
    """GD 0x6E sub 0x01 add / 0x02 remove (C1, 32): 4 object index; 8 name (11); 19 entry: in use, 20 slot
    (signed), 21 blocked name (11). No answer."""
    return c1(0x6E, 32, [(3, bytes([sub])), (4, struct.pack("<i", index)), (8, text(name, 11)),
                         (19, struct.pack("<Bb", 1, slot)), (21, text(blocked, 11))])


def chat_block_list(index: int, name: str) -> bytes:
    """GD 0x6E sub 0x00 (C1, 19): 4 object index; 8 name (11). Answered by C2 284, sub 00: 8 object index;
    23 count; 24 twenty entries of 13 bytes (in use, slot, name of 11), entry i for slot i."""
    return c1(0x6E, 19, [(3, b"\x00"), (4, struct.pack("<i", index)), (8, text(name, 11))])


def play_time_save(index: int, account: str, seconds: int, grade: int) -> bytes:
    """GD 0x79 sub 0x04 (C1, 28): 4 object index; 8 account (11); 20 play time; 24 grade. No answer."""
    return c1(0x79, 28, [(3, b"\x04"), (4, struct.pack("<i", index)), (8, text(account, 11)),
                         (20, struct.pack("<IB", seconds, grade))])


def saves_confirm(ticket: int, account: str = "") -> bytes:
    """GD 0x0D (C1, 20): 3 account (10); 16 ticket. Answered as it came once every storage queue ran what the
    connection sent before it."""
    return c1(0x0D, 20, [(3, text(account, 10)), (16, struct.pack("<I", ticket))])


def play_time_load(index: int, account: str) -> bytes:
    """GD 0x79 sub 0x03 (C1, 20): 4 object index; 8 account (11). Answered by C1 28, 79 03: 4 object index;
    8 account (11); 20 play time; 24 grade."""
    return c1(0x79, 20, [(3, b"\x03"), (4, struct.pack("<i", index)), (8, text(account, 11))])


def bomb_hunt(sub: int, account: str, name: str, index: int, score: int = 0, state: int = 0,
              board: str = "") -> bytes:
    """GD 0xE8 sub 0x20 load / 0x22 delete (C1, 32) and 0x21 save (C1, 88): 4 account (11); 15 name (11);
    28 object index; 32 score; 36 game state; 37 board (48 digits and a NUL). The load is answered by C1 68,
    E8 20: 4 object index; 8 result (0 a stored game, 1 none); 12 score; 16 state; 17 board."""
    fields = [(3, bytes([sub])), (4, text(account, 11)), (15, text(name, 11)), (28, struct.pack("<i", index))]
    if sub != 0x21:
        return c1(0xE8, 32, fields)
    return c1(0xE8, 88, fields + [(32, struct.pack("<iB", score, state)), (37, text(board, 49))])


def warehouse_list(account: str, index: int) -> bytes:
    """GD 0x08 (C1, 16): 3 account (10); 14 object index. Answered by DG 0x08 (the warehouse) or 0x10 (none yet)."""
    return c1(0x08, 16, [(3, text(account, 10)), (14, struct.pack("<H", index))])


def char_create(account: str, name: str, class_byte: int, index: int) -> bytes:
    """GD 0x04 (C1, 40): 12 object index; 14 account (10); 25 name (10); 36 class byte."""
    return c1(0x04, 40, [(12, struct.pack("<H", index)), (14, text(account, 10)), (25, text(name, 10)),
                         (36, bytes([class_byte]))])


def char_load(account: str, name: str, index: int) -> bytes:
    """GD 0x06 (C1, 28): 3 account (10); 13 = 0; 14 name (10); 26 object index."""
    return c1(0x06, 28, [(3, text(account, 10)), (14, text(name, 10)), (26, struct.pack("<H", index))])


# Every field of the character save (GD 0x07, C2 8360) and where the load answer (DG 0x06, C2 8384) carries it:
# (name, save offset, load offset, struct format or a byte width for blobs and texts).
CHARACTER_FIELDS = [
    ("cLevel", 26, 32, "<h"), ("mLevel", 28, 34, "<h"), ("Class", 30, 30, "<B"),
    ("LevelUpPoint", 32, 36, "<i"), ("mlPoint", 36, 40, "<i"), ("Experience", 40, 48, "<q"),
    ("mlExperience", 48, 64, "<q"), ("mlNextExp", 64, 72, "<q"), ("Money", 72, 80, "<i"),
    ("Strength", 76, 84, "<H"), ("Dexterity", 78, 86, "<H"), ("Vitality", 80, 88, "<H"), ("Energy", 82, 90, "<H"),
    ("Life", 84, 92, "<I"), ("MaxLife", 88, 96, "<I"), ("Mana", 92, 100, "<I"), ("MaxMana", 96, 104, "<I"),
    ("Inventory", 100, 108, INVENTORY_SIZE), ("MagicList", 7684, 7692, MAGIC_LIST_SIZE),
    ("MapNumber", 8134, 8142, "<H"), ("MapPosX", 8136, 8144, "<B"), ("MapPosY", 8137, 8145, "<B"),
    ("MapDir", 8138, 8146, "<B"), ("PkCount", 8140, 8148, "<i"), ("PkLevel", 8144, 8152, "<i"),
    ("PkTime", 8148, 8156, "<i"), ("Quest", 8152, 8171, QUEST_SIZE), ("Leadership", 8254, 8272, "<H"),
    ("ChatLimitTime", 8256, 8274, "<H"), ("FruitAddPoint", 8258, 8276, "<H"), ("FruitSubPoint", 8260, 8278, "<H"),
    ("Resets", 8264, 8280, "<i"), ("MarryName", 8268, 8284, 10), ("Married", 8279, 8295, "<b"),
    ("WinDuels", 8280, 8300, "<i"), ("LoseDuels", 8284, 8304, "<i"), ("BlockChatTime", 8288, 8320, "<q"),
    ("PenaltyMask", 8296, 8328, "<i"), ("Ruud", 8300, 8308, "<i"), ("PlayGuide", 8304, 8312, "<b"),
    ("GrandResets", 8308, 8332, "<i"), ("BonusStr", 8312, 8336, "<i"), ("BonusAgi", 8316, 8340, "<i"),
    ("BonusHp", 8320, 8344, "<i"), ("BonusMp", 8324, 8348, "<i"), ("BonusCmd", 8328, 8352, "<i"),
    ("CustomQuest", 8332, 8356, "<i"), ("GiftItem", 8336, 8360, "<i"), ("AutoReset", 8340, 8364, "<i"),
    ("QuestIndex", 8344, 8368, "<i"), ("QuestState", 8348, 8372, "<i"), ("QuestVar", 8352, 8376, "<i"),
]


def _pack(kind, value) -> bytes:
    if isinstance(kind, int):
        data = value if isinstance(value, bytes) else text(value, kind)
        if len(data) != kind:
            raise KestrinError(f"{len(data)} bytes for a field of {kind}")
        return data
    return struct.pack(kind, value)


def _unpack(kind, data: bytes, offset: int):
    if isinstance(kind, int):
        return data[offset:offset + kind]
    return struct.unpack_from(kind, data, offset)[0]


def char_save(account: str, name: str, values: dict, name_record: int = 0) -> bytes:
    """GD 0x07 (C2, 8360): 4 account (10); 15 name (10); the fields of CHARACTER_FIELDS at their save offsets;
    8252 name-record flag."""
    fields = [(4, text(account, 10)), (15, text(name, 10)), (8252, bytes([name_record]))]
    for field, save_at, _, kind in CHARACTER_FIELDS:
        if field in values:
            fields.append((save_at, _pack(kind, values[field])))
    return c2(0x07, 8360, fields)


# --- DG: what the storage service answers ------------------------------------------------------

def parse_login_result(frame: bytes) -> dict:
    """DG 0x00 (C1, 8): 3 result; 4 item count (32-bit)."""
    if len(frame) != 8 or frame[:3] != b"\xc1\x08\x00":
        raise KestrinError(f"not a registration answer: {frame.hex()}")
    return {"result": frame[3], "item_count": struct.unpack_from("<i", frame, 4)[0]}


def parse_char_list(frame: bytes) -> dict:
    """DG 0x01 (C2, 32 + 84 n): 4 index; 6 n; 12 SecCode; 16 ExtClass; 17 account; 28 MoveCnt; 30 warehouse
    expansion; entries of 84 from 32: 0 slot, 1 name (10), 12 real name (11), 24 server code, 26 level, 28 class,
    29 control code, 30 twelve 4-byte previews, 78 guild status, 80 resets."""
    if frame[0] != 0xC2 or frame[3] != 0x01:
        raise KestrinError(f"not a character list: {frame[:8].hex()}")
    n = frame[6]
    if len(frame) != 32 + 84 * n or (frame[1] << 8 | frame[2]) != len(frame):
        raise KestrinError(f"character list of {len(frame)} bytes for {n} entries")
    entries = []
    for i in range(n):
        e = frame[32 + 84 * i:32 + 84 * (i + 1)]
        entries.append({"slot": e[0], "name": read_text(e[1:11]), "real_name": read_text(e[12:23]),
                        "server_code": struct.unpack_from("<H", e, 24)[0], "level": struct.unpack_from("<H", e, 26)[0],
                        "class": e[28], "ctl_code": e[29], "preview": e[30:78], "guild_status": e[78],
                        "resets": struct.unpack_from("<H", e, 80)[0]})
    return {"index": struct.unpack_from("<H", frame, 4)[0], "account": read_text(frame[17:27]),
            "sec_code": struct.unpack_from("<I", frame, 12)[0], "ext_class": frame[16], "move_cnt": frame[28],
            "warehouse_expansion": frame[30], "entries": entries}


def char_list_answer(account: str, index: int, sec_code=0, ext_class=0, move_cnt=0, warehouse_expansion=0) -> bytes:
    """DG 0x01 (C2, 32) of an account without characters: 4 index; 6 n = 0; 12 SecCode; 16 ExtClass; 17 account;
    28 MoveCnt; 30 warehouse expansion."""
    return c2(0x01, 32, [(4, struct.pack("<H", index)), (12, struct.pack("<I", sec_code)), (16, bytes([ext_class])),
                         (17, text(account, 10)), (28, bytes([move_cnt])), (30, bytes([warehouse_expansion]))])


def parse_char_create(frame: bytes) -> dict:
    """DG 0x04 (C1, 56): 3 result; 4 index; 6 account; 17 name; 28 slot; 29 class byte; 54 level."""
    if len(frame) != 56 or frame[:3] != b"\xc1\x38\x04":
        raise KestrinError(f"not a creation answer: {frame.hex()}")
    return {"result": frame[3], "index": struct.unpack_from("<H", frame, 4)[0], "account": read_text(frame[6:16]),
            "name": read_text(frame[17:27]), "slot": frame[28], "class_byte": frame[29],
            "level": struct.unpack_from("<H", frame, 54)[0]}


def parse_char_load(frame: bytes) -> dict:
    """DG 0x06 (C2, 8384): 4 result; 6 index; 8 account; 19 name; the fields of CHARACTER_FIELDS at their load
    offsets; 8160 control code; 8297 warehouse expansion."""
    if len(frame) != 8384 or frame[0] != 0xC2 or frame[3] != 0x06 or (frame[1] << 8 | frame[2]) != 8384:
        raise KestrinError(f"not a character load answer: {frame[:8].hex()} ({len(frame)} bytes)")
    out = {"result": frame[4], "index": struct.unpack_from("<H", frame, 6)[0], "account": read_text(frame[8:18]),
           "name": read_text(frame[19:29]), "ctl_code": frame[8160], "warehouse_expansion": frame[8297]}
    for field, _, load_at, kind in CHARACTER_FIELDS:
        out[field] = _unpack(kind, frame, load_at)
    return out


def parse_option_data(frame: bytes) -> dict:
    """DG 0x60 (C1, 60): 4 index (32-bit); 8 name; 19 skill keys (20); 39 GameOption, 40-44 Q, W, E, chat
    window, R; 48 QWERLevel; 52 change mode; 54 play guide level; 56 play guide check."""
    if len(frame) != 60 or frame[:3] != b"\xc1\x3c\x60":
        raise KestrinError(f"not an option data answer: {frame.hex()}")
    return {"index": struct.unpack_from("<i", frame, 4)[0], "name": read_text(frame[8:18]), "keys": frame[19:39]}


class KestrinPeer:
    """One connection to the storage service, cut into frames as they come."""

    def __init__(self, host: str, port: int, timeout: float = 5.0):
        self.sock = socket.create_connection((host, port), timeout=timeout)
        self.buffer = b""

    def close(self):
        self.sock.close()

    def send(self, frame: bytes):
        self.sock.sendall(frame)

    def recv_frame(self, timeout: float = 5.0) -> bytes:
        end = time.time() + timeout
        while True:
            if len(self.buffer) >= 3:
                kind = self.buffer[0]
                if kind == 0xC1:
                    size = self.buffer[1]
                elif kind == 0xC2:
                    size = self.buffer[1] << 8 | self.buffer[2]
                else:
                    raise KestrinError(f"bad frame type {kind:#x}")
                if size < 3:
                    raise KestrinError(f"frame size {size}")
                if len(self.buffer) >= size:
                    frame, self.buffer = self.buffer[:size], self.buffer[size:]
                    return frame
            left = end - time.time()
            if left <= 0:
                raise TimeoutError("no frame")
            self.sock.settimeout(left)
            data = self.sock.recv(65536)
            if not data:
                raise ConnectionError("closed by the storage service")
            self.buffer += data

    def expect(self, head: int, timeout: float = 5.0) -> bytes:
        frame = self.recv_frame(timeout)
        if head_of(frame) != head:
            raise KestrinError(f"expected head {head:#04x}, got {frame[:8].hex()}")
        return frame

    def nothing_within(self, seconds: float) -> bool:
        try:
            self.recv_frame(seconds)
            return False
        except TimeoutError:
            return True

    def register(self, port: int, name: str, code: int, key: str = SAMPLE_LINK_KEY) -> bytes:
        self.send(server_login(port, name, code, key))
        return self.expect(0x00)
