"""Frames of the world server's client link, as a game client sees them.

C1: byte 1 = whole size, byte 2 = head code.  C2: bytes 1-2 = whole size (big-endian), byte 3 = head code.
C3/C4 have the same heads but carry an AES-256 ciphertext (16-byte blocks, each on its own, zero padding,
one trailing byte counting the zeros) from byte 2 (C3) or byte 3 (C4).

What a client sends: a plain C1/C2 frame, run through the chaining XOR step, and for C3/C4 the bytes from
the head code on enciphered behind a new head (size = ciphertext length + 2 or + 3).
What the server sends: C1/C2 as they are; C3/C4 whose ciphertext deciphers to the plain frame from its
last size byte on (size byte, head code, ...). No XOR step on that side.
"""
import socket
import time
from dataclasses import dataclass
from pathlib import Path

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

ROOT = Path(__file__).resolve().parents[2]
DEFAULT_VALDOR_INI = ROOT / "data" / "Valdor" / "Valdor.ini"

# The world server's built-in values, used while Valdor.ini leaves PacketCipherKey / FrameXorTable unset.
DEFAULT_PACKET_CIPHER_KEY = bytes([
    0x9B, 0xC3, 0x3B, 0x7C, 0x6C, 0x9C, 0x5C, 0xD3, 0x4C, 0x19, 0xF7, 0x2B, 0xBA, 0xD6, 0xA0, 0x9E,
    0x57, 0x2A, 0x4F, 0x11, 0xE8, 0xE7, 0x73, 0x74, 0xDA, 0x73, 0x31, 0x8D, 0x33, 0x41, 0x66, 0xA6,
])
DEFAULT_FRAME_XOR_TABLE = bytes([
    0x2A, 0x8C, 0x32, 0x84, 0x0B, 0xFF, 0xE1, 0x6B, 0xF9, 0x4A, 0x10, 0xD9, 0x03, 0x08, 0x8F, 0x9C,
    0xF3, 0xC0, 0xED, 0xE2, 0x61, 0x32, 0xED, 0x64, 0x73, 0x49, 0xF0, 0xF1, 0xBC, 0xAE, 0xD3, 0xFE,
])

MAX_RECEIVED_FRAME = 2047       # the server refuses 2048 bytes and more (after re-heading)
MAX_PLAIN_CIPHER_INPUT = 16367  # longest text the cipher takes
MAX_CIPHER_TEXT = 16385


class FrameError(Exception):
    """A frame that breaks the framing, cipher or size rules."""


class Closed(ConnectionError):
    """The server closed the connection."""


class NoFrame(TimeoutError):
    """No whole frame arrived within the time-out."""


def head_offset(kind: int) -> int:
    """Offset of the head code: 2 after a one-byte size (C1/C3), 3 after a two-byte size (C2/C4)."""
    if kind in (0xC1, 0xC3):
        return 2
    if kind in (0xC2, 0xC4):
        return 3
    raise FrameError(f"bad frame type {kind:#04x}")


def frame_size(frame: bytes) -> int:
    if head_offset(frame[0]) == 2:
        return frame[1]
    return (frame[1] << 8) | frame[2]


def head_and_sub(frame: bytes):
    """(head code, byte after it or None) of a plain frame."""
    h = head_offset(frame[0])
    return frame[h], (frame[h + 1] if len(frame) > h + 1 else None)


def c1(head: int, body: bytes = b"") -> bytes:
    size = 3 + len(body)
    if size > 255:
        raise FrameError(f"C1 frame of {size} bytes does not fit its size byte")
    return bytes([0xC1, size, head]) + body


def c2(head: int, body: bytes = b"") -> bytes:
    size = 4 + len(body)
    if size > 0xFFFF:
        raise FrameError(f"C2 frame of {size} bytes does not fit its size field")
    return bytes([0xC2, size >> 8, size & 0xFF, head]) + body


# ---- settings -----------------------------------------------------------------------------------------

