"""Builders of the client's messages and parsers of the world server's, from their message tables.

Offsets count from the first byte of the frame (the frame as the server built it, before enciphering).
Numbers are little-endian unless a comment says otherwise. Every parser checks the frame size that its
table gives before it reads a field, and returns a plain dict.
"""
import struct
from pathlib import Path
from xml.etree import ElementTree

from .frames import ROOT, c1, frame_size, head_and_sub

DEFAULT_MAP_SERVER_INFO = ROOT / "data" / "Data" / "MapServerInfo.xml"
DEFAULT_CLIENT_VERSION = "1.04.05"
DEFAULT_CLIENT_SERIAL = "TestSerial012345"

# Scrambles the account (and password) of the log-in and map-server authentication messages:
# byte i of a field XOR key[i % 3]. The world server and the login service must use the same bytes.
DEFAULT_ACCOUNT_KEY = bytes([0x4B, 0xD2, 0x19])

# Walking directions as (dx, dy).
DIRECTIONS = [(-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0)]
MAX_WALK_STEPS = 14  # a walk holds the start cell and up to 14 steps

# Heads the server only takes enciphered, among those this client sends: (head, sub or None).
ENCIPHERED_ONLY = {(0xF1, 0x01), (0xF1, 0x02), (0xF1, 0x03), (0x1C, None), (0xB0, None), (0xB1, 0x01), (0x22, None)}

LOGIN_RESULTS = {
    0: "wrong password", 1: "accepted", 2: "no such account (or not on the member list)",
    3: "account already connected", 4: "machine-id limit or no free slot", 5: "blocked",
    6: "wrong client version or serial", 8: "too many log-in attempts", 14: "blocked (65)",
    15: "accepted with restrictions", 17: "blocked (73)", 64: "VIP level required",
}

CLASS_CODES = {0x00: 0, 0x10: 1, 0x20: 2, 0x30: 3, 0x40: 4, 0x50: 5, 0x60: 6, 0x70: 7}


class ParseError(Exception):
    """A server message whose size or fields break its table."""


# ---- small helpers ------------------------------------------------------------------------------------

def fixed(text, width: int) -> bytes:
    """A text field of exactly width bytes, zero-padded (cut when longer)."""
    raw = text.encode("latin-1") if isinstance(text, str) else bytes(text)
    return raw[:width].ljust(width, b"\0")


def text_of(field: bytes) -> str:
    return field.split(b"\0", 1)[0].decode("latin-1")


def scramble(field: bytes, key: bytes) -> bytes:
    return bytes(b ^ key[i % 3] for i, b in enumerate(field))


def u16le(frame, at):
    return struct.unpack_from("<H", frame, at)[0]


def u16be(frame, at):
    return struct.unpack_from(">H", frame, at)[0]


def u32le(frame, at):
    return struct.unpack_from("<I", frame, at)[0]


def i32le(frame, at):
    return struct.unpack_from("<i", frame, at)[0]


def u64be(frame, at):
    return struct.unpack_from(">Q", frame, at)[0]


def f32le(frame, at):
    return struct.unpack_from("<f", frame, at)[0]


def mixed32(frame, at):
    """Life figures of the viewport records: bytes in the order bits 24-31, 8-15, 16-23, 0-7."""
    b = frame[at:at + 4]
    return (b[0] << 24) | (b[1] << 8) | (b[2] << 16) | b[3]


def record_index(hi, lo):
    """Viewport record index: bits 8-14 in the first byte (its bit 7 is a flag), bits 0-7 in the second."""
    return ((hi & 0x7F) << 8) | lo


def need(frame: bytes, size: int, name: str, exact: bool = True):
    if len(frame) != frame_size(frame):
        raise ParseError(f"{name}: size field {frame_size(frame)} != {len(frame)} bytes received")
    if (exact and len(frame) != size) or len(frame) < size:
        raise ParseError(f"{name}: {len(frame)} bytes, the message has {'' if exact else 'at least '}{size}")


# ---- client settings from the map-server table --------------------------------------------------------

def map_server_client_defaults(path=DEFAULT_MAP_SERVER_INFO):
    """(version, serial) of ServerInfo in MapServerInfo.xml, or the sample values when unreadable."""
    try:
        info = ElementTree.parse(Path(path)).getroot().find("ServerInfo")
    except (OSError, ElementTree.ParseError):
        info = None
    if info is None:
        return DEFAULT_CLIENT_VERSION, DEFAULT_CLIENT_SERIAL
    return info.get("Version", DEFAULT_CLIENT_VERSION), info.get("Serial", DEFAULT_CLIENT_SERIAL)


def client_version_bytes(version: str) -> bytes:
    """"1.04.05" -> b"10405": first character of the first dotted part, first two of the second and the
    third, laid over "00000" (what the server compares with the five bytes of the log-in)."""
    parts = (version.split(".") + ["", "", ""])[:3]
    text = parts[0][:1] + parts[1][:2] + parts[2][:2]
    return (text + "00000"[len(text):])[:5].encode("latin-1")


# ---- client -> server ---------------------------------------------------------------------------------

def login(account, password, machine_id, tick, version: bytes, serial, key=DEFAULT_ACCOUNT_KEY) -> bytes:
    """C1 F1 01 (sent as C3), 159 bytes:
    4 account (10, scrambled) | 14 password (20, scrambled) | 34 machine id (24) | 58-133 zero |
    134 client time value (4) | 138 client version (5) | 143 client serial (16)."""
    body = bytearray(159 - 3)
    body[0] = 0x01
    body[1:11] = scramble(fixed(account, 10), key)
    body[11:31] = scramble(fixed(password, 20), key)
    body[31:55] = fixed(machine_id, 24)
    struct.pack_into("<I", body, 131, tick & 0xFFFFFFFF)
    body[135:140] = fixed(version, 5)
    body[140:156] = fixed(serial, 16)
    return c1(0xF1, bytes(body))


def logout(kind: int) -> bytes:
    """C1 F1 02 (sent as C3): 4 close kind (0 quit, 1 character list, 2 server list)."""
    return c1(0xF1, bytes([0x02, kind]))


def live_report(value: int) -> bytes:
    """C1 0E, 7 bytes: the client's time value as two 16-bit words, 3 the high one | 5 the low one."""
    return c1(0x0E, struct.pack("<HH", (value >> 16) & 0xFFFF, value & 0xFFFF))


def character_list_request() -> bytes:
    return c1(0xF3, bytes([0x00]))


def character_create(name, class_byte: int) -> bytes:
    """C1 F3 01: 4 name (10) | 14 class byte (class in the high four bits)."""
    return c1(0xF3, bytes([0x01]) + fixed(name, 10) + bytes([class_byte & 0xFF]))


def character_delete(name, code) -> bytes:
    """C1 F3 02: 4 name (10) | 14 deletion code (20)."""
    return c1(0xF3, bytes([0x02]) + fixed(name, 10) + fixed(code, 20))


def character_select(name, slot: int = 0) -> bytes:
    """C1 F3 03: 4 name (10) | 14 slot index."""
    return c1(0xF3, bytes([0x03]) + fixed(name, 10) + bytes([slot & 0xFF]))


def level_up_point(stat: int) -> bytes:
    """C1 05 F3 06: 4 stat (0 strength, 1 dexterity, 2 vitality, 3 energy, 4 command)."""
    return c1(0xF3, bytes([0x06, stat & 0xFF]))


def master_skill_learn(skill: int) -> bytes:
    """C1 08 F3 52: 4 the master skill to learn or raise (32)."""
    return c1(0xF3, bytes([0x52]) + struct.pack("<i", skill))


