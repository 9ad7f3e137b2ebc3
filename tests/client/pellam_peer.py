"""A world server's side of the login service's protocol, from its message tables.

Every message is a C1 frame: byte 0 = 0xC1, byte 1 = whole size, byte 2 = head code, no sub code, no cipher.
Offsets count from the first byte of the frame; integers are little-endian; texts are single-byte characters
in fixed fields padded with 0 (a 10-byte account may fill its field). Bytes not listed are 0.
GJ: world server to login service; JG: back.
"""
import socket
import struct
import time

from .link_key import SAMPLE_LINK_KEY, key_field
from .messages import DEFAULT_ACCOUNT_KEY

RESULTS = {0: "wrong password", 1: "accepted", 2: "no such account", 3: "already connected", 4: "limit",
           5: "blocked", 14: "blocked (65)", 15: "restricted (70)", 17: "blocked (73)", 64: "VIP required"}


class PellamError(Exception):
    """A frame that breaks its table."""


def _frame(head: int, size: int, fields) -> bytes:
    """A C1 frame of `size` bytes with (offset, bytes) fields placed in it."""
    out = bytearray(size)
    out[0], out[1], out[2] = 0xC1, size, head
    for offset, data in fields:
        if offset + len(data) > size:
            raise PellamError(f"field at {offset} does not fit {size} bytes")
        out[offset:offset + len(data)] = data
    return bytes(out)


def text(value: str, width: int) -> bytes:
    data = value.encode("cp1252")
    if len(data) > width:
        raise PellamError(f"{value!r} is longer than {width} bytes")
    return data + bytes(width - len(data))


def read_text(data: bytes) -> str:
    return data.split(b"\0", 1)[0].decode("cp1252")


def scramble(field: bytes, key: bytes = DEFAULT_ACCOUNT_KEY) -> bytes:
    return bytes(b ^ key[i % 3] for i, b in enumerate(field))


def u16(v):
    return struct.pack("<H", v)


def i32(v):
    return struct.pack("<i", v)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def _check(frame: bytes, head: int, size: int):
    if len(frame) != size or frame[0] != 0xC1 or frame[1] != size or frame[2] != head:
        raise PellamError(f"expected JG 0x{head:02X} of {size} bytes, got {frame.hex()}")


# --- GJ: what a world server sends -------------------------------------------------------------

def server_login(port: int, name: str, code: int, vip_level: int = 0, machine_id_limit: int = 3,
                 key: str = SAMPLE_LINK_KEY) -> bytes:
    """GJ 0x00 (94): 3 = 1; 4 port; 6 name (50); 56 code; 58 VIP level; 60 machine-id limit; 62 link key (32).
    key=None: the older frame of 62 bytes, without the key."""
    fields = [(3, b"\x01"), (4, u16(port)), (6, text(name, 50)), (56, u16(code)), (58, bytes([vip_level])),
              (60, u16(machine_id_limit))]
    if key is None:
        return _frame(0x00, 62, fields)
    return _frame(0x00, 94, fields + [(62, key_field(key))])


def account_request(account: str, password: str, index: int, machine_id: str, ip: str,
                    key: bytes = DEFAULT_ACCOUNT_KEY) -> bytes:
    """GJ 0x01 (154): 3 account (10, scrambled); 13 password (20, scrambled); 34 index; 36 machine id (100);
    136 IP text (16)."""
    return _frame(0x01, 154, [(3, scramble(text(account, 10), key)), (13, scramble(text(password, 20), key)),
                              (34, u16(index)), (36, text(machine_id, 100)), (136, text(ip, 16))])


def login_fail(index: int, account: str, user_number: int, db_number: int) -> bytes:
    """GJ 0x02 (28): 4 index; 6 account (11); 20 user number; 24 database number."""
    return _frame(0x02, 28, [(4, u16(index)), (6, text(account, 11)), (20, i32(user_number)), (24, i32(db_number))])


def user_close(account: str, character: str) -> bytes:
    """GJ 0x05 (28): 3 account (10); 13 last character (10)."""
    return _frame(0x05, 28, [(3, text(account, 10)), (13, text(character, 10))])