def read_ini_value(path, section: str, key: str):
    """The value of key in [section] (both case-insensitive, first match wins), or None."""
    try:
        lines = Path(path).read_text(encoding="latin-1").splitlines()
    except OSError:
        return None
    current = None
    for line in lines:
        text = line.strip()
        if text.startswith("[") and "]" in text:
            current = text[1:text.index("]")].strip().lower()
        elif current == section.lower() and "=" in text and not text.startswith(";"):
            name, value = text.split("=", 1)
            if name.strip().lower() == key.lower():
                return value.strip()
    return None


def parse_hex32(text):
    """Exactly 64 hex digits -> 32 bytes; None for anything else."""
    if text is None or len(text) != 64:
        return None
    try:
        return bytes.fromhex(text)
    except ValueError:
        return None


@dataclass
class CipherSettings:
    key: bytes = DEFAULT_PACKET_CIPHER_KEY
    xor_table: bytes = DEFAULT_FRAME_XOR_TABLE

    @classmethod
    def from_ini(cls, path=DEFAULT_VALDOR_INI):
        """The values the world server reads from its INI file; a missing or malformed one keeps the
        built-in value, as the server does."""
        key = parse_hex32(read_ini_value(path, "ValdorInfo", "PacketCipherKey"))
        table = parse_hex32(read_ini_value(path, "ValdorInfo", "FrameXorTable"))
        return cls(key or DEFAULT_PACKET_CIPHER_KEY, table or DEFAULT_FRAME_XOR_TABLE)


# ---- the XOR step -------------------------------------------------------------------------------------

def xor_encode(frame: bytes, table: bytes) -> bytes:
    """The client's step: upward from the byte after the head code, each byte is chained with the byte
    before it as already sent, so that the server's downward undo gets the plain bytes back."""
    if len(table) != 32:
        raise ValueError("the XOR table has 32 bytes")
    out = bytearray(frame)
    for i in range(head_offset(frame[0]) + 1, len(out)):
        out[i] ^= out[i - 1] ^ table[i % 32]
    return bytes(out)


def xor_undo(frame: bytes, table: bytes) -> bytes:
    """The server's side of the step (downward, each byte with the received byte before it)."""
    out = bytearray(frame)
    for i in range(len(out) - 1, head_offset(frame[0]), -1):
        out[i] ^= frame[i - 1] ^ table[i % 32]
    return bytes(out)


# ---- the packet cipher --------------------------------------------------------------------------------

class PacketCipher:
    BLOCK = 16

    def __init__(self, key: bytes):
        if len(key) != 32:
            raise ValueError("the packet cipher key has 32 bytes")
        self._cipher = Cipher(algorithms.AES(key), modes.ECB())

    def encrypt(self, plain: bytes) -> bytes:
        if not 1 <= len(plain) <= MAX_PLAIN_CIPHER_INPUT:
            raise FrameError(f"cannot encipher {len(plain)} bytes")
        pad = self.BLOCK - len(plain) % self.BLOCK
        padded = plain + bytes(pad)
        enc = self._cipher.encryptor()
        # Each block on its own (no chaining between blocks).
        blocks = b"".join(enc.update(padded[i:i + self.BLOCK]) for i in range(0, len(padded), self.BLOCK))
        return blocks + enc.finalize() + bytes([pad])

    def decrypt(self, data: bytes) -> bytes:
        """Stricter than the server's own decipher: the count byte must be 1-16 and the padding must
        decipher to zeros, so that a server-side cipher fault shows here."""
        if len(data) == 0 or len(data) % self.BLOCK != 1 or len(data) > MAX_CIPHER_TEXT:
            raise FrameError(f"ciphertext of {len(data)} bytes is not 1 more than a multiple of 16")
        count = data[-1]
        if not 1 <= count <= self.BLOCK:
            raise FrameError(f"ciphertext count byte {count} is outside 1..16")
        dec = self._cipher.decryptor()
        body = data[:-1]
        plain = b"".join(dec.update(body[i:i + self.BLOCK]) for i in range(0, len(body), self.BLOCK))
        plain += dec.finalize()
        if any(plain[len(plain) - count:]):
            raise FrameError("ciphertext padding does not decipher to zeros (wrong key?)")
        if len(plain) - count < 1:
            raise FrameError("ciphertext holds no plain bytes")
        return plain[:len(plain) - count]