def walk(x: int, y: int, directions, facing: int = None) -> bytes:
    """C1 D7: 3 start X | 4 start Y | 5 facing (high nibble) and step count (low nibble) |
    6.. the step directions, two a byte, high nibble first."""
    directions = list(directions)
    if len(directions) > MAX_WALK_STEPS:
        raise ValueError(f"a walk takes at most {MAX_WALK_STEPS} steps")
    if any(not 0 <= d <= 7 for d in directions):
        raise ValueError("directions are 0-7")
    if facing is None:
        facing = directions[0] if directions else 0
    packed = bytearray((len(directions) + 1) // 2)
    for i, d in enumerate(directions):
        packed[i // 2] |= d << 4 if i % 2 == 0 else d
    return c1(0xD7, bytes([x & 0xFF, y & 0xFF, (facing << 4) | len(directions)]) + bytes(packed))


def directions_of_path(cells):
    """Directions of a path given as consecutive neighbouring cells [(x, y), ...]."""
    out = []
    for (x0, y0), (x1, y1) in zip(cells, cells[1:]):
        try:
            out.append(DIRECTIONS.index((x1 - x0, y1 - y0)))
        except ValueError:
            raise ValueError(f"({x0},{y0}) -> ({x1},{y1}) is not one step") from None
    return out


def position_set(x: int, y: int) -> bytes:
    """C1 10: 3 X | 4 Y."""
    return c1(0x10, bytes([x & 0xFF, y & 0xFF]))


def teleport(gate: int, x: int, y: int) -> bytes:
    """C1 1C (sent as C3): 3 zero | 4 gate number (0 = teleport by skill) | 6 X | 7 Y."""
    return c1(0x1C, bytes([0]) + struct.pack("<H", gate & 0xFFFF) + bytes([x & 0xFF, y & 0xFF]))


def target_teleport(target: int, x: int, y: int) -> bytes:
    """C1 B0 (sent as C3): 3 target low byte | 4 target high byte | 5 X | 6 Y."""
    return c1(0xB0, bytes([target & 0xFF, (target >> 8) & 0xFF, x & 0xFF, y & 0xFF]))


def move_command(key: int, warp: int, kind: int) -> bytes:
    """C1 8E 02: 4 move key (32) | 8 warp entry number (16) | 10 move kind."""
    return c1(0x8E, bytes([0x02]) + struct.pack("<IHB", key & 0xFFFFFFFF, warp & 0xFFFF, kind & 0xFF))


def map_loaded() -> bytes:
    """C1 04 F3 12: the client loaded the map a move took it to."""
    return c1(0xF3, bytes([0x12]))


# The move key of the warp window: each key follows from the previous one by the server's own table; the
# first request of a character carries the successor of 0.
MOVE_KEY_TABLE = (0x5A3C96E1, 0x1F2E3D4C, 0x93A7B5C1, 0x0D1C2B3A, 0x77E6D5C4, 0x3B2A1908, 0xC4D3E2F1, 0x6E5F4D3C,
                  0x11223344, 0xA1B2C3D4, 0x5F6E7D8C, 0x2468ACE0, 0x13579BDF, 0xF0E1D2C3, 0x8899AABB, 0x4C5D6E7F)


def next_move_key(key: int) -> int:
    return (((key ^ MOVE_KEY_TABLE[key & 0x0F]) * 0x0019660D) + 0x3C6EF35F) & 0xFFFFFFFF


def chat(name, text) -> bytes:
    """C1 00: 3 speaker name (10; the server writes the sender's) | 13 text and its zero."""
    raw = text.encode("latin-1")
    return c1(0x00, fixed(name, 10) + raw + b"\0")


def whisper(target, text) -> bytes:
    """C1 02: 3 target name (10) | 13 text (90)."""
    return c1(0x02, fixed(target, 10) + fixed(text, 90))


def block_chat_add(name) -> bytes:
    """C1 0F 6E 01: 4 the name to block (11 with its zero)."""
    return c1(0x6E, bytes([0x01]) + fixed(name, 11))


def block_chat_delete(slot: int, name) -> bytes:
    """C1 10 6E 02: 4 slot number | 5 the blocked name (11 with its zero)."""
    return c1(0x6E, bytes([0x02, slot]) + fixed(name, 11))


def block_chat_list_frame(operation: int, result: int, names=()) -> bytes:
    """The server's C2 01 0C 6E 00 chat block answer: 5 operation (1 list, 2 add, 3 delete) | 6 result | 7 entry
    count | 8 twenty entries of 13 bytes (in use, slot number, name of 11), the used ones packed from the start;
    to compare with byte for byte."""
    entries = b"".join(bytes([1, slot]) + fixed(name, 11) for slot, name in names)
    body = bytes([0x00, operation, result, len(names)]) + entries + bytes(13 * (20 - len(names)))
    return bytes([0xC2, 0x01, 0x0C, 0x6E]) + body


def attack(target: int, action: int, direction: int) -> bytes:
    """C1 DF: 3 target index (2, high byte first) | 5 action | 6 direction."""
    return c1(0xDF, bytes([(target >> 8) & 0xFF, target & 0xFF, action & 0xFF, direction & 0xFF]))


def use_item(source: int, target: int, use_type: int) -> bytes:
    """C1 26: 3 source position | 4 target position (the item the source is used on) | 5 use type (stat fruits:
    0 adds, any other value removes)."""
    return c1(0x26, bytes([source & 0xFF, target & 0xFF, use_type & 0xFF]))


# ---- NPC talk, shops, repair, trade and warehouse ----------------------------------------------------------

ENCIPHERED_ONLY |= {(0x30, None), (0x32, None), (0x33, None), (0x36, None), (0x3C, None), (0x3D, None)}


def npc_talk(npc: int) -> bytes:
    """C1 05 30: 3 NPC object index (high byte first)."""
    return c1(0x30, struct.pack(">H", npc))


def shop_buy(position: int) -> bytes:
    """C1 04 32: 3 shop position."""
    return c1(0x32, bytes([position]))


def shop_sell(position: int) -> bytes:
    """C1 04 33: 3 inventory position."""
    return c1(0x33, bytes([position]))


def item_repair(position: int, self_repair: int = 0) -> bytes:
    """C1 05 34: 3 inventory position (0xFF all) | 4 1 self-repair."""
    return c1(0x34, bytes([position, self_repair]))


def trade_request(partner: int) -> bytes:
    """C1 05 36: 3 partner index (high byte first)."""
    return c1(0x36, struct.pack(">H", partner))


def trade_answer(accept: bool) -> bytes:
    """C1 04 37: 3 1 accept, 0 refuse."""
    return c1(0x37, bytes([1 if accept else 0]))


def trade_money(amount: int) -> bytes:
    """C1 08 3A: 4 zen."""
    return c1(0x3A, b"\0" + struct.pack("<I", amount))


def trade_ok(press: bool) -> bytes:
    """C1 04 3C: 3 1 press, 0 release."""
    return c1(0x3C, bytes([1 if press else 0]))


def trade_cancel() -> bytes:
    """C1 03 3D."""
    return c1(0x3D)


def warehouse_money(withdraw: bool, amount: int) -> bytes:
    """C1 08 81: 3 0 deposit, 1 withdraw | 4 amount."""
    return c1(0x81, bytes([1 if withdraw else 0]) + struct.pack("<I", amount))


def warehouse_close() -> bytes:
    """C1 03 82."""
    return c1(0x82)


def window_close() -> bytes:
    """C1 03 31: the window of the NPC talked to (shop, warehouse, trade) closes."""
    return c1(0x31)


def item_pickup(slot: int) -> bytes:
    """C3 22 (sent enciphered): 3-4 the map item's slot in its map's ring, high byte first."""
    return c1(0x22, bytes([(slot >> 8) & 0xFF, slot & 0xFF]))


def item_drop(x: int, y: int, position: int) -> bytes:
    """C1 23: 3 target X | 4 target Y | 5 inventory position."""
    return c1(0x23, bytes([x & 0xFF, y & 0xFF, position & 0xFF]))


# Place kinds of the item move: 0 inventory, 1 trade box, 2 warehouse, 21 event inventory, 22 companion inventory.
PLACE_INVENTORY, PLACE_TRADE, PLACE_WAREHOUSE = 0, 1, 2


def item_move(source_kind: int, source: int, item: bytes, target_kind: int, target: int) -> bytes:
    """C1 24: 3 source kind | 4 source position | 5-16 the item as the client shows it (12) | 17 target kind |
    18 target position."""
    if len(item) != 12:
        raise ValueError("an item is 12 bytes")
    return c1(0x24, bytes([source_kind & 0xFF, source & 0xFF]) + bytes(item) + bytes([target_kind & 0xFF,
                                                                                     target & 0xFF]))


def map_server_auth(account, client_value: bytes, codes, value: int, key=DEFAULT_ACCOUNT_KEY) -> bytes:
    """C1 B1 01 (sent as C3), 48 bytes: 4 account (10, scrambled) | 14-15 zero | 16 client value (8) |
    24 five 32-bit move codes | 44 a 32-bit value."""
    codes = list(codes)
    if len(codes) != 5:
        raise ValueError("the authentication carries five move codes")
    body = bytes([0x01]) + scramble(fixed(account, 10), key) + bytes(2) + fixed(client_value, 8)
    body += struct.pack("<5I", *(c & 0xFFFFFFFF for c in codes)) + struct.pack("<I", value & 0xFFFFFFFF)
    return c1(0xB1, body)


# ---- server -> client ---------------------------------------------------------------------------------

def magic_attack(target: int, skill: int) -> bytes:
    """C1 07 19 (sent as C3): 3 target high byte | 4 skill high byte | 5 target low byte | 6 skill low byte."""
    return c1(0x19, bytes([(target >> 8) & 0xFF, (skill >> 8) & 0xFF, target & 0xFF, skill & 0xFF]))


ENCIPHERED_ONLY |= {(0x19, None)}


def duration_magic(x: int, y: int, skill: int, direction: int, target: int, target_pos: int = 0,
                   key: int = 0) -> bytes:
    """C1 0D 1E (sent as C3): 3 X | 4 skill high byte | 5 Y | 6 skill low byte | 7 direction | 8 target high byte |
    9 not read | 10 target low byte | 11 target-position byte | 12 duration key (0-60)."""
    return c1(0x1E, bytes([x & 0xFF, (skill >> 8) & 0xFF, y & 0xFF, skill & 0xFF, direction & 0xFF,
                           (target >> 8) & 0xFF, 0, target & 0xFF, target_pos & 0xFF, key & 0xFF]))


ENCIPHERED_ONLY |= {(0x1E, None)}


def multi_skill_attack(skill: int, targets, serial: int = 0, x: int = 0, y: int = 0) -> bytes:
    """C1 D3: 3 skill high byte | 4 target count (1-5) | 5 skill low byte | 6 x (not read) | 7 multi-hit serial |
    8 y (not read) | from 9, per target: index high byte, duration key, index low byte. targets: indexes, or
    (index, key) pairs."""
    entries = b""
    for t in targets:
        index, key = t if isinstance(t, tuple) else (t, 0)
        entries += bytes([(index >> 8) & 0xFF, key & 0xFF, index & 0xFF])
    return c1(0xD3, bytes([(skill >> 8) & 0xFF, len(targets) & 0xFF, skill & 0xFF, x & 0xFF, serial & 0xFF,
                           y & 0xFF]) + entries)


def parse_greeting(f):
    """C1 0C F1 00: 4 = 1 | 5-6 object index (high byte first) | 7-11 client version characters."""
    need(f, 12, "join greeting")
    return {"result": f[4], "index": (f[5] << 8) | f[6], "version": f[7:12].decode("latin-1")}


def parse_close_result(f):
    """C3 05 F1 02: 4 the close kind that was carried out (0 quit, 1 character list, 2 server list, 3-5
    event exits), FF for a refused close."""
    need(f, 5, "close result")
    return {"result": f[4]}


def parse_login_result(f):
    need(f, 5, "log-in result")
    return {"result": f[4], "meaning": LOGIN_RESULTS.get(f[4], "unknown")}


def parse_character_list(f):
    """C1 F3 00: 4 class-creation flags | 5 move count | 6 count | 7 constant 5 | 8 warehouse level |
    9 + 36k entries: 0 slot | 1 name (10) | 11 zero | 12 level | 14 control code | 15 appearance (18) |
    33 guild status | 34 further byte | 35 zero."""
    need(f, 9, "character list", exact=False)
    count = f[6]
    need(f, 9 + 36 * count, "character list")
    characters = []
    for k in range(count):
        e = f[9 + 36 * k:9 + 36 * (k + 1)]
        appearance = e[15:33]
        characters.append({
            "slot": e[0], "name": text_of(e[1:11]), "level": u16le(e, 12), "control_code": e[14],
            "class_code": appearance[0] & 0xF0, "evolution": {8: 1, 12: 2}.get(appearance[0] & 0x0F, 0),
            "appearance": appearance.hex(), "guild_status": e[33], "extra": e[34],
        })
    return {"class_flags": f[4], "move_count": f[5], "count": count, "constant": f[7],
            "warehouse_level": f[8], "characters": characters}


def parse_reset_counts(f):
    """C1 0E FA 0A: 4-13 five 16-bit reset counts."""
    need(f, 14, "reset counts")
    return {"resets": list(struct.unpack_from("<5H", f, 4))}


def parse_class_flags(f):
    need(f, 5, "class-creation flags")
    return {"class_flags": f[4]}


def parse_create_result(f):
    """C1 2C F3 01: 4 result | 5 name (10) | 15 slot | 16 level | 18 class byte | 19-42 equipment | 43 zero."""
    need(f, 44, "creation result")
    return {"result": f[4], "character": text_of(f[5:15]), "slot": f[15], "level": u16le(f, 16),
            "class_byte": f[18], "equipment": f[19:43].hex()}


def parse_delete_result(f):
    need(f, 5, "deletion result")
    return {"result": f[4]}


def _exp_pair(f, at):
    return u64be(f, at), u64be(f, at + 8)


def parse_character_info(f):
    """C3 60 F3 03: 4 X | 5 Y | 6 map | 8 direction | 9 experience (8, high byte first) | 17 next experience
    (8, high first) | 25 zero | 26 level-up points | 28 str | 30 dex | 32 vit | 34 energy | 36 life |
    38 max life | 40 mana | 42 max mana | 44 shield | 46 max shield | 48 stamina | 50 max stamina |
    52 money (4) | 56 PK level | 57 control code | 58 fruit added | 60 fruit limit | 62 leadership |
    64 fruit taken | 66 fruit limit | 68 inventory expansion | 69-71 zero | 72 Ruud (4) | 76 life (4) |
    80 max life (4) | 84 mana (4) | 88 max mana (4) | 92 server tick (4)."""
    need(f, 96, "character information")
    exp, next_exp = _exp_pair(f, 9)
    names = ["level_up_points", "strength", "dexterity", "vitality", "energy", "life", "max_life", "mana",
             "max_mana", "shield", "max_shield", "stamina", "max_stamina"]
    out = {"x": f[4], "y": f[5], "map": u16le(f, 6), "dir": f[8], "experience": exp, "next_experience": next_exp}
    out.update({n: u16le(f, 26 + 2 * i) for i, n in enumerate(names)})
    out.update({
        "money": u32le(f, 52), "pk_level": f[56], "control_code": f[57], "fruit_added": u16le(f, 58),
        "fruit_limit": u16le(f, 60), "leadership": u16le(f, 62), "fruit_taken": u16le(f, 64),
        "fruit_limit_2": u16le(f, 66), "inventory_expansion": f[68], "ruud": u32le(f, 72),
        "life32": u32le(f, 76), "max_life32": u32le(f, 80), "mana32": u32le(f, 84), "max_mana32": u32le(f, 88),
        "server_tick": u32le(f, 92),
    })
    return out


def parse_respawn(f):
    """C3 28 F3 04: 4 X | 5 Y | 6 map | 8 dir | 9 zero | 10 life | 12 mana | 14 shield | 16 BP |
    18 experience (8, high byte first) | 26 zero (2) | 28 money | 32 life (32) | 36 mana (32)."""
    need(f, 40, "respawn information")
    return {"x": f[4], "y": f[5], "map": u16le(f, 6), "dir": f[8], "life": u16le(f, 10), "mana": u16le(f, 12),
            "shield": u16le(f, 14), "bp": u16le(f, 16), "experience": u64be(f, 18), "money": i32le(f, 28),
            "life32": i32le(f, 32), "mana32": i32le(f, 36)}


def parse_saved_point_move(f):
    """C1 07 F3 40: 4 the saved point taken (60 the second, 61 the first) | 5 zero | 6 zero."""
    need(f, 7, "saved point move")
    return {"kind": f[4]}


STAT_NAMES = ["strength", "dexterity", "vitality", "energy", "leadership"]


def _stat_pairs(f, at):
    out = {}
    for i, n in enumerate(STAT_NAMES):
        out[n], out["added_" + n] = struct.unpack_from("<HH", f, at + 4 * i)
    return out


def parse_stat_points(f):
    """C1 1C EC 25: 4-23 five pairs (stat, added) of 16 bits | 24 mana recovery (float)."""
    need(f, 28, "stat points")
    return {**_stat_pairs(f, 4), "mana_recovery": f32le(f, 24)}


def parse_elemental(f):
    """C1 8C EC 26: 34 signed 32-bit figures from offset 4; 76 bonus points, 124/128 flags."""
    need(f, 140, "elemental figures")
    values = list(struct.unpack_from("<34i", f, 4))
    return {"values": values, "bonus_points": i32le(f, 76)}


def parse_extended_stats(f):
    """C1 94 EC 29: 4-10 four 16-bit figures | 12-31 the five stat pairs | 32-38 four 16-bit figures |
    40-143 26 floats | 144-146 three bytes | 147 zero. Regeneration amounts at 68, 72, 76."""
    need(f, 148, "extended statistics")
    return {"head_figures": list(struct.unpack_from("<4H", f, 4)), **_stat_pairs(f, 12),
            "figures": list(struct.unpack_from("<4H", f, 32)), "floats": list(struct.unpack_from("<26f", f, 40)),
            "life_regen": f32le(f, 68), "mana_regen": f32le(f, 72), "shield_regen": f32le(f, 76),
            "flags": list(f[144:147])}


def parse_event_state(f):
    """C1 06 F1 FE: 4 event kind (1 chaos castle, 2 blood castle, 3 devil square) | 5 state (1 open)."""
    need(f, 6, "event entry state")
    return {"event": f[4], "state": f[5]}


def parse_notice(f):
    """C1 0D: 3 type | 4 count | 5 further byte | 6 delay | 8 colour | 12 speed | 13 text, zero | 3 zero bytes.
    Size = text length + 17."""
    need(f, 17, "notice", exact=False)
    text = text_of(f[13:])
    need(f, len(text) + 17, "notice")
    return {"type": f[3], "count": f[4], "further": f[5], "delay": u16le(f, 6), "colour": u32le(f, 8),
            "speed": f[12], "text": text}


def parse_block_chat_list(f):
    """C2 01 0C 6E 00: 5 operation | 6 result | 7 entry count | 8 twenty entries of 13 bytes."""
    need(f, 268, "chat block list")
    entries = [{"in_use": f[8 + 13 * i], "slot": f[9 + 13 * i], "name": text_of(f[10 + 13 * i:21 + 13 * i])}
               for i in range(20)]
    return {"operation": f[5], "result": f[6], "count": f[7], "entries": entries}


def parse_chat(f):
    """C1 00: 3 speaker name (10) | 13 text with its zero."""
    need(f, 14, "chat", exact=False)
    return {"speaker": text_of(f[3:13]), "text": text_of(f[13:])}


def parse_object_speech(f):
    """C1 01: 3 object index (high byte first) | 5 text and its zero; size text length + 6."""
    need(f, 6, "object speech", exact=False)
    text = text_of(f[5:])
    need(f, len(text) + 6, "object speech")
    return {"index": u16be(f, 3), "text": text}


def parse_whisper(f):
    """C1 02: 3 sender name (up to 11 bytes) | 13 text with its zero; size 14 + text length."""
    need(f, 14, "whisper", exact=False)
    text = text_of(f[13:])
    need(f, len(text) + 14, "whisper")
    return {"sender": text_of(f[3:13]), "text": text}


def parse_whisper_failure(f):
    """C1 04 0C 00: the target is not on this server."""
    need(f, 4, "whisper failure")
    return {"code": f[3]}


def parse_walk(f):
    """C1 08 D7: 3 object index (high byte first) | 5 X | 6 Y | 7 direction << 4."""
    need(f, 8, "walk answer")
    return {"index": u16be(f, 3), "x": f[5], "y": f[6], "dir": f[7] >> 4}


def parse_position(f):
    """C1 07 10: 3 object index (high byte first) | 5 X | 6 Y."""
    need(f, 7, "position answer")
    return {"index": u16be(f, 3), "x": f[5], "y": f[6]}


def parse_action(f):
    """C1 09 18: 3 object index (high byte first) | 5 direction | 6 action | 7 target index (high byte first;
    zero for a blocked walk)."""
    need(f, 9, "action")
    return {"index": u16be(f, 3), "dir": f[5], "action": f[6], "target": u16be(f, 7)}


def parse_teleport(f):
    """C3 0B 1C: 3 zero | 4 gate | 6 map | 8 X | 9 Y | 10 direction."""
    need(f, 11, "teleport")
    return {"gate": u16le(f, 4), "map": u16le(f, 6), "x": f[8], "y": f[9], "dir": f[10]}


def teleport_answer(gate: int, map_number: int, x: int, y: int, direction: int) -> bytes:
    """The plain form of the server's C3 0B 1C, to compare an answer with byte for byte."""
    return bytes([0xC3, 0x0B, 0x1C, 0]) + struct.pack("<HH", gate, map_number) + bytes([x, y, direction])


def notice_frame(text: str, kind: int = 1) -> bytes:
    """The server's C1 0D notice of a text with every display byte 0, to compare with byte for byte."""
    raw = text.encode("latin-1")
    return bytes([0xC1, len(raw) + 17, 0x0D, kind]) + bytes(9) + raw + bytes(4)


def parse_money(f):
    """C3 12 22 FE: 4-5 the picked map item's slot (a pick-up of a pile) | 6-9 the money, high byte first; the
    pick-up of a pile answers in 15 bytes (18 when the money was capped)."""
    if len(f) != 15:
        need(f, 18, "money")
    return {"slot": u16be(f, 4), "money": struct.unpack_from(">I", f, 6)[0]}


def parse_pickup(f):
    """C3 22, the pick-up answer: 3 the inventory position (0xFF failed, 0xFD merged into a stack) | 4-5 the
    requested slot, high byte first | 6-17 the placed item (12). A failure is 6 bytes, the others 18."""
    need(f, 6 if len(f) == 6 else 18, "pick-up answer")
    return {"result": f[3], "slot": u16be(f, 4), "item": f[6:18].hex() if len(f) == 18 else None}


def parse_drop(f):
    """C1 05 23: 3 result (1 dropped or used, 0 refused) | 4 the inventory position of the request."""
    need(f, 5, "drop answer")
    return {"result": f[3], "position": f[4]}


def parse_item_move(f):
    """C3 11 24: 3 result (the target kind, 0xFF refused) | 4 the target position | 5-16 the item (12)."""
    need(f, 17, "item move answer")
    return {"result": f[3], "position": f[4], "item": f[5:17].hex()}


def parse_equipment(f):
    """C1 12 25: 3-4 the object index, high byte first | 5-16 the item at the position with byte 6 (item byte 1)
    replaced by position x 16 + glow grade | 17 the elemental attribute."""
    need(f, 18, "equipment change")
    return {"index": u16be(f, 3), "item": f[5:17].hex(), "position": f[6] >> 4, "glow": f[6] & 0x0F,
            "element": f[17]}


def parse_durability(f):
    """C1 06 2A: 3 inventory position | 4 durability (a stack's count) | 5 zero."""
    need(f, 6, "durability")
    return {"position": f[3], "durability": f[4]}


def parse_time_mark(f):
    """C1 10 FA 9F: 4 object index (16) | 6 reserved (2) | 8 time in seconds (64)."""
    need(f, 16, "time mark")
    return {"index": u16le(f, 4), "seconds": struct.unpack_from("<Q", f, 8)[0]}


def parse_level_up(f):
    """C1 20 F3 05: 4 level | 6 level-up points | 8 max life | 10 max mana | 12 max shield | 14 max stamina |
    16 fruit points added | 18 fruit limit | 20 fruit points taken | 22 fruit limit | 24 max life (32) |
    28 max mana (32)."""
    need(f, 32, "level-up")
    names = ["level", "level_up_points", "max_life16", "max_mana16", "max_shield", "max_stamina", "fruit_added",
             "fruit_limit", "fruit_taken", "fruit_limit_2"]
    out = {n: u16le(f, 4 + 2 * i) for i, n in enumerate(names)}
    out.update({"max_life": u32le(f, 24), "max_mana": u32le(f, 28)})
    return out


def parse_level_up_point(f):
    """C1 10 F3 06: 4 result (0x10 + stat, 0 refused) | 6 new max life (stat 2) or mana (stat 3) | 8 max shield |
    10 max stamina | 12 the same maximum as at 6 (32)."""
    need(f, 16, "level-up point answer")
    return {"result": f[4], "maximum16": u16le(f, 6), "max_shield": u16le(f, 8), "max_stamina": u16le(f, 10),
            "maximum": u32le(f, 12)}


def parse_pk_level(f):
    """C1 07 F3 08: 4 object index (high byte first) | 6 PK level."""
    need(f, 7, "PK level")
    return {"index": u16be(f, 4), "pk_level": f[6]}


def parse_death(f):
    """C1 09 17: 3 dead index (high byte first) | 5 zero | 6 skill | 7 killer index (high first)."""
    need(f, 9, "death")
    return {"index": u16be(f, 3), "skill": f[6], "killer": u16be(f, 7)}


def parse_kill_experience(f):
    """C3 0C 9C: 3 killed index (high byte first, bit 7 the damage flag) | 5 zero | 6 experience, high 16 bits |
    8 experience, low 16 bits (each little-endian) | 10 damage (high first)."""
    need(f, 12, "kill experience")
    return {"index": u16be(f, 3) & 0x7FFF, "flag": bool(f[3] & 0x80),
            "experience": (u16le(f, 6) << 16) | u16le(f, 8), "damage": u16be(f, 10)}


def parse_move_window_answer(f):
    need(f, 5, "move-window answer")
    return {"result": f[4]}


def parse_refill(f):
    """C1 14 26: 3 code | 4 life (16, high byte first) | 6 flag | 7 shield (16, high first) | 9-11 zero |
    12 life (32) | 16 shield (32)."""
    need(f, 20, "life and shield")
    return {"code": f[3], "life16": u16be(f, 4), "flag": f[6], "shield16": u16be(f, 7),
            "life": u32le(f, 12), "shield": u32le(f, 16)}


def parse_damage(f):
    """C1 14 DF: 3 target index (2, high byte first; bit 7 of the high byte the interrupt flag) | 5 damage, low
    16 bits (high byte first) | 7 damage kind (2, high first) | 9 shield damage (2, high first) | 11 zero |
    12 damage (32) | 16 extra code | 17-19 zero."""
    need(f, 20, "damage")
    return {"target": ((f[3] & 0x7F) << 8) | f[4], "interrupt": f[3] >> 7, "damage16": u16be(f, 5),
            "kind": u16be(f, 7), "shield": u16be(f, 9), "damage": u32le(f, 12), "extra": f[16]}


def parse_fruit_result(f):
    """C1 08 2C: 3 result | 4 points moved (16) | 6 statistic in the item order (0 energy, 1 vitality, 2 dexterity,
    3 strength, 4 leadership) | 7 zero."""
    need(f, 8, "fruit result")
    return {"result": f[3], "points": u16le(f, 4), "stat": f[6]}


def parse_potion_timer(f):
    """C3 06 29: 3 kind | 4 seconds (16)."""
    need(f, 6, "potion timer")
    return {"kind": f[3], "seconds": u16le(f, 4)}


def parse_item_deleted(f):
    """C1 05 28: 3 inventory position | 4 flag."""
    need(f, 5, "item removed")
    return {"position": f[3], "flag": f[4]}


def parse_inventory_item(f):
    """C1 11 F3 14: 4 inventory position | 5-16 the 12-byte item form."""
    need(f, 17, "inventory item")
    return {"position": f[4], "item": f[5:17].hex()}


def parse_appearance(f):
    """C1 18 F3 13: 4 object index (16, high first) | 6 the appearance block (18)."""
    need(f, 24, "appearance")
    return {"index": u16be(f, 4), "appearance": f[6:24].hex()}


def parse_mana(f):
    """C1 0C 27: 3 code | 4 mana (16, high byte first) | 6 stamina (16, high first) | 8 mana (32)."""
    need(f, 12, "mana and stamina")
    return {"code": f[3], "mana16": u16be(f, 4), "stamina16": u16be(f, 6), "mana": u32le(f, 8)}


def parse_reset_count(f):
    need(f, 6, "reset count")
    return {"resets": u16le(f, 4)}


def parse_login_random(f):
    need(f, 8, "log-in random number")
    return {"number": u32le(f, 4)}


def parse_event_window(f):
    need(f, 8, "event window")
    return {"code": f[4]}


def parse_announcement(f):
    """C1 B1 FA 10: 4-6 RGB | 7 server name (50) | 57 title | 77 character name (10) | 87 text (90)."""
    need(f, 177, "announcement")
    return {"rgb": tuple(f[4:7]), "server": text_of(f[7:57]), "title": text_of(f[57:77]),
            "character": text_of(f[77:87]), "text": text_of(f[87:177])}


def parse_group_post(f):
    """C1 B1 FA 11, a post relayed to the server group: the layout of FA 10, its title the post's prefix."""
    need(f, 177, "group post")
    return {"rgb": tuple(f[4:7]), "server": text_of(f[7:57]), "title": text_of(f[57:77]),
            "character": text_of(f[77:87]), "text": text_of(f[87:177])}


def post_frame(sub: int, rgb, server: str, title: str, character: str, text: str) -> bytes:
    """The server's C1 B1 FA 10 (a post) or FA 11 (a group post), to compare with byte for byte."""
    def field(value, size):
        raw = value.encode("latin-1")[:size]
        return raw + bytes(size - len(raw))
    return (bytes([0xC1, 177, 0xFA, sub]) + bytes(rgb) + field(server, 50) + field(title, 20) +
            field(character, 10) + field(text, 90))


def parse_kick(f):
    """C1 68 FA A5: 100 random bytes; the client is expected to close."""
    need(f, 104, "kick")
    return {}


def parse_inventory(f):
    """C4 F3 10: 5 count | 6 + 13k entries: 0 position | 1-12 the item (12 bytes)."""
    need(f, 6, "inventory list", exact=False)
    count = f[5]
    need(f, 6 + 13 * count, "inventory list")
    return {"items": [{"position": f[6 + 13 * k], "item": f[7 + 13 * k:19 + 13 * k].hex()} for k in range(count)]}


def parse_skills(f):
    """C2 F3 11: 5 count (0xFE added, 0xFF removed) | 6 zero | 7 + 4k entries: position, number (16), level byte."""
    need(f, 7, "skill message", exact=False)
    count = 1 if f[5] in (0xFE, 0xFF) else f[5]
    need(f, 7 + 4 * count, "skill message")
    kind = {0xFE: "added", 0xFF: "removed"}.get(f[5], "list")
    skills = [{"position": f[7 + 4 * k], "number": u16le(f, 8 + 4 * k), "level_byte": f[10 + 4 * k]}
              for k in range(count)]
    return {"kind": kind, "skills": skills}


def parse_map_server_move(f):
    """C3 28 B1 00: 4 address (16) | 20 port | 22 map-server group | 24 move tick | 28, 32, 36 move codes."""
    need(f, 40, "map-server move")
    return {"address": text_of(f[4:20]), "port": u16le(f, 20), "group": struct.unpack_from("<h", f, 22)[0],
            "tick": u32le(f, 24), "codes": list(struct.unpack_from("<3I", f, 28))}


def parse_map_server_auth_result(f):
    need(f, 5, "map-server authentication result")
    return {"result": f[4]}


def parse_map_event_state(f):
    need(f, 5, "map event state")
    return {"value": f[3], "state": f[4]}


def parse_destroy_objects(f):
    """C1 14: 3 count | 4 + 2k object index (high byte first); size 4 + 2n."""
    need(f, 4, "object destroy list", exact=False)
    n = f[3]
    need(f, 4 + 2 * n, "object destroy list")
    return {"indexes": [u16be(f, 4 + 2 * k) for k in range(n)]}


def parse_destroy_items(f):
    """C2 21: 4 count | 5 + 2k map-item slot (high byte first); size 5 + 2n."""
    need(f, 5, "item destroy list", exact=False)
    n = f[4]
    need(f, 5 + 2 * n, "item destroy list")
    return {"slots": [u16be(f, 5 + 2 * k) for k in range(n)]}


def _records(f, name, first, parse_one):
    """Create packets: C2, size, head, count at 4, then records one after the other from `first`."""
    need(f, first, name, exact=False)
    count, at, records = f[first - 1], first, []
    for _ in range(count):
        record, at = parse_one(f, at, name)
        records.append(record)
    if at != len(f):
        raise ParseError(f"{name}: {count} records end at {at}, the frame has {len(f)} bytes")
    return {"records": records}


def _take(f, at, size, name):
    if at + size > len(f):
        raise ParseError(f"{name}: a record runs past the end of the frame ({at + size} > {len(f)})")
    return f[at:at + size]


def _player(f, at, name):
    """One C2 12 record, 60 + b bytes: 0-1 index (bit 7: new) | 2 X | 3 Y | 4 appearance (18) | 22 name (10) |
    32 TX | 33 TY | 34 dir << 4 | PK | 35 element | 36 companion 1 (16, high first) | 38 its level |
    39 companion 2 | 41 its level | 42 shown pet | 44 ridden flag | 45 level (high first) | 47 max life |
    51 life (both in the 24-31, 8-15, 16-23, 0-7 order) | 55 zero | 56 battlefield value | 58 b |
    59 buffs (b) | 59 + b zero."""
    head = _take(f, at, 59, name)
    b = head[58]
    r = _take(f, at, 60 + b, name)
    return {"index": record_index(r[0], r[1]), "new": bool(r[0] & 0x80), "x": r[2], "y": r[3],
            "appearance": r[4:22].hex(), "name": text_of(r[22:32]), "tx": r[32], "ty": r[33],
            "dir": r[34] >> 4, "pk": r[34] & 0x0F, "element": r[35], "companions": [u16be(r, 36), u16be(r, 39)],
            "pet": u16be(r, 42), "level": u16be(r, 45), "max_life": mixed32(r, 47), "life": mixed32(r, 51),
            "buffs": list(r[59:59 + b])}, at + 60 + b


def _monster(f, at, name):
    """One C2 13 record, 21 + b bytes: 0-1 index (bit 7 new, bit 6 teleporting) | 2 class (high first) |
    4 X | 5 Y | 6 TX | 7 TY | 8 dir << 4 | 9 element | 10 level (high first) | 12 max life | 16 life | 20 b |
    21 buffs."""
    head = _take(f, at, 21, name)
    b = head[20]
    r = _take(f, at, 21 + b, name)
    # Bit 6 of byte 0 is the teleport flag here, so it cannot also carry index bit 14: read bits 8-13.
    return {"index": ((r[0] & 0x3F) << 8) | r[1], "new": bool(r[0] & 0x80), "teleporting": bool(r[0] & 0x40),
            "class": u16be(r, 2), "x": r[4], "y": r[5], "tx": r[6], "ty": r[7], "dir": r[8] >> 4,
            "element": r[9], "level": u16be(r, 10), "max_life": mixed32(r, 12), "life": mixed32(r, 16),
            "buffs": list(r[21:21 + b])}, at + 21 + b


def _opaque(size_of):
    def parse_one(f, at, name):
        size = size_of(f, at, name)
        return {"raw": _take(f, at, size, name).hex()}, at + size
    return parse_one


def _sized_by_buffs(base, count_at):
    """Record size base + b, with b read at count_at inside the record."""
    return lambda f, at, name: base + _take(f, at, count_at + 1, name)[count_at]


def parse_players(f):
    return _records(f, "player create list", 5, _player)


def parse_monsters(f):
    return _records(f, "monster create list", 5, _monster)


def parse_shaped_players(f):
    return _records(f, "changed-shape player list", 5, _opaque(_sized_by_buffs(62, 60)))


def _summon(f, at, name):
    """One C2 1F record, 50 + b bytes: 0-1 index (bit 7 new) | 2 class (high first) | 4 X | 5 Y | 6 TX | 7 TY |
    8 dir << 4 | 9 owner name (10) | 19 element | 20 level (high first) | 22 max life | 26 life | 30 the owner's
    appearance (18) | 48 kind | 49 b | 50 buffs."""
    head = _take(f, at, 50, name)
    b = head[49]
    r = _take(f, at, 50 + b, name)
    return {"index": ((r[0] & 0x3F) << 8) | r[1], "new": bool(r[0] & 0x80), "class": u16be(r, 2), "x": r[4],
            "y": r[5], "owner": text_of(r[9:19]), "level": u16be(r, 20), "max_life": mixed32(r, 22),
            "life": mixed32(r, 26), "kind": r[48], "buffs": list(r[50:50 + b])}, at + 50 + b


def parse_summons(f):
    return _records(f, "summon create list", 5, _summon)


ZEN_PILE_MARK = 0xE0  # byte 5 of a zen pile's item form (category 14 of the zen code)


def _map_item(f, at, name):
    """One C2 20 record, 16 bytes: 0-1 the item slot (bit 7 of byte 0: new) | 2 X | 3 Y | 4 the 12-byte item form.
    A zen pile (item code 7183) has instead: 15 | amount bits 16-23 | bits 8-15 | 0 | bits 0-7 | 0xE0 | 0 | the
    pile's five socket bytes; "zen" is its amount (None for any other item)."""
    r = _take(f, at, 16, name)
    item = r[4:16]
    zen = None
    if item[0] == 15 and item[3] == 0 and item[5] == ZEN_PILE_MARK and item[6] == 0:
        zen = (item[1] << 16) | (item[2] << 8) | item[4]
    return {"slot": record_index(r[0], r[1]), "new": bool(r[0] & 0x80), "x": r[2], "y": r[3], "item": item.hex(),
            "zen": zen}, at + 16


def parse_map_items(f):
    return _records(f, "map item create list", 5, _map_item)


def parse_guild_marks(f):
    return _records(f, "guild mark list", 5, _opaque(lambda f, at, name: 12))


def parse_faction_marks(f):
    return _records(f, "faction mark list", 6, _opaque(lambda f, at, name: 16))


def parse_state_49(f):
    """C1 49 00 in two sizes: 5 bytes (byte 4 = 0) at the world entry's end, or 16 bytes with the evolving
    monsters' switch as a 32-bit value at 4 and eight bytes of 0."""
    if len(f) == 16:
        return {"evolving_monsters": u32le(f, 4)}
    need(f, 5, "49 00")
    return {}


def _empty(name, size):
    def parse(f):
        need(f, size, name)
        return {}
    return parse


# (head, sub or None) -> (name, parser). Sub codes are read right after the head code.
PARSERS = {
    (0xF1, 0x00): ("greeting", parse_greeting),
    (0xF1, 0x01): ("login_result", parse_login_result),
    (0xF1, 0x02): ("close_result", parse_close_result),
    (0xF1, 0xFE): ("event_state", parse_event_state),
    (0xF3, 0x00): ("character_list", parse_character_list),
    (0xF3, 0x01): ("create_result", parse_create_result),
    (0xF3, 0x02): ("delete_result", parse_delete_result),
    (0xF3, 0x03): ("character_info", parse_character_info),
    (0xF3, 0x04): ("respawn", parse_respawn),
    (0xF3, 0x05): ("level_up", parse_level_up),
    (0xF3, 0x06): ("level_up_point", parse_level_up_point),
    (0xF3, 0x08): ("pk_level", parse_pk_level),
    (0xF3, 0x40): ("saved_point_move", parse_saved_point_move),
    (0xF3, 0x10): ("inventory", parse_inventory),
    (0xF3, 0x11): ("skills", parse_skills),
    (0xF3, 0xFA): ("list_end", _empty("list end", 4)),
    (0xFA, 0x0A): ("reset_counts", parse_reset_counts),
    (0xFA, 0x0B): ("reset_count", parse_reset_count),
    (0xFA, 0x10): ("announcement", parse_announcement),
    (0xFA, 0x11): ("group_post", parse_group_post),
    (0xFA, 0x9F): ("time_mark", parse_time_mark),
    (0xFA, 0xA2): ("client_switch", _empty("FA A2", 5)),
    (0xFA, 0xA4): ("client_switch_2", _empty("FA A4", 4)),
    (0xFA, 0xA5): ("kick", parse_kick),
    (0xFA, 0xA6): ("kick_reminder", _empty("kick reminder", 4)),
    (0xFA, 0xA9): ("list_mark", _empty("FA A9", 4)),
    (0xDE, 0x00): ("class_flags", parse_class_flags),
    (0xEC, 0x25): ("stat_points", parse_stat_points),
    (0xEC, 0x26): ("elemental", parse_elemental),
    (0xEC, 0x29): ("extended_stats", parse_extended_stats),
    (0x4D, 0x18): ("event_window", parse_event_window),
    (0x8E, 0x01): ("login_random", parse_login_random),
    (0x8E, 0x03): ("move_window_answer", parse_move_window_answer),
    (0x49, 0x00): ("state_49", parse_state_49),
    (0xB1, 0x00): ("map_server_move", parse_map_server_move),
    (0xB1, 0x01): ("map_server_auth_result", parse_map_server_auth_result),
    (0x00, None): ("chat", parse_chat),
    (0x01, None): ("object_speech", parse_object_speech),
    (0x02, None): ("whisper", parse_whisper),
    (0x0B, None): ("map_event_state", parse_map_event_state),
    (0x0C, None): ("whisper_failure", parse_whisper_failure),
    (0x0D, None): ("notice", parse_notice),
    (0x6E, 0x00): ("block_chat_list", parse_block_chat_list),
    (0x10, None): ("position", parse_position),
    (0x12, None): ("players", parse_players),
    (0x13, None): ("monsters", parse_monsters),
    (0x14, None): ("destroy_objects", parse_destroy_objects),
    (0x17, None): ("death", parse_death),
    (0x18, None): ("action", parse_action),
    (0x1C, None): ("teleport", parse_teleport),
    (0x22, 0xFE): ("money", parse_money),
    (0x22, None): ("pickup", parse_pickup),
    (0x23, None): ("drop", parse_drop),
    (0x24, None): ("item_move", parse_item_move),
    (0x25, None): ("equipment", parse_equipment),
    (0x2A, None): ("durability", parse_durability),
    (0x1F, None): ("summons", parse_summons),
    (0x20, None): ("map_items", parse_map_items),
    (0x21, None): ("destroy_items", parse_destroy_items),
    (0x26, None): ("refill", parse_refill),
    (0xDF, None): ("damage", parse_damage),
    (0x2C, None): ("fruit_result", parse_fruit_result),
    (0x28, None): ("item_deleted", parse_item_deleted),
    (0x29, None): ("potion_timer", parse_potion_timer),
    (0x27, None): ("mana", parse_mana),
    (0x45, None): ("shaped_players", parse_shaped_players),
    (0x65, None): ("guild_marks", parse_guild_marks),
    (0x9C, None): ("kill_experience", parse_kill_experience),
    (0xD7, None): ("walk", parse_walk),
    (0xF8, 0x05): ("faction_marks", parse_faction_marks),
}
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


def parse_buff_effect(f):
    """C1 20 2D: 4 group (16) | 6 effect (16) | 8 operation (0 added, 1 removed, 2 replaced) | 12 time, seconds (32) |
    16 buff | 17 pet item (12) | 29 zero | 30 value (16)."""
    need(f, 32, "buff state")
    return {"group": u16le(f, 4), "effect": u16le(f, 6), "operation": f[8], "time": i32le(f, 12), "buff": f[16],
            "value": u16le(f, 30)}


def parse_buff_view(f):
    """C1 07 07: 3 state (1 on, 0 off) | 4 object index (high byte first) | 6 buff."""
    need(f, 7, "viewport buff state")
    return {"state": f[3], "index": u16be(f, 4), "buff": f[6]}


def parse_magic_attack(f):
    """C3 09 19: 3 caster (high byte first) | 5 skill (high byte first) | 7 target (high first, bit 7: succeeded)."""
    need(f, 9, "skill use")
    return {"caster": u16be(f, 3), "skill": u16be(f, 5), "target": u16be(f, 7) & 0x7FFF,
            "success": bool(f[7] & 0x80)}


def parse_monster_skill(f):
    """C1 0A 69 00: 4 monster skill number | 6 monster index | 8 target index (16 each, low byte first)."""
    need(f, 10, "monster skill")
    return {"skill": u16le(f, 4), "index": u16le(f, 6), "target": u16le(f, 8)}


def parse_master_info(f):
    """C1 28 F3 50: 4 master level (16) | 6 master experience (8, high byte first) | 14 experience of the next
    master level (8, high byte first) | 22 master points (16) | 24 maximum life | 26 maximum mana | 28 maximum
    shield | 30 maximum BP (16 each) | 32 reserved (8)."""
    need(f, 40, "master information")
    return {"master_level": u16le(f, 4), "master_exp": u64be(f, 6), "master_next_exp": u64be(f, 14),
            "master_points": u16le(f, 22), "max_life": u16le(f, 24), "max_mana": u16le(f, 26),
            "max_shield": u16le(f, 28), "max_bp": u16le(f, 30)}


MASTER_LEARN_RESULTS = {0: "no free slot", 1: "learned", 2: "not allowed now", 3: "skill number past the table",
                        4: "refused by the tree, the points or the parents", 6: "the trade window is open"}


def parse_master_learn(f):
    """C1 1C F3 52: 4 result | 5 padding | 6 master points (16) | 8 position in the tree | 9 padding (3) |
    12 skill (32, -1 when nothing was learned) | 16 new level (32) | 20 value at the level (float) |
    24 value at the next level (float); the values -1.0 when there is none."""
    need(f, 28, "master skill answer")
    return {"result": f[4], "master_points": u16le(f, 6), "position": f[8], "skill": i32le(f, 12),
            "level": i32le(f, 16), "value": f32le(f, 20), "next_value": f32le(f, 24)}


def parse_master_skills(f):
    """C2 F3 53: 5 padding (3) | 8 count (32) | 12 + 16k entries: position in the tree, level, padding (2),
    value at the level (float), value at the next level (float), reserved (4); size 12 + 16 x count."""
    need(f, 12, "master skill list", exact=False)
    count = i32le(f, 8)
    if count < 0 or count > 150:
        raise ParseError(f"master skill list: {count} entries")
    need(f, 12 + 16 * count, "master skill list")
    return {"skills": [{"position": f[12 + 16 * k], "level": f[13 + 16 * k], "value": f32le(f, 16 + 16 * k),
                        "next_value": f32le(f, 20 + 16 * k)} for k in range(count)]}


def parse_duration_magic(f):
    """C3 0A 1E: 3 X | 4 Y | 5 direction | 6 skill high byte | 7 caster high byte | 8 skill low byte | 9 caster low
    byte."""
    need(f, 10, "duration skill")
    return {"x": f[3], "y": f[4], "direction": f[5], "skill": (f[6] << 8) | f[8], "caster": (f[7] << 8) | f[9]}


PARSERS.update({
    (0xF3, 0x50): ("master_info", parse_master_info),
    (0xF3, 0x52): ("master_learn", parse_master_learn),
    (0xF3, 0x53): ("master_skills", parse_master_skills),
    (0x1E, None): ("duration_magic", parse_duration_magic),
    (0x2D, None): ("buff_effect", parse_buff_effect),
    (0x07, None): ("buff_view", parse_buff_view),
    (0x19, None): ("magic_attack", parse_magic_attack),
    (0x69, None): ("monster_skill", parse_monster_skill),
})


def parse_talk_window(f):
    """C3 0B 30: 3 window code | 4-10 the seven combination rates (combination windows only); the fixed shop of NPC
    class 492 answers C3 06 30 00 27 00, whose bytes 4-5 are not named."""
    if len(f) == 6:
        need(f, 6, "fixed shop talk window")
        return {"window": f[3], "rates": []}
    need(f, 11, "talk window")
    return {"window": f[3], "rates": list(f[4:11])}


def parse_box_list(f):
    """C2 31: 4 kind (0 shop or warehouse) | 5 count | from 6 entries. The shop list carries its prebuilt entries,
    the warehouse list 13 bytes an entry: 0 position | 1-12 the item."""
    need(f, 6, "box list", exact=False)
    return {"kind": f[4], "count": f[5], "entries": f[6:]}


def box_items(message) -> dict:
    """{position: 12 item bytes} of a warehouse or combination box list."""
    data = message["entries"]
    if len(data) != 13 * message["count"]:
        raise ParseError(f"box list: {len(data)} entry bytes for {message['count']} items")
    return {data[13 * k]: data[13 * k + 1:13 * k + 13] for k in range(message["count"])}


def parse_buy_result(f):
    """C1 10 32: 3 inventory position (0xFF nothing placed now) | 4-15 the item."""
    need(f, 16, "purchase answer")
    return {"position": f[3], "item": f[4:16]}


def parse_sell_result(f):
    """C1 08 33: 3 1 sold, 0 refused | 4 money after the sale."""
    need(f, 8, "sale answer")
    return {"result": f[3], "money": u32le(f, 4)}


def parse_repair_result(f):
    """C1 08 34: 3 0 | 4 money after the repair (0 refused)."""
    need(f, 8, "repair answer")
    return {"money": u32le(f, 4)}


def parse_tax_rate(f):
    """C1 06 B2 1A: 4 kind (1 combination, 2 shop) | 5 rate."""
    need(f, 6, "tax rate")
    return {"kind": f[4], "rate": f[5]}


def parse_trade_request(f):
    """C3 0D 36: 3 the requester's name (10)."""
    need(f, 13, "trade request")
    return {"requester": text_of(f[3:13])}


def parse_trade_response(f):
    """C1 14 37: 3 result (1 open, 0 refused, 2 partner busy, 3 you are busy) | 4 partner name (10) |
    14 partner level | 16 partner guild number."""
    need(f, 20, "trade response")
    return {"result": f[3], "partner": text_of(f[4:14]), "level": u16le(f, 14), "guild": u32le(f, 16)}


def parse_trade_item_added(f):
    """C1 10 39: 3 trade box position | 4-15 the item."""
    need(f, 16, "trade item added")
    return {"position": f[3], "item": f[4:16]}


def parse_trade_zen(f):
    """C1 08 3B: 4 the partner's zen."""
    need(f, 8, "trade zen")
    return {"amount": u32le(f, 4)}


def parse_byte3(name):
    def parse(f):
        need(f, 4, name)
        return {"value": f[3]}
    return parse


def parse_warehouse_money(f):
    """C1 0C 81: 3 result | 4 warehouse zen | 8 inventory zen."""
    need(f, 12, "warehouse money")
    return {"result": f[3], "warehouse": u32le(f, 4), "money": u32le(f, 8)}


PARSERS.update({
    (0x30, None): ("talk_window", parse_talk_window),
    (0x31, None): ("box_list", parse_box_list),
    (0x32, None): ("buy_result", parse_buy_result),
    (0x33, None): ("sell_result", parse_sell_result),
    (0x34, None): ("repair_result", parse_repair_result),
    (0xB2, 0x1A): ("tax_rate", parse_tax_rate),
    (0x36, None): ("trade_request", parse_trade_request),
    (0x37, None): ("trade_response", parse_trade_response),
    (0x38, None): ("trade_item_left", parse_byte3("trade item left")),
    (0x39, None): ("trade_item_added", parse_trade_item_added),
    (0x3A, None): ("trade_zen_accepted", parse_byte3("trade zen accepted")),
    (0x3B, None): ("trade_zen", parse_trade_zen),
    (0x3C, None): ("trade_ok", parse_byte3("trade OK")),
    (0x3D, None): ("trade_result", parse_byte3("trade result")),
    (0x81, None): ("warehouse_money", parse_warehouse_money),
    (0x82, None): ("warehouse_closed", _empty("warehouse closed", 3)),
    (0x83, None): ("warehouse_lock", parse_byte3("warehouse lock")),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


# ---- mining (head 4C) --------------------------------------------------------------------------------------


def mine_twinkle(user: int, twinkle: int, twinkle_type: int, map_number: int) -> bytes:
    """C1 0B 4C 00: 4 user index (16) | 6 twinkle index (16) | 8 twinkle type (16) | 10 map."""
    return c1(0x4C, bytes([0x00]) + struct.pack("<HHHB", user, twinkle, twinkle_type, map_number))


def reward_mine_twinkle(user: int, twinkle: int, twinkle_type: int, map_number: int, take: int) -> bytes:
    """C1 0C 4C 01: as the mine request, then 11 take (1 take the reward, 0 give up)."""
    return c1(0x4C, bytes([0x01]) + struct.pack("<HHHBB", user, twinkle, twinkle_type, map_number, take))


def _twinkle_data(f):
    return {"miner": u16le(f, 4), "twinkle": u16le(f, 6), "type": u16le(f, 8), "map": f[10], "stage": f[11]}


def parse_mine_answer(f):
    """C1 14 4C 00: 4 miner | 6 twinkle index | 8 twinkle type (16 each) | 10 map | 11 stage | 12 jewel count (32)
    | 16 result (32)."""
    need(f, 20, "mine answer")
    return {**_twinkle_data(f), "jewels": i32le(f, 12), "result": i32le(f, 16)}


def parse_mine_reward(f):
    """C1 10 4C 01: the twinkle part of the mine answer | 12 result (32)."""
    need(f, 16, "mine reward answer")
    return {**_twinkle_data(f), "result": i32le(f, 12)}


def parse_mine_cancel(f):
    """C1 0C 4C 02: the twinkle part of the mine answer."""
    need(f, 12, "mining cancelled")
    return _twinkle_data(f)


PARSERS.update({
    (0x4C, 0x00): ("mine_answer", parse_mine_answer),
    (0x4C, 0x01): ("mine_reward", parse_mine_reward),
    (0x4C, 0x02): ("mine_cancel", parse_mine_cancel),
    (0xF3, 0x14): ("inventory_item", parse_inventory_item),
    (0xF3, 0x13): ("appearance", parse_appearance),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


def parse(frame: bytes, enciphered: bool = False) -> dict:
    """A plain server frame -> dict with name, head, sub, enciphered, frame and the message's fields.
    Messages without a parser come back as name "opaque"."""
    head, sub = head_and_sub(frame)
    key = (head, sub) if head in SUB_HEADS else (head, None)
    if key not in PARSERS and (head, None) in PARSERS:
        key = (head, None)  # a head whose byte after it is a sub code only for some of its messages
    name, parser = PARSERS.get(key, ("opaque", None))
    out = {"name": name, "head": head, "sub": key[1], "enciphered": enciphered,
           "frame": frame}
    if parser is not None:
        out.update(parser(frame))
    return out


def describe(message: dict) -> str:
    sub = "" if message["sub"] is None else f" {message['sub']:02X}"
    kind = f"{message['frame'][0]:02X}"
    return f"{kind} {message['head']:02X}{sub} {message['name']} ({len(message['frame'])} bytes)"



# ---- guild matching (ED) and party matching (EF) ------------------------------------------------------------

def guild_matching_list(page: int) -> bytes:
    """C1 08 ED 00: 4 page."""
    return c1(0xED, b"\x00" + struct.pack("<i", page))


def guild_matching_apply(guild_number: int) -> bytes:
    """C1 08 ED 04: 4 guild number."""
    return c1(0xED, b"\x04" + struct.pack("<i", guild_number))


def party_matching_list(page: int, word: str = "", mode: int = 0) -> bytes:
    """C1 14 EF 01: 4 page | 8 search word (10) | 18 - | 19 list mode."""
    return c1(0xEF, b"\x01" + struct.pack("<i", page) + fixed(word, 10) + b"\0" + bytes([mode]))


def party_matching_apply(leader: str) -> bytes:
    """C1 16 EF 02: 4 leader name (8) | 12 16-bit | 15 32-bit | 21 byte (any fitting party)."""
    return c1(0xEF, b"\x02" + fixed(leader, 8) + bytes(10))


def parse_matching(f):
    """ED and EF messages: the sub code after the head (byte 3 of C1, byte 4 of C2)."""
    h = 2 if f[0] in (0xC1, 0xC3) else 3
    need(f, h + 2, "matching", exact=False)
    return {"kind": f[h + 1]}


PARSERS.update({
    (0xED, None): ("guild_matching", parse_matching),
    (0xEF, None): ("party_matching", parse_matching),
})


# ---- parties, duels and gens factions ------------------------------------------------------------------------

ENCIPHERED_ONLY |= {(0x40, None), (0x41, None)}


def party_request(target: int) -> bytes:
    """C1 05 40: 3 the asked user's index (high byte first)."""
    return c1(0x40, struct.pack(">H", target))


def party_answer(accept: bool, requester: int) -> bytes:
    """C1 06 41: 3 1 yes, 0 no | 4 the requester's index (high byte first)."""
    return c1(0x41, bytes([1 if accept else 0]) + struct.pack(">H", requester))


def party_list_request() -> bytes:
    """C1 03 42."""
    return c1(0x42)


def party_leave(slot: int) -> bytes:
    """C1 04 43: 3 member slot 0-4."""
    return c1(0x43, bytes([slot]))


def duel_request(target: int, name: str) -> bytes:
    """C1 10 AA 01: 4-5 target index (high byte first) | 6-15 the target's name."""
    return c1(0xAA, bytes([0x01]) + struct.pack(">H", target) + fixed(name, 10))


def duel_answer(accept: bool, requester: int) -> bytes:
    """C1 07 AA 02: 4 accept (non-zero) | 5-6 the requester's index (high byte first)."""
    return c1(0xAA, bytes([0x02, 1 if accept else 0]) + struct.pack(">H", requester))


def duel_leave() -> bytes:
    """C1 04 AA 03."""
    return c1(0xAA, bytes([0x03]))


def gens_join(influence: int) -> bytes:
    """C1 05 F8 01: 4 faction, 1 or 2."""
    return c1(0xF8, bytes([0x01, influence]))


def parse_party_request(f):
    """C1 05 40: 3 the requester's index (high byte first)."""
    need(f, 5, "party request")
    return {"requester": (f[3] << 8) | f[4]}


def parse_party_list(f):
    """C1 42: 3 1 in a party | 4 count | from 5, 40 bytes a member: 0 name (10) | 10 slot | 12 map (16) |
    14 x | 15 y | 16 life | 20 maximum life | 24 server code + 1 | 28 mana | 32 maximum mana."""
    need(f, 5, "party list", exact=False)
    count = f[4]
    need(f, 5 + 40 * count, "party list")
    members = []
    for k in range(count):
        e = f[5 + 40 * k:5 + 40 * (k + 1)]
        members.append({"name": text_of(e[0:10]), "slot": e[10], "map": u16le(e, 12), "x": e[14], "y": e[15],
                        "life": u32le(e, 16), "max_life": u32le(e, 20), "mana": u32le(e, 28),
                        "max_mana": u32le(e, 32)})
    return {"in_party": f[3], "members": members}


def parse_duel_result(f):
    """C1 11 AA 01 / AA 03: 4 result | 5-6 the partner's index (high byte first) | 7-16 a name."""
    need(f, 17, "duel result")
    return {"result": f[4], "partner": (f[5] << 8) | f[6], "partner_name": text_of(f[7:17])}


def parse_duel_asked(f):
    """C1 10 AA 02: 4-5 the requester's index (high byte first) | 6-15 the requester's name."""
    need(f, 16, "duel question")
    return {"requester": (f[4] << 8) | f[5], "requester_name": text_of(f[6:16])}


def parse_gens_join(f):
    """C3 06 F8 02: 4 result | 5 faction."""
    need(f, 6, "gens join result")
    return {"result": f[4], "influence": f[5]}


def parse_gens_info(f):
    """C1 18 F8 07: 4 faction | 8 ranking | 12 class | 16 points | 20 points to the next threshold."""
    need(f, 24, "gens info")
    return {"influence": f[4], "ranking": u32le(f, 8), "class": u32le(f, 12), "points": u32le(f, 16),
            "next": u32le(f, 20)}


PARSERS.update({
    (0x40, None): ("party_request", parse_party_request),
    (0x41, None): ("party_result", parse_byte3("party result")),
    (0x42, None): ("party_list", parse_party_list),
    (0x43, None): ("party_left", parse_byte3("party left")),
    (0xAA, 0x01): ("duel_start", parse_duel_result),
    (0xAA, 0x02): ("duel_asked", parse_duel_asked),
    (0xAA, 0x03): ("duel_end", parse_duel_result),
    (0xF8, 0x02): ("gens_join", parse_gens_join),
    (0xF8, 0x07): ("gens_info", parse_gens_info),
})


# ---- personal shops and the buy-back of sold items ------------------------------------------------------

def pshop_set_price(position: int, zen: int, bless: int = 0, soul: int = 0, chaos: int = 0) -> bytes:
    """C1 0F 3F 01: 4 inventory position | 5 zen price (32) | 9 bless | 11 soul | 13 chaos count (16 each)."""
    return c1(0x3F, bytes([0x01, position & 0xFF]) + struct.pack("<ihhh", zen, bless, soul, chaos))


def pshop_open(title: str) -> bytes:
    """C1 28 3F 02: 4 title (36)."""
    return c1(0x3F, bytes([0x02]) + fixed(title, 36))


def pshop_list_request(seller: int) -> bytes:
    """C1 06 3F 05: 4 seller index (high byte first)."""
    return c1(0x3F, bytes([0x05, (seller >> 8) & 0xFF, seller & 0xFF]))


def pshop_buy(seller: int, name: str, position: int, code: int, zen: int, bless: int = 0, soul: int = 0,
              chaos: int = 0, kind: int = 0) -> bytes:
    """C1 20 3F 06: 4 seller index (high byte first) | 6 seller name (10) | 16 position | 17 buy kind |
    18 item code (32) | 22 zen price (32) | 26 bless | 28 soul | 30 chaos count (16 each)."""
    body = bytes([0x06, (seller >> 8) & 0xFF, seller & 0xFF]) + fixed(name, 10) + bytes([position & 0xFF, kind])
    return c1(0x3F, body + struct.pack("<iihhh", code, zen, bless, soul, chaos))


def restore_list_open() -> bytes:
    """C1 04 6F 00."""
    return c1(0x6F, bytes([0x00]))


def restore_item(time_key: int, price: int, code: int, slot: int) -> bytes:
    """C1 13 6F 02: 4 not read (4) | 8 time key (32) | 12 price (32) | 16 item code (16) | 18 slot."""
    return c1(0x6F, bytes([0x02]) + bytes(4) + struct.pack("<iIH", time_key, price, code) + bytes([slot]))


def parse_pshop_result(f):
    """C1 06 3F 01 (price: 4 result | 5 position) and C1 05 3F 02 (open: 4 result)."""
    need(f, 5, "personal shop answer", exact=False)
    return {"result": f[4], "position": f[5] if len(f) > 5 else None}


def parse_pshop_list(f):
    """C2 3F 05 / 13: 5 result | 6 seller index (high byte first) | 8 seller name (10) | 18 title (36) |
    54 count | 55 + 28k entries: 0 position | 1 item (12) | 16 zen (32) | 20 bless | 22 soul | 24 chaos (16 each);
    a refusal is 55 bytes."""
    need(f, 55, "personal shop list", exact=False)
    count = f[54] if f[5] == 1 else 0
    need(f, 55 + 28 * count, "personal shop list")
    entries = []
    for k in range(count):
        e = f[55 + 28 * k:55 + 28 * (k + 1)]
        entries.append({"position": e[0], "item": e[1:13], "zen": i32le(e, 16),
                        "jewels": list(struct.unpack_from("<hhh", e, 20))})
    return {"result": f[5], "seller": (f[6] << 8) | f[7], "seller_name": text_of(f[8:18]),
            "title": text_of(f[18:54]), "entries": entries}


def parse_pshop_buy(f):
    """C1 14 3F 06: 4 result | 5 seller index (high byte first, FF FF none) | 7 item (12) | 19 position."""
    need(f, 20, "personal shop purchase answer")
    return {"result": f[4], "seller": (f[5] << 8) | f[6], "item": f[7:19], "position": f[19]}


def parse_pshop_close(f):
    """C1 07 3F 03: 4 = 1 | 5 seller index (high byte first)."""
    need(f, 7, "personal shop closed")
    return {"seller": (f[5] << 8) | f[6]}


def parse_restore_list(f):
    """C2 6F 00: 5 refresh | 6 count | 7 + 23k entries: 0 seconds left (32) | 4 item (12) | 16 count (16) |
    18 price (32) | 22 slot."""
    need(f, 7, "buy-back list", exact=False)
    count = f[6]
    need(f, 7 + 23 * count, "buy-back list")
    entries = []
    for k in range(count):
        e = f[7 + 23 * k:7 + 23 * (k + 1)]
        entries.append({"seconds": i32le(e, 0), "item": e[4:16], "count": struct.unpack_from("<h", e, 16)[0],
                        "price": u32le(e, 18), "slot": e[22]})
    return {"refresh": f[5], "entries": entries}


def parse_restore_result(f):
    """C1 05 6F 02: 4 result (0 restored, 1 zen, 2 room, 3 expired, FE refused, FF transaction)."""
    need(f, 5, "buy-back answer")
    return {"result": f[4]}


PARSERS.update({
    (0x3F, 0x01): ("pshop_price", parse_pshop_result),
    (0x3F, 0x02): ("pshop_open", parse_pshop_result),
    (0x3F, 0x03): ("pshop_closed", parse_pshop_close),
    (0x3F, 0x05): ("pshop_list", parse_pshop_list),
    (0x3F, 0x06): ("pshop_buy", parse_pshop_buy),
    (0x6F, 0x00): ("restore_list", parse_restore_list),
    (0x6F, 0x02): ("restore_result", parse_restore_result),
})

# ---- the helper macro and the hunting record

def helper_start_stop(stop: bool) -> bytes:
    """C1 05 BF 51: 4 0 start, any other value stop."""
    return bytes([0xC1, 0x05, 0xBF, 0x51, 1 if stop else 0])


def parse_helper_state(f):
    """C1 10 BF 51: 4 stage (32) | 8 state (32: 0 running, 1 stopped or refused, 2 zen ran out) | 12 zen (32)."""
    need(f, 16, "helper state")
    return {"stage": u32le(f, 4), "state": u32le(f, 8), "zen": u32le(f, 12)}


def parse_hunting_summary(f):
    """C1 28 EC 55: 4 seconds (32) | 8 normal damage (64) | 16 elemental damage (64) | 24 healing (32) |
    28 kills (32) | 32 experience (64, most significant byte first)."""
    need(f, 40, "hunting summary")
    return {"seconds": u32le(f, 4), "normal": struct.unpack_from("<q", f, 8)[0], "heal": u32le(f, 24),
            "kills": u32le(f, 28), "exp": struct.unpack_from(">q", f, 32)[0]}


PARSERS.update({
    (0xBF, 0x51): ("helper_state", parse_helper_state),
    (0xEC, 0x55): ("hunting_summary", parse_hunting_summary),
})

SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


# ---- class quests (A0-A4, F6 1C, D0 07/08) ------------------------------------------------------------------

def class_quest_list_request() -> bytes:
    """C1 03 A0, no body: the class-quest state list (sent once per entry)."""
    return c1(0xA0, b"")


def class_quest_step(quest: int, state: int = 1) -> bytes:
    """C1 05 A2: 3 quest index | 4 requested state (ignored): accept, or clear an accepted quest."""
    return c1(0xA2, bytes([quest & 0xFF, state & 0xFF]))


def class_quest_warp(sub: int) -> bytes:
    """C1 04 D0 07 (gate 256 by NPC 407) or D0 08 (gate 257 by NPC 408), no body."""
    return c1(0xD0, bytes([sub]))


def third_quest_kills_request() -> bytes:
    """C1 04 F6 1C, no body."""
    return c1(0xF6, bytes([0x1C]))


def parse_class_quest_list(f):
    """C1 A0: 3 N (the last quest index listed) | 4 the first N/4 + 1 bytes of the state block; size N/4 + 5."""
    need(f, 5, "class quest list", exact=False)
    need(f, f[3] // 4 + 5, "class quest list")
    return {"last": f[3], "states": f[4:]}


def parse_class_quest_state(f):
    """C1 05 A1: 3 quest index | 4 the state byte holding it."""
    need(f, 5, "class quest state")
    return {"quest": f[3], "byte": f[4]}


def parse_class_quest_answer(f):
    """C1 06 A2: 3 quest index | 4 result (0 done, 1 items missing, a condition's code, 255 refused) |
    5 the state byte holding the quest."""
    need(f, 6, "class quest answer")
    return {"quest": f[3], "result": f[4], "byte": f[5]}


def parse_class_quest_reward(f):
    """C1 07 A3: 3 object index (high byte first) | 5 reward type (200-204) | 6 value."""
    need(f, 7, "class quest reward")
    return {"index": u16be(f, 3), "type": f[5], "value": f[6]}


def parse_class_quest_kills(f):
    """C1 30 A4: 3 0 | 4 1 | 5 quest index | 8 five (monster class, count) pairs of 32-bit values."""
    need(f, 48, "class quest kill slots")
    return {"quest": f[5], "slots": [struct.unpack_from("<ii", f, 8 + 8 * i) for i in range(5)]}


def parse_third_quest_kills(f):
    """C1 09 F6 1C: 4 quest (5 or 6) | 5-8 the counts of monster classes 409-412."""
    need(f, 9, "third-stage kill counts")
    return {"quest": f[4], "counts": list(f[5:9])}


def parse_class_quest_warp(f):
    """C1 05 D0 07/08: 4 0, the warp refused."""
    need(f, 5, "class quest warp refusal")
    return {"sub": f[3], "result": f[4]}


PARSERS.update({
    (0xA0, None): ("class_quest_list", parse_class_quest_list),
    (0xA1, None): ("class_quest_state", parse_class_quest_state),
    (0xA2, None): ("class_quest_answer", parse_class_quest_answer),
    (0xA3, None): ("class_quest_reward", parse_class_quest_reward),
    (0xA4, None): ("class_quest_kills", parse_class_quest_kills),
    (0xF6, 0x1C): ("third_quest_kills", parse_third_quest_kills),
    (0xD0, 0x07): ("class_quest_warp", parse_class_quest_warp),
    (0xD0, 0x08): ("class_quest_warp", parse_class_quest_warp),
})


# ---- episode quests (F6) and the quest NPC window (F9 01) ----------------------------------------------

def quest_id(episode: int, switch: int) -> int:
    """The quest identifier: episode in bits 16-31, quest switch in bits 0-15."""
    return (episode << 16) | switch


def quest_select_episode(qid: int, choice: int = 0) -> bytes:
    """C1 F6 0A: 4 identifier (32) | 8 choice."""
    return c1(0xF6, bytes([0x0A]) + struct.pack("<IB", qid, choice))


def quest_complete(qid: int) -> bytes:
    """C1 F6 0D: 4 identifier (32)."""
    return c1(0xF6, bytes([0x0D]) + struct.pack("<I", qid))


def quest_give_up(qid: int) -> bytes:
    """C1 F6 0F: 4 identifier (32)."""
    return c1(0xF6, bytes([0x0F]) + struct.pack("<I", qid))


def quest_info_request(qid: int) -> bytes:
    """C1 F6 1B: 4 identifier (32)."""
    return c1(0xF6, bytes([0x1B]) + struct.pack("<I", qid))


def quest_progress_list_request() -> bytes:
    """C1 F6 1A, no body."""
    return c1(0xF6, bytes([0x1A]))


def quest_npc_click() -> bytes:
    """C1 F6 30, no body: the quest button of the open NPC window."""
    return c1(0xF6, bytes([0x30]))


def parse_quest_list(f):
    """C1 F6 0A/03/04: 4 NPC class (16; 0 for 03 and 04) | 6 count n (16) | 8 + 4k identifiers (32)."""
    need(f, 8, "quest list", exact=False)
    n = u16le(f, 6)
    need(f, 8 + 4 * n, "quest list")
    return {"npc": u16le(f, 4), "quests": [u32le(f, 8 + 4 * k) for k in range(n)]}


def parse_quest_info(f):
    """C1 FB F6 0C/1B: 4 identifier | 8 asks | 9 rewards | 10 picks | 11 five 26-byte asks: 0 type (32) |
    4 first (16) | 6 second (32) | 10 current (32) | 14 item (12) | 141 five 22-byte rewards: 0 type (32) |
    4 first (16) | 6 second (32) | 10 item (12)."""
    need(f, 251, "quest information")
    asks = []
    for k in range(f[8]):
        e = f[11 + 26 * k:11 + 26 * (k + 1)]
        asks.append({"type": u32le(e, 0), "first": struct.unpack_from("<h", e, 4)[0], "second": i32le(e, 6),
                     "current": i32le(e, 10), "item": e[14:26]})
    rewards = []
    for k in range(f[9]):
        e = f[141 + 22 * k:141 + 22 * (k + 1)]
        rewards.append({"type": u32le(e, 0), "first": struct.unpack_from("<h", e, 4)[0], "second": i32le(e, 6),
                        "item": e[10:22]})
    return {"quest": u32le(f, 4), "picks": f[10], "asks": asks, "rewards": rewards}


def parse_quest_ask(f):
    """C1 0D F6 06: 4 identifier | 8 ask type (low 8 bits) | 9 value (32)."""
    need(f, 13, "quest ask progress")
    return {"quest": u32le(f, 4), "type": f[8], "value": i32le(f, 9)}


def parse_quest_complete(f):
    """C1 0C F6 0D: 4 identifier | 8 result (0 error, 1 given, 2 money limit, 3 no room) | 9-11 zero."""
    need(f, 12, "quest completion")
    return {"quest": u32le(f, 4), "result": f[8]}


def parse_quest_progress_list(f):
    """C1 F6 1A: 4 count n | 5 + 4k identifiers."""
    need(f, 5, "quests in progress", exact=False)
    need(f, 5 + 4 * f[4], "quests in progress")
    return {"quests": [u32le(f, 5 + 4 * k) for k in range(f[4])]}


def parse_quest_npc(f):
    """C3 0C F9 01: 4 NPC class (16) | 6-7 zero | 8 value (32, gens contribution of the faction NPCs)."""
    need(f, 12, "quest NPC window")
    return {"npc": u16le(f, 4), "value": i32le(f, 8)}


PARSERS.update({
    (0xF6, 0x00): ("quest_episode_refused", _empty("quest episode refusal", 5)),
    (0xF6, 0x03): ("quest_event_list", parse_quest_list),
    (0xF6, 0x04): ("quest_item_list", parse_quest_list),
    (0xF6, 0x06): ("quest_ask", parse_quest_ask),
    (0xF6, 0x0A): ("quest_list", parse_quest_list),
    (0xF6, 0x0B): ("quest_dialogue", _empty("quest dialogue step", 11)),
    (0xF6, 0x0C): ("quest_info", parse_quest_info),
    (0xF6, 0x0D): ("quest_complete", parse_quest_complete),
    (0xF6, 0x0F): ("quest_given_up", _empty("quest give-up", 8)),
    (0xF6, 0x1A): ("quest_progress_list", parse_quest_progress_list),
    (0xF6, 0x1B): ("quest_info_list", parse_quest_info),
    (0xF6, 0x20): ("quest_loaded", _empty("quest data loaded", 4)),
    (0xF9, 0x01): ("quest_npc", parse_quest_npc),
})


# ---- cash shop and reward storage ------------------------------------------------------------------------

def cash_shop_points() -> bytes:
    """C1 04 D2 01."""
    return c1(0xD2, bytes([0x01]))


def cash_shop_open(close: bool = False) -> bytes:
    """C1 05 D2 02: 4 0 open, other close."""
    return c1(0xD2, bytes([0x02, 1 if close else 0]))


def cash_shop_buy(package: int, product: int = 0, code: int = 0) -> bytes:
    """C1 17 D2 03: 4 package MainIndex (32) | 8 passed (32) | 12 product MainIndex (32; 0 whole package) |
    16 item code (16) | 18 passed (32) | 22 passed."""
    return c1(0xD2, bytes([0x03]) + struct.pack("<iiiHiB", package, 0, product, code, 0, 0))


def cash_shop_gift(package: int, receiver: str, text: str, product: int = 0) -> bytes:
    """C1 EE D2 04: 4 package (32) | 8 passed (32) | 12 product (32) | 16 passed (32) | 20 passed (16) |
    22 passed (32) | 26 passed | 27 receiver name (11) | 38 gift text (200)."""
    body = struct.pack("<iiiiHiB", package, 0, product, 0, 0, 0, 0) + fixed(receiver, 11) + fixed(text, 200)
    return c1(0xD2, bytes([0x04]) + body)


def cash_shop_list(page: int, box: int) -> bytes:
    """C1 09 D2 05: 4 page (32) | 8 box kind, 83 own purchases or 71 gifts."""
    return c1(0xD2, bytes([0x05]) + struct.pack("<iB", page, box))


def cash_shop_kind(code: int) -> bytes:
    """C1 06 D2 0F: 4 item code (16)."""
    return c1(0xD2, bytes([0x0F]) + struct.pack("<H", code))


def reward_storage_open() -> bytes:
    """C1 04 4F 05."""
    return c1(0x4F, bytes([0x05]))


def parse_cash_shop_points(f):
    """C1 1D D2 01: 4 0 | 5 QuellC | 13 QuellP | 21 DuziriPoint (doubles)."""
    need(f, 29, "cash shop balances")
    quell_c, quell_p, duziri = struct.unpack_from("<ddd", f, 5)
    return {"quell_c": quell_c, "quell_p": quell_p, "duziri_point": duziri}


def parse_cash_shop_result(f):
    """C1 05 D2 02 / 03 / 04 / 0B and C1 05 4F 05: 4 result."""
    need(f, 5, "cash shop result")
    return {"result": f[4]}


def parse_cash_shop_versions(f):
    """C1 0A D2 0C (script) / D2 15 (banner): 4, 6, 8 the three versions (16 each)."""
    need(f, 10, "cash shop versions")
    return {"versions": list(struct.unpack_from("<HHH", f, 4))}


def parse_cash_shop_box(f):
    """C1 0C D2 06: 4 items in the box | 6 items on this page | 8 page | 10 pages (16 each)."""
    need(f, 12, "cash shop box count")
    items, entries, page, pages = struct.unpack_from("<HHHH", f, 4)
    return {"items": items, "entries": entries, "page": page, "pages": pages}


def parse_cash_shop_item(f):
    """C1 21 D2 0D: 4 BaseItemCode | 8 MainItemCode | 12 PackageMainIndex | 16 ProductBaseIndex |
    20 ProductMainIndex (32 each) | 24 CoinValue (double) | 32 ProductType; C1 F4 D2 0E adds 33 sender (11) and
    44 gift text (200)."""
    gift = f[3] == 0x0E
    need(f, 244 if gift else 33, "cash shop box item")
    base, main, package, product_base, product_main = struct.unpack_from("<iiiii", f, 4)
    out = {"base": base, "main": main, "package": package, "product_base": product_base,
           "product_main": product_main, "coin_value": struct.unpack_from("<d", f, 24)[0], "type": f[32]}
    if gift:
        out.update({"sender": text_of(f[33:44]), "text": text_of(f[44:244])})
    return out


def parse_cash_shop_kind(f):
    """C1 08 D2 0F: 4 item code (16) | 6 kind (2 or 3)."""
    need(f, 8, "cash shop item kind")
    return {"code": u16le(f, 4), "kind": f[6]}


def parse_reward_storage_list(f):
    """C2 4F 00: 5 count | 6 + 28k items: 0 storage type | 1 source | 4 GUID (32) | 8 item (12) |
    20 AuthCode (32) | 24 expire time (32)."""
    need(f, 6, "reward storage list", exact=False)
    count = f[5]
    need(f, 6 + 28 * count, "reward storage list")
    return {"items": [{"storage": e[0], "source": e[1], "guid": u32le(e, 4), "item": e[8:20],
                       "auth": u32le(e, 20), "expire": u32le(e, 24)}
                      for e in (f[6 + 28 * k:6 + 28 * (k + 1)] for k in range(count))]}


PARSERS.update({
    (0xD2, 0x00): ("cash_shop_on", _empty("cash shop on", 4)),
    (0xD2, 0x01): ("cash_shop_points", parse_cash_shop_points),
    (0xD2, 0x02): ("cash_shop_window", parse_cash_shop_result),
    (0xD2, 0x03): ("cash_shop_bought", parse_cash_shop_result),
    (0xD2, 0x04): ("cash_shop_gifted", parse_cash_shop_result),
    (0xD2, 0x06): ("cash_shop_box", parse_cash_shop_box),
    (0xD2, 0x0B): ("cash_shop_used", parse_cash_shop_result),
    (0xD2, 0x0C): ("cash_shop_script", parse_cash_shop_versions),
    (0xD2, 0x0D): ("cash_shop_item", parse_cash_shop_item),
    (0xD2, 0x0E): ("cash_shop_gift", parse_cash_shop_item),
    (0xD2, 0x0F): ("cash_shop_kind", parse_cash_shop_kind),
    (0xD2, 0x15): ("cash_shop_banner", parse_cash_shop_versions),
    (0x4F, 0x00): ("reward_storage_list", parse_reward_storage_list),
    (0x4F, 0x05): ("reward_storage_open", parse_cash_shop_result),
})


# ---- the castle siege: registration and state --------------------------------------------------------

def castle_state_request() -> bytes:
    """C1 04 B2 00."""
    return c1(0xB2, bytes([0x00]))


def castle_register() -> bytes:
    """C1 04 B2 01."""
    return c1(0xB2, bytes([0x01]))


def castle_register_info_request() -> bytes:
    """C1 04 B2 03."""
    return c1(0xB2, bytes([0x03]))


def castle_moment(frame: bytes, at: int) -> tuple:
    """Year (high byte first), month, day, hour, minute."""
    return ((frame[at] << 8) | frame[at + 1], frame[at + 2], frame[at + 3], frame[at + 4], frame[at + 5])


def castle_state_frame(result: int, state: int, start, end, cycle_end, owner: str, master: str,
                       seconds: int) -> bytes:
    """C1 2E B2 00: 4 result | 5 state | 6-11 cycle start, 12-17 end of the state, 18-23 cycle end (year high
    byte first, month, day, hour, minute) | 24 owner guild (8) | 32 its master (10) | 42 seconds left (32, high
    byte first)."""
    def moment(m):
        return bytes([(m[0] >> 8) & 0xFF, m[0] & 0xFF, m[1], m[2], m[3], m[4]])
    body = bytes([0x00, result, state]) + moment(start) + moment(end) + moment(cycle_end)
    return c1(0xB2, body + fixed(owner, 8) + fixed(master, 10) + struct.pack(">i", seconds))


def parse_castle_state(f):
    need(f, 0x2E, "castle state")
    return {"result": f[4], "state": f[5], "start": castle_moment(f, 6), "end": castle_moment(f, 12),
            "cycle_end": castle_moment(f, 18), "owner": text_of(f[24:32]), "master": text_of(f[32:42]),
            "seconds": struct.unpack_from(">i", f, 42)[0]}


def parse_castle_register(f):
    """C1 0D B2 01: 4 result | 5 guild (8)."""
    need(f, 0x0D, "castle registration")
    return {"result": f[4], "guild": text_of(f[5:13])}


def parse_castle_register_info(f):
    """C1 13 B2 03: 4 result | 5 guild (8) | 13 marks (32, high byte first) | 17 give-up flag | 18 sequence."""
    need(f, 0x13, "castle registration info")
    return {"result": f[4], "guild": text_of(f[5:13]), "marks": struct.unpack_from(">I", f, 13)[0],
            "give_up": f[17], "sequence": f[18]}


def parse_castle_side(f):
    """C1 05 B2 19: 4 the player's siege side (0 none, 1 defenders, 2-4 attackers)."""
    need(f, 0x05, "castle side")
    return {"side": f[4]}


PARSERS.update({
    (0xB2, 0x00): ("castle_state", parse_castle_state),
    (0xB2, 0x01): ("castle_register", parse_castle_register),
    (0xB2, 0x03): ("castle_register_info", parse_castle_register_info),
    (0xB2, 0x19): ("castle_side", parse_castle_side),
})


# ---- the castle siege: the owner's castle management and the hunt zone --------------------------------------

def castle_npc_repair(number: int, npc_index: int) -> bytes:
    """C1 0C B2 06: 4 NPC number | 8 NPC index (32 each)."""
    return c1(0xB2, bytes([0x06]) + struct.pack("<ii", number, npc_index))


def castle_npc_repair_frame(result: int, number: int, npc_index: int, life: int, max_life: int) -> bytes:
    """C1 18 B2 06: 4 result | 8 number | 12 index | 16 life | 20 maximum life (32 each)."""
    return c1(0xB2, bytes([0x06, result, 0, 0, 0]) + struct.pack("<iiii", number, npc_index, life, max_life))


def castle_gate_operate(operation: int, gate: int) -> bytes:
    """C1 07 B2 12: 4 operation (1 open, 0 close) | 5 gate object index (16, high byte first)."""
    return c1(0xB2, bytes([0x12, operation]) + struct.pack(">H", gate))


def castle_gate_frame(result: int, operation: int, gate: int) -> bytes:
    """C1 08 B2 12: 4 result (1 done, 0 failed, 2 no such gate) | 5 operation | 6 gate index (16, high first)."""
    return c1(0xB2, bytes([0x12, result, operation]) + struct.pack(">H", gate))


def castle_gate_state_frame(state: int, gate: int) -> bytes:
    """C1 07 B2 13 to the gate's viewers: 4 state | 5 gate index (16, high byte first)."""
    return c1(0xB2, bytes([0x13, state]) + struct.pack(">H", gate))


def castle_hunt_zone_enter() -> bytes:
    """C1 04 B9 05."""
    return c1(0xB9, bytes([0x05]))


def castle_hunt_zone_frame(result: int) -> bytes:
    """C1 05 B9 05: 4 result (1 entered, 0 refused)."""
    return c1(0xB9, bytes([0x05, result]))


def parse_castle_npc_repair(f):
    need(f, 0x18, "castle NPC repair")
    return {"result": f[4], "number": i32le(f, 8), "index": i32le(f, 12), "life": i32le(f, 16),
            "max_life": i32le(f, 20)}


def parse_castle_gate(f):
    need(f, 0x08, "castle gate")
    return {"result": f[4], "operation": f[5], "gate": u16be(f, 6)}


def parse_castle_gate_state(f):
    need(f, 0x07, "castle gate state")
    return {"state": f[4], "gate": u16be(f, 5)}


def parse_castle_hunt_zone(f):
    need(f, 0x05, "castle hunt zone")
    return {"result": f[4]}


PARSERS.update({
    (0xB2, 0x06): ("castle_npc_repair", parse_castle_npc_repair),
    (0xB2, 0x12): ("castle_gate", parse_castle_gate),
    (0xB2, 0x13): ("castle_gate_state", parse_castle_gate_state),
    (0xB9, 0x05): ("castle_hunt_zone", parse_castle_hunt_zone),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


# ---- guilds: joining, member list, leaving, creation and wars (heads 50-56, 5D, 60-64) ----------------------


def guild_join_request(master_index: int) -> bytes:
    """C1 05 50: 3 the guild master's index (16, high byte first)."""
    return c1(0x50, struct.pack(">H", master_index))


def guild_join_answer(accept: bool, requester_index: int) -> bytes:
    """C1 06 51: 3 answer (1 yes, 0 no) | 4 requester index (16, high byte first)."""
    return c1(0x51, bytes([1 if accept else 0]) + struct.pack(">H", requester_index))


def guild_member_list() -> bytes:
    """C1 03 52."""
    return c1(0x52)


def guild_leave(member: str, personal_code: str) -> bytes:
    """C1 21 53: 3 member name (10) | 13 personal code (20)."""
    return c1(0x53, fixed(member, 10) + fixed(personal_code, 20))


def guild_create_question() -> bytes:
    """C1 04 54: 3 = 1, the user wants to create a guild."""
    return c1(0x54, bytes([1]))


def guild_create(guild_type: int, name: str, mark: bytes) -> bytes:
    """C1 2C 55: 3 guild type | 4 guild name (8) | 12 mark (32)."""
    return c1(0x55, bytes([guild_type]) + fixed(name, 8) + mark)


def guild_war_answer(accept: bool) -> bytes:
    """C1 04 61: 3 answer (1 accept, 0 refuse)."""
    return c1(0x61, bytes([1 if accept else 0]))


def parse_guild_join_question(f):
    """C1 05 50: 3 requester index (16, high byte first)."""
    need(f, 5, "guild join question")
    return {"requester": u16be(f, 3)}


def parse_guild_member_list(f):
    """C2 52: 4 result | 5 count | 8 score (32) | 12 war score | 13 five union guild names (8 each) |
    56 + 13k: name (10) | server byte | the server byte with bit 7 inverted | status."""
    need(f, 56, "guild member list", exact=False)
    count = f[5]
    need(f, 56 + 13 * count, "guild member list")
    members = [{"name": text_of(f[56 + 13 * k:66 + 13 * k]), "server": f[66 + 13 * k],
                "status": f[68 + 13 * k]} for k in range(count)]
    return {"result": f[4], "score": u32le(f, 8), "war_score": f[12], "members": members}


def parse_guild_create_result(f):
    """C1 05 56: 3 result (1 made, 2 bad name length, ...) | 4 guild type."""
    need(f, 5, "guild create result")
    return {"result": f[3], "type": f[4]}


def parse_guild_mark_gone(f):
    """C1 05 5D: 3 object index (16, high byte first; bit 7 of the high byte a flag)."""
    need(f, 5, "guild mark removed")
    return {"index": u16be(f, 3) & 0x7FFF}


def parse_guild_war_question(f):
    """C1 0C 61: 3 declaring guild (8) | 11 war type."""
    need(f, 12, "guild war question")
    return {"guild": text_of(f[3:11]), "type": f[11]}


def parse_guild_war_start(f):
    """C1 0D 62: 3 enemy guild (8) | 11 war type | 12 team."""
    need(f, 13, "guild war start")
    return {"enemy": text_of(f[3:11]), "type": f[11], "team": f[12]}


def parse_guild_war_end(f):
    """C1 0C 63: 3 result | 4 enemy guild (8)."""
    need(f, 12, "guild war end")
    return {"result": f[3], "enemy": text_of(f[4:12])}


def parse_guild_war_score(f):
    """C1 06 64: 3 own score | 4 enemy score | 5 zero."""
    need(f, 6, "guild war score")
    return {"own": f[3], "enemy": f[4]}


PARSERS.update({
    (0x50, None): ("guild_join_question", parse_guild_join_question),
    (0x51, None): ("guild_result", parse_byte3("guild result")),
    (0x52, None): ("guild_member_list", parse_guild_member_list),
    (0x53, None): ("guild_leave_result", parse_byte3("guild leave result")),
    (0x55, None): ("guild_create_window", _empty("guild create window", 3)),
    (0x56, None): ("guild_create_result", parse_guild_create_result),
    (0x5D, None): ("guild_mark_gone", parse_guild_mark_gone),
    (0x60, None): ("guild_war_result", parse_byte3("guild war result")),
    (0x61, None): ("guild_war_question", parse_guild_war_question),
    (0x62, None): ("guild_war_start", parse_guild_war_start),
    (0x63, None): ("guild_war_end", parse_guild_war_end),
    (0x64, None): ("guild_war_score", parse_guild_war_score),
})


# ---- the chaos machine (heads 86-88) ---------------------------------------------------------------------------

PLACE_CHAOS_BOX = 3  # the combination box as an item move's source or target kind


def chaos_mix(number: int, count: int = 1) -> bytes:
    """C1 07 86: 3 combination number | 4-5 not read | 6 count (1 one combination, any other the mass form)."""
    return c1(0x86, bytes([number & 0xFF, 0, 0, count & 0xFF]))


def chaos_box_close() -> bytes:
    """C1 03 87."""
    return c1(0x87, b"")


def chaos_mix_count(number: int, count: int) -> bytes:
    """C1 05 88: 3 combination number | 4 count of the mass form."""
    return c1(0x88, bytes([number & 0xFF, count & 0xFF]))


def parse_chaos_mix_result(f):
    """C1 11 86: 3 result code | 4-15 the result item (or the mass bit map) | 16 box position (or attempts)."""
    need(f, 17, "combination answer")
    return {"result": f[3], "item": f[4:16], "position": f[16]}


def parse_chaos_mix_count(f):
    """C1 04 88: 3 1 when the results fit the bag."""
    need(f, 4, "mass count answer")
    return {"fits": f[3]}


PARSERS.update({
    (0x86, None): ("chaos_mix_result", parse_chaos_mix_result),
    (0x87, None): ("chaos_box_closed", _empty("combination box closed", 3)),
    (0x88, None): ("chaos_mix_count", parse_chaos_mix_count),
})


# Companions (head 4E).
def companion_show(code: int) -> bytes:
    """C1 4E 11: 4-5 the item code of the equipped companion to show (16 bits, little-endian)."""
    return c1(0x4E, bytes([0x11]) + struct.pack("<H", code))


def companion_item_use(source: int, target: int, action: int) -> bytes:
    """C1 4E 08: 4 source slot or inventory position | 5 target slot | 6 action (1 level-up, 2 evolution,
    3 life jewel, 4 energy)."""
    return c1(0x4E, bytes([0x08, source & 0xFF, target & 0xFF, action & 0xFF]))


def companion_pickup(slot: int) -> bytes:
    """C3 4E 00 (enciphered only): 4-5 the map item slot, high byte first."""
    return c1(0x4E, bytes([0x00, (slot >> 8) & 0xFF, slot & 0xFF]))


def companion_sell(position: int) -> bytes:
    """C3 4E 09 (enciphered only): 4 the companion inventory position."""
    return c1(0x4E, bytes([0x09, position & 0xFF]))


ENCIPHERED_ONLY.update({(0x4E, 0x00), (0x4E, 0x09)})


def parse_companion_pickup(f):
    """C3 11 4E 00: 4 the companion inventory position | 5-16 the item; C3 05 4E 00 with 255 on failure."""
    if len(f) == 5:
        return {"position": f[4], "item": None}
    need(f, 0x11, "companion pick-up")
    return {"position": f[4], "item": f[5:17]}


def parse_companion_sale(f):
    """C1 0C 4E 09: 4 result (1 sold, 0 not) | 5-7 zero | 8-11 the zen after the sale."""
    need(f, 12, "companion sale")
    return {"result": f[4], "zen": u32le(f, 8)}


def parse_companion_list(f):
    """C4 4E 02: 1-2 size, high byte first (6 + 13 x count) | 5 count | from 6 entries: 0 position | 1-12 the
    item."""
    need(f, 6, "companion inventory", exact=False)
    count = f[5]
    need(f, 6 + 13 * count, "companion inventory")
    return {"count": count, "items": {f[6 + 13 * k]: f[7 + 13 * k:19 + 13 * k] for k in range(count)}}


def parse_companion_slot_byte(f):
    """C1 06 4E 03 (life), 04 (slot emptied, value 1), 07 (condition flag): 4 slot | 5 value."""
    need(f, 6, "companion slot message")
    return {"slot": f[4], "value": f[5]}


def parse_companion_item(f):
    """C1 12 4E 05: 4 position | 5-16 the item | 17 zero."""
    need(f, 18, "companion slot")
    return {"position": f[4], "item": f[5:17]}


def parse_companion_use(f):
    """C1 06 4E 08: 4 result (0 done, 1 refused) | 5 action."""
    need(f, 6, "companion action answer")
    return {"result": f[4], "action": f[5]}


def parse_companion_notice(f):
    """C1 0A 4E 12: 4 slot | 5 option type | 6-7 user index | 8-9 target index (both high byte first)."""
    need(f, 10, "companion combat notice")
    return {"slot": f[4], "type": f[5], "user": u16be(f, 6), "target": u16be(f, 8)}


def parse_companion_shown(f):
    """C2 00 0A 4E 14: 5 the byte 1 | 6-7 object index | 8-9 the shown code (both high byte first)."""
    need(f, 10, "shown companion")
    return {"index": u16be(f, 6), "code": u16be(f, 8)}


def parse_companion_periods(f):
    """C2 4E 20: 1-2 size, high byte first (8 + 12 x count) | 5 zero | 6-7 count | from 8 records: 0-1 item code |
    2-3 zero | 4-7 expiry (seconds since 1970) | 8-9 companion inventory position (0xFFFF not found) | 10-11 zero."""
    need(f, 8, "companion period list", exact=False)
    count = u16le(f, 6)
    need(f, 8 + 12 * count, "companion period list")
    return {"count": count, "records": [{"code": u16le(f, 8 + 12 * k), "expiry": u32le(f, 12 + 12 * k),
                                         "position": u16le(f, 16 + 12 * k)} for k in range(count)]}


PARSERS.update({
    (0x4E, 0x00): ("companion_pickup", parse_companion_pickup),
    (0x4E, 0x20): ("companion_periods", parse_companion_periods),
    (0x4E, 0x09): ("companion_sale", parse_companion_sale),
    (0x4E, 0x02): ("companion_list", parse_companion_list),
    (0x4E, 0x03): ("companion_life", parse_companion_slot_byte),
    (0x4E, 0x04): ("companion_emptied", parse_companion_slot_byte),
    (0x4E, 0x05): ("companion_item", parse_companion_item),
    (0x4E, 0x07): ("companion_condition", parse_companion_slot_byte),
    (0x4E, 0x08): ("companion_use", parse_companion_use),
    (0x4E, 0x12): ("companion_notice", parse_companion_notice),
    (0x4E, 0x14): ("companion_shown", parse_companion_shown),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


# ---- pentagram errtels (EC 00-05, EE 01) ----------------------------------------------------------------------

def errtel_put_in(pentagram: int, errtel: int) -> bytes:
    """C1 0C EC 00: 4 pentagram item position (32) | 8 errtel position (32)."""
    return c1(0xEC, bytes([0x00]) + struct.pack("<ii", pentagram, errtel))


def errtel_take_out(pentagram: int, socket: int, charm: int = 255) -> bytes:
    """C1 0D EC 01: 4 pentagram item position (32) | 8 socket 0-4 | 9 protection charm position (32, above 203
    none)."""
    return c1(0xEC, bytes([0x01]) + struct.pack("<iBi", pentagram, socket, charm))


def pentagram_refine(kind: int, source: int, groups=((), (), ()), element: int = 0) -> bytes:
    """C1 22 EC 02: 4 refinement type | 5 source position | 6-14, 15-23, 24-32 three groups of nine positions
    (255 none) | 33 the new element of type 3."""
    body = bytes([0x02, kind, source])
    for group in groups:
        body += bytes(list(group) + [255] * (9 - len(group)))
    return c1(0xEC, body + bytes([element]))


def errtel_upgrade(kind: int, errtel: int, target: int = 0, rank: int = 0, mode: int = 0, lucky: int = 255,
                   chaos: int = 255, groups=((), (), (), ())) -> bytes:
    """C1 2F EC 03: 4 kind (0 level, 1 rank) | 5 target level | 6 rank | 7 special mode | 8 errtel position |
    9 lucky charm position | 10 chaos charm position | 11-46 four groups of nine positions (255 none)."""
    body = bytes([0x03, kind, target, rank, mode, errtel, lucky, chaos])
    for group in groups:
        body += bytes(list(group) + [255] * (9 - len(group)))
    return c1(0xEC, body)


def pentagram_slot_open(pentagram: int, charm: int) -> bytes:
    """C1 0C EC 05: 4 pentagram item position (32) | 8 slot-opening charm position (32)."""
    return c1(0xEC, bytes([0x05]) + struct.pack("<ii", pentagram, charm))


ERRTEL_RECORD = 17


def parse_errtel_record(r: bytes) -> dict:
    """17 bytes: 0 place | 1 jewel index | 2 element and rank | 3 category | 4 index (16) | 6 level | 7-16 option
    number and level of ranks 1-5."""
    return {"place": r[0], "jewel": r[1], "main": r[2], "category": r[3], "index": u16le(r, 4), "level": r[6],
            "ranks": list(r[7:17])}


def parse_errtel_in(f):
    """C1 16 EC 00: 4 result | 5-21 the record set in (zeros on failure)."""
    need(f, 22, "errtel put-in result")
    return {"result": f[4], "record": f[5:22]}


def parse_pentagram_result(f):
    """C1 07 EC 01 / 02 / 03: 4 result | 5 a byte | 6 a position."""
    need(f, 7, "pentagram result")
    return {"result": f[4], "byte5": f[5], "position": f[6]}


def parse_pentagram_notice(f):
    """C1 05 EC 04 / 05: 4 result."""
    need(f, 5, "pentagram notice")
    return {"result": f[4]}


def parse_errtel_list(f):
    """C2 EE 01: 5 result | 6 count | 7 place | 8 count records of 17 bytes."""
    need(f, 8, "errtel list", exact=False)
    count = f[6]
    need(f, 8 + count * ERRTEL_RECORD, "errtel list")
    return {"result": f[5], "count": count, "place": f[7],
            "records": [parse_errtel_record(f[8 + i * ERRTEL_RECORD:8 + (i + 1) * ERRTEL_RECORD])
                        for i in range(count)]}


PARSERS.update({
    (0xEC, 0x00): ("errtel_in", parse_errtel_in),
    (0xEC, 0x01): ("errtel_out", parse_pentagram_result),
    (0xEC, 0x02): ("pentagram_refine", parse_pentagram_result),
    (0xEC, 0x03): ("errtel_upgrade", parse_pentagram_result),
    (0xEC, 0x04): ("errtel_done", parse_pentagram_notice),
    (0xEC, 0x05): ("pentagram_slot_open", parse_pentagram_notice),
    (0xEE, 0x01): ("errtel_list", parse_errtel_list),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


# ---- event inventory (4D 00-05, 0F), box opening (D0 F2) and the evolving monster (3E 03, 3E 11) ---------------

def event_item_drop(x: int, y: int, position: int) -> bytes:
    """C1 07 4D 01: 4 x | 5 y | 6 event inventory position."""
    return bytes([0xC1, 0x07, 0x4D, 0x01, x, y, position])


def box_open(position: int, event_inventory: bool) -> bytes:
    """C1 07 D0 F2: 4 position | 6 21 for the event inventory, else the main inventory."""
    return bytes([0xC1, 0x07, 0xD0, 0xF2, position, 0, 21 if event_inventory else 0])


def parse_event_inventory(f):
    """C4 size(2, high byte first) 4D 02: 5 count | from 6, records of position (1) and item (12)."""
    need(f, 6, "event inventory list", exact=False)
    count = f[5]
    need(f, 6 + 13 * count, "event inventory list")
    return {"items": [{"position": f[6 + 13 * k], "item": f[7 + 13 * k:19 + 13 * k].hex()} for k in range(count)]}


def parse_event_drop(f):
    """C1 06 4D 01: 4 result (1 done, 0 failed) | 5 position."""
    need(f, 6, "event item drop")
    return {"result": f[4], "position": f[5]}


def parse_box_result(f):
    """C1 0C D0 F2: 4 result (32) | 8 value (32)."""
    need(f, 12, "box result")
    return {"result": struct.unpack_from("<i", f, 4)[0], "value": u32le(f, 8)}


def parse_evolving_summon(f):
    """C1 0C 3E 03: 4 result (0 summoned) | 5 map | 6 x | 7 y | 8 minutes left (32)."""
    need(f, 12, "evolving monster summon")
    return {"result": f[4], "map": f[5], "x": f[6], "y": f[7], "minutes": u32le(f, 8)}


def parse_evolving_level(f):
    """C1 06 3E 11: 4 level reached (16)."""
    need(f, 6, "evolving monster level")
    return {"level": struct.unpack_from("<H", f, 4)[0]}


PARSERS.update({
    (0x4D, 0x01): ("event_drop", parse_event_drop),
    (0x4D, 0x02): ("event_inventory", parse_event_inventory),
    (0xD0, 0xF2): ("box_result", parse_box_result),
    (0x3E, 0x03): ("evolving_summon", parse_evolving_summon),
    (0x3E, 0x11): ("evolving_level", parse_evolving_level),
})


# ---- item crafting in the bag: socket mixes (78), decomposition (35), stack split (E8), jewel bundles (BC) ------

def socket_compose(seed: int, sphere: int, first_jewel: int, second_jewel: int) -> bytes:
    """C1 08 78 05: 4 seed | 5 sphere | 6 and 7 the two jewels (inventory positions)."""
    return c1(0x78, bytes([5, seed, sphere, first_jewel, second_jewel]))


def socket_set_sphere(item: int, sphere: int, slot: int, first_list, second_list) -> bytes:
    """C1 19 78 03: 4 socket item | 5 seed sphere | 6 slot 0-4 | 7-15 and 16-24 two jewel lists of 9 positions
    (255 where an entry is empty)."""
    def listed(positions):
        return bytes(list(positions) + [0xFF] * (9 - len(positions)))
    return c1(0x78, bytes([3, item, sphere, slot]) + listed(first_list) + listed(second_list))


def item_decompose(position: int, mode: int) -> bytes:
    """C1 05 35: 3 inventory position | 4 mode (1 manual, 2 automatic)."""
    return c1(0x35, bytes([position, mode]))


def item_split(position: int, wanted: int, amount: int) -> bytes:
    """C1 07 E8: 3 - | 4 inventory position | 5 the wanted target position | 6 amount."""
    return c1(0xE8, bytes([0, position, wanted, amount]))


def jewel_mix(kind: int, size: int) -> bytes:
    """C1 06 BC 00: 4 jewel kind 0-9 | 5 pack size 0-2 (10, 20, 30 jewels)."""
    return c1(0xBC, bytes([0, kind, size]))


def parse_socket_mix_result(f):
    """C1 07 78 01: 4 result (1 done, 0 failed, 249 zen, 251 items, 252 option, 253 shop, 254 lock) | 5 zero |
    6 the new item's position (0 without one)."""
    need(f, 7, "socket mix answer")
    return {"result": f[4], "position": f[6]}


def parse_decomposition_result(f):
    """C1 0C 35: 3 success 1 or 0 | 4-7 the powder's item code | 8-11 the powder count."""
    need(f, 12, "decomposition answer")
    return {"success": f[3], "code": struct.unpack_from("<i", f, 4)[0], "count": struct.unpack_from("<i", f, 8)[0]}


def parse_split_result(f):
    """C1 05 E8: 4 result (3 a bad position)."""
    need(f, 5, "split answer")
    return {"result": f[4]}


def parse_jewel_mix_result(f):
    """C1 05 BC: 3 sub code (0 pack, 1 unpack) | 4 result."""
    need(f, 5, "jewel bundle answer")
    return {"sub": f[3], "result": f[4]}


PARSERS.update({
    (0x78, None): ("socket_mix_result", parse_socket_mix_result),
    (0x35, None): ("decomposition_result", parse_decomposition_result),
    (0xE8, None): ("split_result", parse_split_result),
    (0xBC, None): ("jewel_mix_result", parse_jewel_mix_result),
})


SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


# ---- instanced events: blood castle, the event-time query, the event-map counts ------------------------------

def blood_castle_enter(castle: int, position: int) -> bytes:
    """C1 9A: 3 castle index (0-7) | 4 inventory position of the ticket."""
    return c1(0x9A, bytes([castle & 0xFF, position & 0xFF]))


def event_time_query(kind: int, castle: int = 0) -> bytes:
    """C1 91: 3 event kind (1 devil square, 2 blood castle, 4 chaos castle, 5 illusion temple, 6 survival) |
    4 blood castle number."""
    return c1(0x91, bytes([kind & 0xFF, castle & 0xFF]))


def parse_blood_castle_enter(f):
    """C1 04 9A: 3 result (0 entered, 1 bad castle or ticket, 2 not open, 3 level too high, 4 too low, 5 full,
    7 PK, 10 counts not loaded, 11 daily limit)."""
    need(f, 4, "blood castle entry answer")
    return {"result": f[3]}


def parse_event_time(f):
    """C1 07 91: 3 event kind | 4-6 by kind (blood castle: 4 users while open, else minutes to the start)."""
    need(f, 7, "event time answer")
    return {"kind": f[3], "values": list(f[4:7])}


def parse_event_countdown(f):
    """C1 04 92: 3 the countdown kind (blood castle 3 before STAND, 4 before the game, 5 before its end, 6
    before the end of the clean-up)."""
    need(f, 4, "event countdown")
    return {"kind": f[3]}


def parse_blood_castle_result(f):
    """C1 1D 93: 3 1 for the winner side | 4 0xFF | 5 name (10) | 7 zero | 17 score | 21 experience | 25 zen."""
    need(f, 29, "blood castle result")
    return {"winner": f[3], "character": text_of(f[5:15]), "score": i32le(f, 17), "experience": i32le(f, 21),
            "zen": i32le(f, 25)}


def parse_blood_castle_state(f):
    """C1 0E 9B: 3 status (0 started, 1 playing, 2 over, 3 first stage done, 4 second part) | 4 seconds left |
    6 kills needed | 8 kills | 10 weapon holder (0xFFFF none) | 12 weapon level + 1 | 13 zero."""
    need(f, 14, "blood castle state")
    return {"status": f[3], "seconds": u16le(f, 4), "needed": u16le(f, 6), "kills": u16le(f, 8),
            "holder": u16le(f, 10), "weapon": f[12]}


def parse_event_map_counts(f):
    """C1 0B F1 FD: 4 mode (0 limits, 1 counts) | 5 blood castle | 6 chaos castle | 7 devil square |
    8 doppelganger | 9 imperial guardian | 10 illusion temple."""
    need(f, 11, "event map counts")
    return {"mode": f[4], "blood_castle": f[5], "chaos_castle": f[6], "devil_square": f[7],
            "doppelganger": f[8], "imperial_guardian": f[9], "illusion_temple": f[10]}


def devil_square_enter(square: int, position: int) -> bytes:
    """C1 90: 3 square 0-6 | 4 inventory position of the invitation plus 12."""
    return c1(0x90, bytes([square & 0xFF, (position + 12) & 0xFF]))


def parse_devil_square_enter(f):
    """C1 04 90: 3 result (0 entered, 1 bad square, position or ticket, 2 not open, 3 level too high, 4 too low,
    5 full, 6 PK, 7 counts not known, 8 daily limit)."""
    need(f, 4, "devil square entry answer")
    return {"result": f[3]}


def parse_event_result(f):
    """C1 93: the blood castle result (byte 4 0xFF) or the devil square ranking: 3 the receiver's rank |
    4 count of 24-byte entries | from 5 per entry: name (10) | 2 unused | score | experience | zen (ints);
    entry 0 is the receiver's own line, then ranks 1 to 9."""
    need(f, 5, "event result", exact=False)
    if f[4] == 0xFF:
        return parse_blood_castle_result(f)
    count = f[4]
    need(f, 5 + 24 * count, "devil square ranking")
    entries = [{"character": text_of(f[5 + 24 * i:15 + 24 * i]), "score": i32le(f, 17 + 24 * i),
                "experience": i32le(f, 21 + 24 * i), "zen": i32le(f, 25 + 24 * i)} for i in range(count)]
    return {"name": "devil_square_ranking", "rank": f[3], "entries": entries}


def dsf_party_enter() -> bytes:
    """C1 04 DB 01: a party master asks to enter the devil square tournament."""
    return c1(0xDB, bytes([0x01]))


def parse_dsf_enter(f):
    """C1 11 DB 01: 4 result (0 asked to agree, 8 not open, 10 not both on the market map, ...) | 5 a character
    name with its terminator (11)."""
    need(f, 17, "tournament entry answer")
    return {"result": f[4], "character": text_of(f[5:16])}


def dsf_accept(cancel: bool = False) -> bytes:
    """C1 05 DB 02: 4 1 cancel, any other value agree."""
    return c1(0xDB, bytes([0x02, 1 if cancel else 0]))


def dsf_schedule_request() -> bytes:
    """C1 04 DB 00: the tournament's days and start times."""
    return c1(0xDB, bytes([0x00]))


def dsf_reward_request() -> bytes:
    """C1 05 DB 09: 4 the stage, 4 the final's reward."""
    return c1(0xDB, bytes([0x09, 4]))


def parse_dsf_accept(f):
    """C1 10 DB 02: 4 result (0 entered, 24 a member cancelled, ...) | 5 a character name (11)."""
    need(f, 16, "tournament agreement answer")
    return {"result": f[4], "character": text_of(f[5:16])}


def parse_dsf_schedule(f):
    """C1 38 DB 00: 4 the seven tournament days | 11 today's day type | 12 hours and 22 minutes of stage 1 (10
    each), 32 and 42 of stage 2 | 52 hour and 53 minute of the final | 54 reward days from, 55 to (255: none)."""
    need(f, 56, "tournament schedule")
    return {"days": list(f[4:11]), "day_type": f[11], "stage1": list(zip(f[12:22], f[22:32])),
            "stage2": list(zip(f[32:42], f[42:52])), "final": (f[52], f[53]), "reward_days": (f[54], f[55])}


def parse_dsf_state(f):
    """C1 05 DB 04: 4 state (0 none, 1 ready, 2 playing, 3 end, 4 round break, 5 the fifteenth round over)."""
    need(f, 5, "tournament state")
    return {"state": f[4]}


def parse_dsf_score(f):
    """C1 5C DB 05: 4 seconds left (16) | 8 the ten teams' points (32 each) | 88 the receiver's team."""
    need(f, 92, "tournament score")
    return {"seconds": struct.unpack_from("<H", f, 4)[0], "points": list(struct.unpack_from("<10i", f, 8)),
            "team": f[88]}


def parse_dsf_result(f):
    """C1 54 DB 06: 4 the ten teams' points (32 each) | 44 zeros (40)."""
    need(f, 84, "tournament result")
    return {"points": list(struct.unpack_from("<10i", f, 4))}


def parse_dsf_team_list(f):
    """C2 DB 07: 8 team count (32) | 12 0 with teams, 100 without | 16 32 bytes a team: team number (32), the
    members' home names (11 each), 2 zero, the sum of their levels (32)."""
    need(f, 16, "tournament team list", exact=False)
    count = struct.unpack_from("<i", f, 8)[0]
    need(f, 16 + 32 * count, "tournament team list")
    teams = [{"team": struct.unpack_from("<i", f, 16 + 32 * i)[0], "names": (text_of(f[20 + 32 * i:31 + 32 * i]),
              text_of(f[31 + 32 * i:42 + 32 * i])), "levels": struct.unpack_from("<i", f, 44 + 32 * i)[0]}
             for i in range(count)]
    return {"empty": f[12], "teams": teams}


def parse_dsf_reward(f):
    """C1 05 DB 09: 4 result (1 not a final winner, 2 taken already, other values taken now)."""
    need(f, 5, "tournament reward answer")
    return {"result": f[4]}
# ---- chaos castle and the survival tournament (head AF, the results of 93, the zone attribute of 46) --------

def chaos_castle_enter(position: int) -> bytes:
    """C1 06 AF 01: 4 not read | 5 inventory position of the ticket."""
    return c1(0xAF, bytes([0x01, 0x00, position & 0xFF]))


def chaos_castle_position() -> bytes:
    """C1 04 AF 02: re-place at the own cell."""
    return c1(0xAF, bytes([0x02]))


def survival_window() -> bytes:
    """C1 04 AF 03: the schedule window opens."""
    return c1(0xAF, bytes([0x03]))


def survival_enter() -> bytes:
    """C1 04 AF 05: the survival entry request."""
    return c1(0xAF, bytes([0x05]))


def survival_ranking(kind: int) -> bytes:
    """C1 05 AF 07: 4 ranking kind (1 elimination, 2 semi-final and final)."""
    return c1(0xAF, bytes([0x07, kind & 0xFF]))


def parse_chaos_castle_enter(f):
    """C1 05 AF 01: 4 result (0 entered, 1 level or ticket, 2 not open, 5 full, 7 zen, 8 PK, 10 counts not
    loaded, 11 daily limit)."""
    need(f, 5, "chaos castle entry answer")
    return {"result": f[4]}


def parse_survival_enter(f):
    """C1 07 AF 05: 4 result | 5-6 minutes, high byte first (result 2)."""
    need(f, 7, "survival entry answer")
    return {"result": f[4], "minutes": (f[5] << 8) | f[6]}


def parse_survival_result(f):
    """C1 18 AF 09: 4 day type | 8 1 win, 2 fail | 12 points | 16 monster kills | 20 user kills."""
    need(f, 24, "survival result")
    return {"day_type": i32le(f, 4), "result": i32le(f, 8), "points": i32le(f, 12), "monster_kills": i32le(f, 16),
            "user_kills": i32le(f, 20)}


def parse_survival_schedule(f):
    """C2 AF 03: 8 row count | 12-17 the six tournament days | 18 today's day type | 20 rows of five ints."""
    need(f, 20, "survival schedule", exact=False)
    count = i32le(f, 8)
    need(f, 20 + 20 * count, "survival schedule rows")
    rows = [struct.unpack_from("<5i", f, 20 + 20 * i) for i in range(count)]
    return {"days": list(f[12:18]), "day_type": f[18], "rows": rows}


def parse_survival_ranking(f):
    """C2 AF 07: 5 result (0 rows, 1 none, 2 not today's or the final, 3 loading) | 6 row count | 7 rows of 20
    bytes: place, 3 zero, points, name (11), zero."""
    need(f, 7, "survival ranking", exact=False)
    rows = [{"place": f[7 + 20 * i], "points": i32le(f, 11 + 20 * i), "character": text_of(f[15 + 20 * i:26 + 20 * i])}
            for i in range(f[6]) if len(f) >= 27 + 20 * i]
    return {"result": f[5], "rows": rows}


def parse_castle_result(f):
    """C1 1D 93 the blood castle result; C1 35 93 the chaos castle result: 3 winner | 4 0xFE | 5 name (10) |
    17 monster kills | 21 reward experience | 25 user kills; C1 1C 93 01 the battlefield chaos castle result:
    4 name | 14 winner | 16 kill points | 20 user kills | 24 monster kills."""
    if f[1] == 0x35:
        need(f, 53, "chaos castle result")
        return {"name": "chaos_castle_result", "winner": f[3], "character": text_of(f[5:15]),
                "monster_kills": i32le(f, 17), "experience": i32le(f, 21), "user_kills": i32le(f, 25)}
    if f[1] == 0x1C:
        need(f, 28, "battlefield chaos castle result")
        return {"name": "chaos_castle_battle_result", "character": text_of(f[4:14]), "winner": f[14],
                "points": i32le(f, 16), "user_kills": i32le(f, 20), "monster_kills": i32le(f, 24)}
    return parse_blood_castle_result(f)


def parse_result_93(f):
    """C1 93: the chaos castle result (byte 4 0xFE) and the battlefield one (C1 1C 93), else the blood castle
    result or the devil square ranking."""
    need(f, 5, "event result", exact=False)
    return parse_castle_result(f) if f[1] == 0x1C or f[4] == 0xFE else parse_event_result(f)


def parse_zone_attribute(f):
    """C1 46: 3 zero | 4 attribute (1 safe zone, 4 wall) | 5 0 set, 1 clear | 6 rectangle count | then x1, y1,
    x2, y2 each."""
    need(f, 7, "zone attribute", exact=False)
    rects = [tuple(f[7 + 4 * i:11 + 4 * i]) for i in range(f[6]) if len(f) >= 11 + 4 * i]
    # byte 5 is also the doppelganger's waiting-zone mode (4 entered, 1 play began), with its one rectangle
    # byte 4 is the map-attribute bits of the boss zones' areas too
    return {"attribute": f[4], "bits": f[4], "clear": f[5], "mode": f[5], "rects": rects, "areas": rects,
            "rect": rects[0] if rects else None}


PARSERS.update({
    (0xAF, 0x01): ("chaos_castle_enter", parse_chaos_castle_enter),
    (0xAF, 0x03): ("survival_schedule", parse_survival_schedule),
    (0xAF, 0x05): ("survival_enter", parse_survival_enter),
    (0xAF, 0x07): ("survival_ranking", parse_survival_ranking),
    (0xAF, 0x09): ("survival_result", parse_survival_result),
    (0x46, None): ("zone_attribute", parse_zone_attribute),
})


PARSERS.update({
    (0x9A, None): ("blood_castle_enter", parse_blood_castle_enter),
    (0x91, None): ("event_time", parse_event_time),
    (0x92, None): ("event_countdown", parse_event_countdown),
    (0x93, None): ("blood_castle_result", parse_result_93),
    (0x9B, None): ("blood_castle_state", parse_blood_castle_state),
    (0x90, None): ("devil_square_enter", parse_devil_square_enter),
    (0xDB, 0x00): ("dsf_schedule", parse_dsf_schedule),
    (0xDB, 0x01): ("dsf_enter", parse_dsf_enter),
    (0xDB, 0x02): ("dsf_accept", parse_dsf_accept),
    (0xDB, 0x04): ("dsf_state", parse_dsf_state),
    (0xDB, 0x05): ("dsf_score", parse_dsf_score),
    (0xDB, 0x06): ("dsf_result", parse_dsf_result),
    (0xDB, 0x07): ("dsf_team_list", parse_dsf_team_list),
    (0xDB, 0x09): ("dsf_reward", parse_dsf_reward),
    (0xF1, 0xFD): ("event_map_counts", parse_event_map_counts),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}



# ---- the doppelganger: entry, the rooms' states and codes, the waiting zone and the results (heads BF, 92, 46) ---

def doppelganger_enter(ticket_offset: int) -> bytes:
    """C1 05 BF 0E: 4 ticket offset (the ticket's inventory position minus 12)."""
    return bytes([0xC1, 0x05, 0xBF, 0x0E, ticket_offset & 0xFF])


def parse_doppelganger_enter(f):
    """C1 10 BF 0E: 4 result (0 moved in, 1 no ticket, 2 no free slot, 3 PK, 6 closed, 7 no party of two,
    8 levels of different rooms, 9 registered, 10 counts not loaded, 11 daily limit) | 5 name (10 and a zero,
    results 10 and 11 only)."""
    need(f, 16, "doppelganger entry answer")
    return {"result": f[4], "character": text_of(f[5:16])}


def parse_doppelganger_foremost(f):
    """C1 05 BF 0F: 4 the zone of the party's foremost monster (0-22)."""
    need(f, 5, "doppelganger foremost zone")
    return {"zone": f[4]}


def parse_doppelganger_state(f):
    """C1 05 BF 10: 4 code (1 ready, 2 play, 3 end, 4 team battle, 19 end notice)."""
    need(f, 5, "doppelganger state")
    return {"code": f[4]}


def parse_doppelganger_ice_walkers(f):
    """C1 06 BF 11: 4 0 appeared, 1 gone | 5 the zone where they appeared (0 when gone)."""
    need(f, 6, "doppelganger ice walkers")
    return {"gone": f[4], "zone": f[5]}


def parse_doppelganger_play(f):
    """C1 BF 12: 4 seconds left (16) | 6 n | 7 zero | then n entries of 4: member index (16), map, zone."""
    need(f, 8, "doppelganger play information", exact=False)
    n = f[6]
    need(f, 8 + 4 * n, "doppelganger play information")
    members = [{"index": u16le(f, 8 + 4 * k), "map": f[10 + 4 * k], "zone": f[11 + 4 * k]} for k in range(n)]
    return {"seconds": u16le(f, 4), "members": members}


def parse_doppelganger_result(f):
    """C1 0C BF 13: 4 code (0 won, 1 failed, 2 lost the battle, 3 cancelled) | 5-7 zero | 8 experience (32)."""
    need(f, 12, "doppelganger result")
    return {"code": f[4], "experience": i32le(f, 8)}


def parse_doppelganger_circle(f):
    """C1 06 BF 14: 4 the count that fails the party (3) | 5 monsters in its magic circle."""
    need(f, 6, "doppelganger magic circle")
    return {"limit": f[4], "count": f[5]}


PARSERS.update({
    (0xBF, 0x0E): ("doppelganger_enter", parse_doppelganger_enter),
    (0xBF, 0x0F): ("doppelganger_foremost", parse_doppelganger_foremost),
    (0xBF, 0x10): ("doppelganger_state", parse_doppelganger_state),
    (0xBF, 0x11): ("doppelganger_ice_walkers", parse_doppelganger_ice_walkers),
    (0xBF, 0x12): ("doppelganger_play", parse_doppelganger_play),
    (0xBF, 0x13): ("doppelganger_result", parse_doppelganger_result),
    (0xBF, 0x14): ("doppelganger_circle", parse_doppelganger_circle),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}

# ---- crywolf: the state, the altars and the statue, the ranks and the hero list (head BD) ------------------

def crywolf_state_request() -> bytes:
    """C1 04 BD 00."""
    return c1(0xBD, bytes([0x00]))


def crywolf_altar_contract(altar_index: int) -> bytes:
    """C1 06 BD 03: 4-5 the altar's object index (high byte first)."""
    return c1(0xBD, bytes([0x03]) + struct.pack(">H", altar_index))


def crywolf_state_frame(occupation: int, state: int) -> bytes:
    """C1 06 BD 00: 4 occupation (0 defended, 1 lost, 2 at war) | 5 state (0 none .. 6 end of cycle)."""
    return c1(0xBD, bytes([0x00, occupation, state]))


def crywolf_contract_frame(result: int, altar_state: int, altar_index: int) -> bytes:
    """C1 08 BD 03: 4 result (1 contracted) | 5 the altar's state before | 6-7 the altar index (high byte first)."""
    return c1(0xBD, bytes([0x03, result, altar_state]) + struct.pack(">H", altar_index))


def crywolf_rank_frame(rank: int, experience: int) -> bytes:
    """C1 0C BD 07: 4 rank 0-4 | 5-7 zero | 8 experience given (32)."""
    return c1(0xBD, bytes([0x07, rank, 0, 0, 0]) + struct.pack("<i", experience))


def crywolf_hero_frame(heroes) -> bytes:
    """C1 (5 + 20 n) BD 08: 4 n; n entries of 0 place | 1 name (10) | 11 zero | 12 MVP score (32) | 16 class |
    17-19 zero. heroes: (name, score, class) in place order."""
    body = bytes([0x08, len(heroes)])
    for place, (name, score, cls) in enumerate(heroes):
        body += bytes([place]) + fixed(name, 10) + b"\x00" + struct.pack("<i", score) + bytes([cls, 0, 0, 0])
    return c1(0xBD, body)


def parse_crywolf_state(f):
    need(f, 6, "crywolf state")
    return {"occupation": f[4], "state": f[5]}


def parse_crywolf_statue(f):
    """C1 10 BD 02: 4 shield percent (32) | 8-12 one byte per altar: state << 4 | contracts left."""
    need(f, 16, "crywolf statue and altars")
    return {"shield": struct.unpack_from("<i", f, 4)[0], "altars": list(f[8:13])}


def parse_crywolf_contract(f):
    need(f, 8, "crywolf altar contract")
    return {"result": f[4], "altar_state": f[5], "altar": u16be(f, 6)}


def parse_crywolf_rank(f):
    need(f, 12, "crywolf rank")
    return {"rank": f[4], "experience": struct.unpack_from("<i", f, 8)[0]}


def parse_crywolf_heroes(f):
    need(f, 5, "crywolf hero list", exact=False)
    return {"count": f[4]}


PARSERS.update({
    (0xBD, 0x00): ("crywolf_state", parse_crywolf_state),
    (0xBD, 0x02): ("crywolf_statue", parse_crywolf_statue),
    (0xBD, 0x03): ("crywolf_contract", parse_crywolf_contract),
    (0xBD, 0x07): ("crywolf_rank", parse_crywolf_rank),
    (0xBD, 0x08): ("crywolf_heroes", parse_crywolf_heroes),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


# ---- the illusion temple (BF 02, 04, 05, 60-63, 6A, 6C, 70, 71) ------------------------------------------------

def temple_entry_request() -> bytes:
    """C1 04 BF 70: the party leader asks to enter the temple of his level."""
    return bytes([0xC1, 0x04, 0xBF, 0x70])


def temple_agreement(refuse: bool = False) -> bytes:
    """C1 05 BF 71: 4 1 refuses, any other value agrees."""
    return bytes([0xC1, 0x05, 0xBF, 0x71, 1 if refuse else 0])


def temple_relic_action(stone: int, stone_class: int, phase: int, act: int) -> bytes:
    """C1 0A BF 6A: 4-5 the stone's object index (high byte first) | 6-7 its class (low byte first) | 8 phase
    (0 start, 1 complete) | 9 action (0 take relics, 1 register relics)."""
    return bytes([0xC1, 0x0A, 0xBF, 0x6A]) + struct.pack(">H", stone) + struct.pack("<H", stone_class) + \
        bytes([phase, act])


def temple_skill(skill: int, target: int) -> bytes:
    """C1 08 BF 02: 4-5 the skill (high byte first) | 6-7 the target (high byte first)."""
    return bytes([0xC1, 0x08, 0xBF, 0x02]) + struct.pack(">HH", skill, target)


def temple_reward_request() -> bytes:
    """C1 04 BF 05: the reward box of the winning team."""
    return bytes([0xC1, 0x04, 0xBF, 0x05])


def parse_temple_entry(f):
    """C1 10 BF 70 / 71: 4 result | 5-15 a character name (10 characters and its terminator)."""
    need(f, 16, "temple entry answer")
    return {"result": f[4], "who": f[5:15].rstrip(b"\0").decode("latin-1")}


def parse_temple_state(f):
    """C1 06 BF 60: 4 temple 0-4 | 5 state (0 none, 1 ready, 2 playing, 3 end, 4 round break)."""
    need(f, 6, "temple state")
    return {"temple": f[4], "state": f[5]}


def parse_temple_score(f):
    """C1 0A BF 62: 4-5 seconds left | 6 stones of the allied team | 7 of the illusion team | 8 the team told."""
    need(f, 10, "temple score")
    return {"seconds": u16le(f, 4), "allied": f[6], "illusion": f[7], "team": f[8]}


def parse_temple_relic_answer(f):
    """C1 0C BF 6A: 4 result | 5-6 stone (high byte first) | 8-9 its class (low byte first) | 10 act."""
    need(f, 12, "relic action answer")
    return {"result": f[4], "stone": u16be(f, 5), "class": u16le(f, 8), "act": f[10]}


def parse_temple_carrier(f):
    """C1 12 BF 61: 4-5 carrier (low byte first) | 6-15 his name | 16 0 carries, 1 no longer."""
    need(f, 18, "relics carrier")
    return {"index": u16le(f, 4), "who": f[6:16].rstrip(b"\0").decode("latin-1"), "act": f[16]}


def parse_temple_stone(f):
    """C1 10 BF 6C: 4 tag | 6-7 class (low byte first) | 8 state | 12-15 stone index (32-bit, low byte first)."""
    need(f, 16, "temple stone")
    return {"tag": f[4], "class": u16le(f, 6), "state": f[8], "stone": struct.unpack_from("<i", f, 12)[0]}


def parse_temple_result(f):
    """C1 BF 04: 4 allied stones | 5 illusion stones | 6 entries | 7 win team (255 draw); 14 bytes an entry:
    0 name (10) | 10 map | 11 team | 12 class | 13 kills."""
    need(f, 8, "temple result", exact=False)
    need(f, 8 + 14 * f[6], "temple result")
    entries = [{"who": f[at:at + 10].rstrip(b"\0").decode("latin-1"), "map": f[at + 10], "team": f[at + 11],
                "class": f[at + 12], "kills": f[at + 13]} for at in range(8, len(f), 14)]
    return {"allied": f[4], "illusion": f[5], "win": f[7], "entries": entries}


PARSERS.update({
    (0xBF, 0x70): ("temple_entry", parse_temple_entry),
    (0xBF, 0x71): ("temple_agreement", parse_temple_entry),
    (0xBF, 0x60): ("temple_state", parse_temple_state),
    (0xBF, 0x62): ("temple_score", parse_temple_score),
    (0xBF, 0x6A): ("temple_relic", parse_temple_relic_answer),
    (0xBF, 0x61): ("temple_carrier", parse_temple_carrier),
    (0xBF, 0x6C): ("temple_stone", parse_temple_stone),
    (0xBF, 0x04): ("temple_result", parse_temple_result),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


# ---- the guild obelisk war (arca battle) and the Acheron guardian (head F8) ---------------------------------

def arca_guild_join() -> bytes:
    """C1 04 F8 30: a guild master registers his guild."""
    return c1(0xF8, bytes([0x30]))


def arca_member_join() -> bytes:
    """C1 04 F8 32: a guild member registers."""
    return c1(0xF8, bytes([0x32]))


def arca_enter(byte: int) -> bytes:
    """C1 05 F8 34: 4 a byte passed on to the storage service."""
    return c1(0xF8, bytes([0x34, byte]))


def acheron_enter() -> bytes:
    """C1 04 F8 4B: the Acheron guardian entry."""
    return c1(0xF8, bytes([0x4B]))


def arca_result_frame(sub: int, result: int) -> bytes:
    """C1 05 F8 sub: 4 result (31 guild registration, 33 member registration, 35 entry, 4C Acheron closed)."""
    return c1(0xF8, bytes([sub, result]))


def arca_state_frame(state: int) -> bytes:
    """C1 05 F8 38: 4 the war state (0-9)."""
    return c1(0xF8, bytes([0x38, state]))


def arca_occupy_frame(group: int, attribute: int, state: int, guild_number: int, guild: str) -> bytes:
    """C1 1A F8 49: 4 obelisk group (32) | 8 attribute (32) | 12 state (0 free, 1 auras held, 2 occupied) |
    13 guild number (32) | 17 guild name (9)."""
    return c1(0xF8, bytes([0x49]) + struct.pack("<ii", group, attribute) + bytes([state]) +
              struct.pack("<i", guild_number) + fixed(guild, 9))


def arca_notice_frame(kind: int, value: int) -> bytes:
    """C1 0C F8 4A: 4 type (32) | 8 value (32)."""
    return c1(0xF8, bytes([0x4A]) + struct.pack("<ii", kind, value))


def arca_play_result_frame(win: int, contribution: int, kills: int, experience: int, booty: int, occupiers) -> bytes:
    """C1 54 F8 3B: 4 win | 5-7 zero | 8 contribution (32) | 12 kill points (32) | 16 reward experience (32) |
    20 booty (16) | 22 five entries of 12: attribute (16), guild name (9), zero | up to 83 zero.
    occupiers: (attribute, guild name) in obelisk order."""
    body = bytes([0x3B, win, 0, 0, 0]) + struct.pack("<iiiH", contribution, kills, experience, booty)
    for attribute, guild in occupiers:
        body += struct.pack("<H", attribute) + fixed(guild, 9) + b"\x00"
    return c1(0xF8, body.ljust(0x54 - 3, b"\x00"))


def parse_arca_play_data(f):
    """C1 E4 F8 39: 4 one | 5 zero | 8 five entries of 44: group, attribute, map, x, y (32 each), then the three
    auras' x and y (32 each); a slot that takes no part is zero."""
    need(f, 0xE4, "obelisk war play data")
    entries = []
    for at in range(8, 8 + 5 * 44, 44):
        group, attribute, map_number, x, y = struct.unpack_from("<5i", f, at)
        entries.append({"group": group, "attribute": attribute, "map": map_number, "x": x, "y": y,
                        "auras": [struct.unpack_from("<2i", f, at + 20 + 8 * a) for a in range(3)]})
    return {"obelisks": entries}


def parse_arca_result(f):
    need(f, 5, "arca battle answer")
    return {"result": f[4]}


def parse_arca_occupy(f):
    need(f, 0x1A, "obelisk occupation")
    group, attribute = struct.unpack_from("<ii", f, 4)
    return {"group": group, "attribute": attribute, "state": f[12], "guild_number": i32le(f, 13),
            "guild": text_of(f[17:26])}


def parse_arca_notice(f):
    need(f, 12, "obelisk war message")
    kind, value = struct.unpack_from("<ii", f, 4)
    return {"kind": kind, "value": value}


def parse_arca_play_result(f):
    need(f, 0x54, "obelisk war result")
    return {"win": f[4], "contribution": i32le(f, 8), "kills": i32le(f, 12), "experience": i32le(f, 16)}


PARSERS.update({
    (0xF8, 0x31): ("arca_guild_join", parse_arca_result),
    (0xF8, 0x33): ("arca_member_join", parse_arca_result),
    (0xF8, 0x35): ("arca_enter", parse_arca_result),
    (0xF8, 0x38): ("arca_state", parse_arca_result),
    (0xF8, 0x39): ("arca_play_data", parse_arca_play_data),
    (0xF8, 0x3B): ("arca_play_result", parse_arca_play_result),
    (0xF8, 0x49): ("arca_occupy", parse_arca_occupy),
    (0xF8, 0x4A): ("arca_notice", parse_arca_notice),
    (0xF8, 0x4C): ("acheron_closed", parse_arca_result),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


# ---- boss zones: Ferea (F9 10-12), Nixie lake (76) and the map-attribute areas (46) -------------------------

def ferea_zone_state_frame(state: int) -> bytes:
    """C1 05 F9 11: 4 the zone state (0 closed, 1 open)."""
    return c1(0xF9, bytes([0x11, state]))


def ferea_boss_appeared_frame() -> bytes:
    """C1 04 F9 12: no body."""
    return c1(0xF9, bytes([0x12]))


def ferea_land_mine_frame(x: int, y: int, state: int) -> bytes:
    """C1 10 F9 10: 4 x (32) | 8 y (32) | 12 1 a mine lies there, 2 it explodes (32)."""
    return c1(0xF9, bytes([0x10]) + struct.pack("<iii", x, y, state))


# The five fixed areas of the Ferea zone gate, as the table gives them (the last one ends below its start).
FEREA_GATE_AREAS = ((49, 121, 52, 124), (53, 120, 57, 125), (58, 120, 60, 124), (61, 119, 64, 126), (60, 125, 60, 0))


def map_attribute_frame(bits: int, clear: bool, areas) -> bytes:
    """C1 46: 3 zero | 4 the cell bits (4 wall) | 5 0 set them, 1 clear them | 6 area count | four bytes x1, y1,
    x2, y2 per area."""
    body = bytes([0x00, bits, 1 if clear else 0, len(areas)])
    for area in areas:
        body += bytes(area)
    return c1(0x46, body)


def nixie_enter_check() -> bytes:
    """C1 04 76 01: may I (and my party) enter?"""
    return c1(0x76, bytes([0x01]))


def nixie_confirm_enter() -> bytes:
    """C1 04 76 02: enter now."""
    return c1(0x76, bytes([0x02]))


def nixie_invite_answer(accept: bool) -> bytes:
    """C1 05 76 03: 4 1 accept, other values refuse."""
    return c1(0x76, bytes([0x03, 1 if accept else 0]))


def nixie_answer_frame(sub: int, value: int) -> bytes:
    """C1 05 76 sub: 4 the result (01 the entry check, 02 the entry, 04 the invitation's outcome, 08 immune)."""
    return c1(0x76, bytes([sub, value]))


def parse_ferea_zone_state(f):
    need(f, 5, "ferea zone state")
    return {"state": f[4]}


def parse_ferea_land_mine(f):
    need(f, 16, "ferea land mine")
    x, y, state = struct.unpack_from("<iii", f, 4)
    return {"x": x, "y": y, "state": state}


def parse_nixie_answer(f):
    need(f, 5, "nixie lake answer")
    return {"result": f[4]}


PARSERS.update({
    (0xF9, 0x10): ("ferea_land_mine", parse_ferea_land_mine),
    (0xF9, 0x11): ("ferea_zone_state", parse_ferea_zone_state),
    (0xF9, 0x12): ("ferea_boss_appeared", _empty("ferea boss appeared", 4)),
    (0x76, 0x01): ("nixie_enter_check", parse_nixie_answer),
    (0x76, 0x02): ("nixie_enter", parse_nixie_answer),
    (0x76, 0x03): ("nixie_invitation", _empty("nixie lake invitation", 4)),
    (0x76, 0x04): ("nixie_invitation_result", parse_nixie_answer),
    (0x76, 0x08): ("nixie_immune", parse_nixie_answer),
    (0x76, 0x09): ("nixie_timed_out", _empty("nixie lake time-out", 4)),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


# The bomb hunt (head 4D): the start, a tile opened or flagged, the window, the reward.
def bomb_hunt(sub: int, tile: int = None) -> bytes:
    """C1 4D 23 start | 24 open (4 tile) | 25 flag (4 tile) | 27 window | 28 reward."""
    body = bytes([tile]) if tile is not None else b""
    return bytes([0xC1, 4 + len(body), 0x4D, sub]) + body


def parse_bomb_hunt_started(f):
    need(f, 5, "bomb hunt start")
    return {"result": f[4]}


def parse_bomb_hunt_opened(f):
    """C1 4D 24: 4 tile | 5-6 points (big-endian) | 7 n | n x {tile, value}."""
    need(f, 8, "bomb hunt tiles opened", exact=False)
    n = f[7]
    need(f, 8 + 2 * n, "bomb hunt tiles opened")
    return {"tile": f[4], "points": u16be(f, 5), "tiles": [(f[8 + 2 * k], f[9 + 2 * k]) for k in range(n)]}


def parse_bomb_hunt_flag(f):
    need(f, 7, "bomb hunt flag")
    return {"tile": f[4], "placed": f[5], "flags_left": f[6]}


def parse_bomb_hunt_window(f):
    """C1 4D 27: 4 view | 5 flags left | 6 n | 8 score (32) | n x {tile, value}."""
    need(f, 12, "bomb hunt window", exact=False)
    n = f[6]
    need(f, 12 + 2 * n, "bomb hunt window")
    return {"view": f[4], "flags_left": f[5], "score": struct.unpack_from("<i", f, 8)[0],
            "tiles": [(f[12 + 2 * k], f[13 + 2 * k]) for k in range(n)]}


def parse_bomb_hunt_time(f):
    """C1 4D 29: 4-7 seconds to the end (big-endian, signed) | 8 columns | 9 rows | 10 bombs."""
    need(f, 11, "bomb hunt end time")
    return {"seconds": struct.unpack_from(">i", f, 4)[0], "columns": f[8], "rows": f[9], "bombs": f[10]}


def parse_event_slot_emptied(f):
    need(f, 6, "event inventory slot emptied")
    return {"position": f[4], "flag": f[5]}


PARSERS.update({
    (0x4D, 0x04): ("event_slot_emptied", parse_event_slot_emptied),
    (0x4D, 0x23): ("bomb_hunt_started", parse_bomb_hunt_started),
    (0x4D, 0x24): ("bomb_hunt_opened", parse_bomb_hunt_opened),
    (0x4D, 0x25): ("bomb_hunt_flag", parse_bomb_hunt_flag),
    (0x4D, 0x27): ("bomb_hunt_window", parse_bomb_hunt_window),
    (0x4D, 0x29): ("bomb_hunt_time", parse_bomb_hunt_time),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


# ---- the boss zones (D1): the Raklion hatchery ---------------------------------------------------------------

def parse_boss_zone_pair(name):
    """C1 06 D1 sub: 4 state | 5 detail state (the egg count message: 4 eggs left | 5 0)."""
    def parse(f):
        need(f, 6, name)
        return {"state": f[4], "detail": f[5]}
    return parse


def parse_boss_zone_result(name):
    def parse(f):
        need(f, 5, name)
        return {"result": f[4]}
    return parse


PARSERS.update({
    (0xD1, 0x11): ("raklion_entered", parse_boss_zone_pair("raklion fighter added")),
    (0xD1, 0x12): ("raklion_state", parse_boss_zone_pair("raklion state")),
    (0xD1, 0x13): ("raklion_result", parse_boss_zone_result("raklion result")),
    (0xD1, 0x15): ("raklion_eggs", parse_boss_zone_pair("raklion eggs left")),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


def raklion_frame(sub: int, first: int, second: int = None) -> bytes:
    """A Raklion message as its table lays it out: C1 size D1 sub, then one or two bytes."""
    body = bytes([first]) if second is None else bytes([first, second])
    return bytes([0xC1, 4 + len(body), 0xD1, sub]) + body


# ---- the boss zones (D1): Kanturu ------------------------------------------------------------------------------

def kanturu_info_request() -> bytes:
    """C1 04 D1 00: how the battle of Kanturu stands (the core gatekeeper's talk answers the same)."""
    return c1(0xD1, bytes([0x00]))


def kanturu_enter() -> bytes:
    """C1 04 D1 01: through the core gate into the battle."""
    return c1(0xD1, bytes([0x01]))


def parse_kanturu_info(f):
    """C1 0C D1 00: 4 main state | 5 detail state | 6 entry open | 7 battle users | 8 seconds left (32, low
    byte first)."""
    need(f, 12, "kanturu entrance information")
    return {"state": f[4], "detail": f[5], "open": f[6], "users": f[7], "left": i32le(f, 8)}


def parse_kanturu_time_limit(f):
    """C1 08 D1 05: 4 the fight's time limit in milliseconds (32, low byte first)."""
    need(f, 8, "kanturu time limit")
    return {"ms": i32le(f, 4)}


def parse_kanturu_maya_skill(f):
    """C1 07 D1 06: 4 Maya's class (high byte first) | 6 skill kind (0 ice storm, 1 broken shower)."""
    need(f, 7, "kanturu maya skill")
    return {"class": u16be(f, 4), "kind": f[6]}


PARSERS.update({
    (0xD1, 0x00): ("kanturu_info", parse_kanturu_info),
    (0xD1, 0x01): ("kanturu_refused", parse_boss_zone_result("kanturu entry refused")),
    (0xD1, 0x02): ("kanturu_entered", parse_boss_zone_pair("kanturu entry accepted")),
    (0xD1, 0x03): ("kanturu_state", parse_boss_zone_pair("kanturu state")),
    (0xD1, 0x04): ("kanturu_result", parse_boss_zone_result("kanturu result")),
    (0xD1, 0x05): ("kanturu_time_limit", parse_kanturu_time_limit),
    (0xD1, 0x06): ("kanturu_maya_skill", parse_kanturu_maya_skill),
    (0xD1, 0x07): ("kanturu_live_count", parse_boss_zone_pair("kanturu live count")),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}


def kanturu_info_frame(state: int, detail: int, open_: int, users: int, left: int) -> bytes:
    """The entrance information as its table lays it out, to compare with byte for byte."""
    return bytes([0xC1, 12, 0xD1, 0x00, state, detail, open_, users]) + struct.pack("<i", left)


def kanturu_time_limit_frame(ms: int) -> bytes:
    return bytes([0xC1, 8, 0xD1, 0x05]) + struct.pack("<i", ms)
# ---- imperial guardian: the entry, the zones' remaining time, the mission result, the gate cells (F7, 46) -----

def imperial_guardian_enter(value: int = 1) -> bytes:
    """C1 05 F7 01: 4 1 = enter zone 0 (any other value is ignored)."""
    return c1(0xF7, bytes([0x01, value & 0xFF]))


def parse_imperial_guardian_enter(f):
    """C1 0C F7 02: 4 result (0 admitted, 1 refused, 2 no ticket, 3 full, 5 no party, 6 level, 7 counts not
    loaded, 8 daily limit) | 5 day (1-6 Monday to Saturday, 7 Sunday) | 6 zone + 1 | 7 day number (0-3) |
    8 milliseconds of the zone's three phases (32)."""
    need(f, 12, "imperial guardian entry answer")
    return {"result": f[4], "day": f[5], "zone": f[6], "day_number": f[7], "remain": u32le(f, 8)}


def parse_imperial_guardian_time(f):
    """C1 10 F7 04: 4 phase (0 loot time, 1 stand-by, 2 time attack) | 5 day | 6 zone index (16) |
    8 milliseconds left (32) | 12 ordinary monsters alive (32)."""
    need(f, 16, "imperial guardian remaining time")
    return {"phase": f[4], "day": f[5], "zone": u16le(f, 6), "left": u32le(f, 8), "monsters": i32le(f, 12)}


def parse_imperial_guardian_result(f):
    """C1 0C F7 06: 4 result (2 mission cleared, 0 failed) | 5-7 zero | 8 experience given (32)."""
    need(f, 12, "imperial guardian mission result")
    return {"result": f[4], "experience": u32le(f, 8)}


def imperial_guardian_time_frame(phase: int, day: int, zone: int, left: int, monsters: int) -> bytes:
    """The server's C1 10 F7 04, to compare with byte for byte."""
    return bytes([0xC1, 0x10, 0xF7, 0x04, phase, day]) + struct.pack("<HIi", zone, left, monsters)


def imperial_guardian_enter_frame(result: int, day: int, zone: int, day_number: int, remain: int) -> bytes:
    """The server's C1 0C F7 02, to compare with byte for byte."""
    return bytes([0xC1, 0x0C, 0xF7, 0x02, result, day, zone, day_number]) + struct.pack("<I", remain)


PARSERS.update({
    (0xF7, 0x02): ("imperial_guardian_enter", parse_imperial_guardian_enter),
    (0xF7, 0x04): ("imperial_guardian_time", parse_imperial_guardian_time),
    (0xF7, 0x06): ("imperial_guardian_result", parse_imperial_guardian_result),
})
SUB_HEADS = {head for head, sub in PARSERS if sub is not None}