def vip_state_request(account: str, index: int) -> bytes:
    """GJ 0x06 (16): 3 account (10); 14 index."""
    return _frame(0x06, 16, [(3, text(account, 10)), (14, u16(index))])


def map_server_move(index: int, account: str, name: str, password: str, carried_flag: int, carried_value: int,
                    current: int, destination: int, map_number: int, x: int, y: int) -> bytes:
    """GJ 0x7A (64): 4 index (32); 8 account (10); 19 name (10); 30 password (20); 50 carried flag;
    52 carried value; 56 current code; 58 destination code; 60 map; 62 x; 63 y."""
    return _frame(0x7A, 64, [(4, i32(index)), (8, text(account, 10)), (19, text(name, 10)), (30, text(password, 20)),
                             (50, bytes([carried_flag])), (52, i32(carried_value)), (56, u16(current)),
                             (58, u16(destination)), (60, u16(map_number)), (62, bytes([x, y]))])


def map_server_auth(index: int, account: str, name: str, code: int, tick: int, codes) -> bytes:
    """GJ 0x7B (48): 4 index; 8 account; 19 name; 30 asking server code; 32 tick; 36, 40, 44 move codes 1-3."""
    return _frame(0x7B, 48, [(4, i32(index)), (8, text(account, 10)), (19, text(name, 10)), (30, u16(code)),
                             (32, u32(tick)), (36, u32(codes[0])), (40, u32(codes[1])), (44, u32(codes[2]))])


def user_counts(code: int, max_users: int, current_users: int) -> bytes:
    """GJ 0x7C (16): 4 server code; 8 maximum users; 12 current users (32 bits each)."""
    return _frame(0x7C, 16, [(4, i32(code)), (8, i32(max_users)), (12, i32(current_users))])


def block_account(account: str) -> bytes:
    """GJ 0x04 (16): 6 account (10)."""
    return _frame(0x04, 16, [(6, text(account, 10))])


def vip_add(account: str, vip_type: int, days: int) -> bytes:
    """GJ 0xD3 (20): 3 account (11); 14 VIP type; 16 days."""
    return _frame(0xD3, 20, [(3, text(account, 11)), (14, bytes([vip_type])), (16, i32(days))])


def disconnect_account(account: str) -> bytes:
    """GJ 0xFE (13): 3 account (10)."""
    return _frame(0xFE, 13, [(3, text(account, 10))])


# --- JG: what the login service answers, built from the tables for byte comparisons ----------

def server_login_result(result: int) -> bytes:
    """JG 0x00 (8): 3 result; 4-7 zero."""
    return _frame(0x00, 8, [(3, bytes([result]))])


def account_answer(result: int, index: int, account: str, user_number: int, db_number: int, password: str) -> bytes:
    """JG 0x01 (44): 3 result; 4 index; 6 account (10, unscrambled); 16 user number; 20 database number;
    24 password (20, unscrambled)."""
    return _frame(0x01, 44, [(3, bytes([result])), (4, u16(index)), (6, text(account, 10)), (16, i32(user_number)),
                             (20, i32(db_number)), (24, text(password, 20))])


def user_kill(account: str, index: int, mode: int) -> bytes:
    """JG 0x07 (18): 3 account (10); 14 index; 16 mode (1 at once, 0 with a message)."""
    return _frame(0x07, 18, [(3, text(account, 10)), (14, u16(index)), (16, bytes([mode]))])


def other_join(account: str) -> bytes:
    """JG 0x08 (13): 3 account (10)."""
    return _frame(0x08, 13, [(3, text(account, 10))])


def vip_state(account: str, index: int, kind: int, year="", month="", day="", minutes=0, vip_type=0) -> bytes:
    """JG 0x06 (40): 3 account; 14 index; 16 zero; 17 kind; 18 year (4); 22 month (2); 24 day (2); 32 minutes;
    36 VIP type."""
    return _frame(0x06, 40, [(3, text(account, 10)), (14, u16(index)), (17, bytes([kind])), (18, text(year, 4)),
                             (22, text(month, 2)), (24, text(day, 2)), (32, i32(minutes)), (36, bytes([vip_type]))])