# ---- whole frames, both directions --------------------------------------------------------------------

class ClientFramer:
    """Turns plain frames into what the client puts on the wire, and the server's frames into plain ones."""

    def __init__(self, settings: CipherSettings = None):
        self.settings = settings or CipherSettings()
        self.cipher = PacketCipher(self.settings.key)

    def wrap(self, frame: bytes, encipher: bool = False) -> bytes:
        """frame: a plain C1 or C2 frame. encipher: send it as C3 / C4."""
        if frame[0] not in (0xC1, 0xC2):
            raise FrameError(f"wrap takes a plain C1/C2 frame, not {frame[0]:#04x}")
        if len(frame) != frame_size(frame) or len(frame) <= head_offset(frame[0]):
            raise FrameError(f"frame size field {frame_size(frame)} != length {len(frame)}")
        scrambled = xor_encode(frame, self.settings.xor_table)
        if not encipher:
            return scrambled
        h = head_offset(frame[0])
        text = self.cipher.encrypt(scrambled[h:])
        if frame[0] == 0xC1:
            if len(text) + 2 > 255:
                raise FrameError(f"enciphered frame of {len(text) + 2} bytes does not fit a C3 size byte")
            return bytes([0xC3, len(text) + 2]) + text
        size = len(text) + 3
        return bytes([0xC4, size >> 8, size & 0xFF]) + text

    def unwrap(self, frame: bytes):
        """(plain frame, enciphered flag). A C3/C4 frame comes back with its type byte kept and its
        original size field, so the offsets of the message tables apply to it unchanged."""
        kind = frame[0]
        if kind in (0xC1, 0xC2):
            return frame, False
        if kind == 0xC3:
            plain = self.cipher.decrypt(frame[2:])
            size = len(plain) + 1
            if plain[0] != size & 0xFF:
                raise FrameError(f"C3 inner size byte {plain[0]} != plain frame length {size}")
            return bytes([0xC3]) + plain, True
        if kind == 0xC4:
            plain = self.cipher.decrypt(frame[3:])
            size = len(plain) + 2
            if plain[0] != size & 0xFF:
                raise FrameError(f"C4 inner low size byte {plain[0]} != low byte of length {size}")
            return bytes([0xC4, size >> 8]) + plain, True
        raise FrameError(f"bad frame type {kind:#04x}")


class FrameCutter:
    """Cuts whole frames out of a byte stream."""

    def __init__(self):
        self.buffer = b""

    def feed(self, data: bytes):
        self.buffer += data

    def next_frame(self):
        """One whole frame, or None while it is incomplete; FrameError for a broken head."""
        if not self.buffer:
            return None
        kind = self.buffer[0]
        h = head_offset(kind)
        if len(self.buffer) < h:
            return None
        size = frame_size(self.buffer)
        if size <= h:
            raise FrameError(f"frame size {size} too small for a {kind:#04x} head")
        if len(self.buffer) < size:
            return None
        frame, self.buffer = self.buffer[:size], self.buffer[size:]
        return frame


class FrameSocket:
    """A TCP connection read as whole frames, with a time-out per frame."""

    def __init__(self, sock: socket.socket):
        self.sock = sock
        self.cutter = FrameCutter()

    def send(self, data: bytes):
        self.sock.sendall(data)

    def read_frame(self, timeout: float) -> bytes:
        deadline = time.monotonic() + timeout
        while True:
            frame = self.cutter.next_frame()
            if frame is not None:
                return frame
            left = deadline - time.monotonic()
            if left <= 0:
                raise NoFrame(f"no whole frame within {timeout:.1f} s ({len(self.cutter.buffer)} bytes held)")
            self.sock.settimeout(left)
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                continue
            except ConnectionResetError as exc:
                raise Closed("connection reset by the server") from exc
            if not chunk:
                raise Closed(f"connection closed by the server ({len(self.cutter.buffer)} bytes held)")
            self.cutter.feed(chunk)