def parse_map_server_move(frame: bytes) -> dict:
    """JG 0x7A (60): 4 index; 8 account; 19 name; 30 current; 32 destination; 34 map; 36 x; 37 y; 40 result;
    44 tick; 48, 52, 56 move codes 1-3."""
    _check(frame, 0x7A, 60)
    return {
        "index": struct.unpack_from("<i", frame, 4)[0], "account": read_text(frame[8:18]),
        "name": read_text(frame[19:29]), "current": struct.unpack_from("<H", frame, 30)[0],
        "destination": struct.unpack_from("<H", frame, 32)[0], "map": struct.unpack_from("<H", frame, 34)[0],
        "x": frame[36], "y": frame[37], "result": struct.unpack_from("<i", frame, 40)[0],
        "tick": struct.unpack_from("<I", frame, 44)[0], "codes": list(struct.unpack_from("<3I", frame, 48)),
    }


def map_server_move_answer(index, account, name, current, destination, map_number, x, y, result, tick, codes):
    """JG 0x7A (60) from its fields."""
    return _frame(0x7A, 60, [(4, i32(index)), (8, text(account, 10)), (19, text(name, 10)), (30, u16(current)),
                             (32, u16(destination)), (34, u16(map_number)), (36, bytes([x, y])), (40, i32(result)),
                             (44, u32(tick)), (48, u32(codes[0])), (52, u32(codes[1])), (56, u32(codes[2]))])


def map_server_auth_answer(index, account, name, result, password="", carried_flag=0, carried_value=0, source=0,
                           map_number=0, x=0, y=0, user_number=0, db_number=0, block_code=0) -> bytes:
    """JG 0x7B (80): 4 index; 8 account; 19 name; 30 password (20); 50 carried flag; 52 carried value;
    56 source code; 58 map; 60 x; 61 y; 64 result; 68 user number; 72 database number; 76 block code.
    Fields 30 to 76 only for result 0."""
    fields = [(4, i32(index)), (8, text(account, 10)), (19, text(name, 10)), (64, i32(result))]
    if result == 0:
        fields += [(30, text(password, 20)), (50, bytes([carried_flag])), (52, i32(carried_value)), (56, u16(source)),
                   (58, u16(map_number)), (60, bytes([x, y])), (68, i32(user_number)), (72, i32(db_number)),
                   (76, bytes([block_code]))]
    return _frame(0x7B, 80, fields)


class PellamPeer:
    """One TCP link to the login service, reading whole C1 frames."""

    def __init__(self, port: int, host: str = "127.0.0.1", timeout: float = 5.0):
        self.sock = socket.create_connection((host, port), timeout=timeout)
        self.timeout = timeout
        self.pending = b""

    def close(self):
        self.sock.close()

    def send(self, frame: bytes):
        self.sock.sendall(frame)

    def recv_frame(self, timeout: float = None) -> bytes:
        end = time.time() + (self.timeout if timeout is None else timeout)
        while True:
            if len(self.pending) >= 2:
                if self.pending[0] != 0xC1 or self.pending[1] < 3:
                    raise PellamError(f"not a C1 frame: {self.pending[:8].hex()}")
                size = self.pending[1]
                if len(self.pending) >= size:
                    frame, self.pending = self.pending[:size], self.pending[size:]
                    return frame
            left = end - time.time()
            if left <= 0:
                raise TimeoutError("no whole frame from the login service")
            self.sock.settimeout(left)
            data = self.sock.recv(4096)
            if not data:
                raise ConnectionError("the login service closed the link")
            self.pending += data

    def ask(self, frame: bytes) -> bytes:
        self.send(frame)
        return self.recv_frame()

    def silent(self, wait: float = 0.3) -> bool:
        """True when nothing arrives within `wait` seconds."""
        try:
            self.recv_frame(wait)
        except TimeoutError:
            return True
        return False
