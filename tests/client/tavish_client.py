"""A scripted game client of the gateway, written from its message tables.

Frames: C1 (byte 1 = total size, byte 2 = head code) or C2 (bytes 1-2 = total size big-endian,
byte 3 = head code); a sub code follows the head code. Numbers inside bodies are little-endian.
"""
import socket
import struct
import time
from dataclasses import dataclass

# The gateway's fixed key for the texts of the update answer.
UPDATE_SCRAMBLE_KEY = bytes([0x9C, 0x4E, 0xB7])

HEAD_HELLO = 0x00
HEAD_VERSION_OK = 0x02
HEAD_VERSION = 0x05
HEAD_SERVER = 0xF4
SUB_SERVER_ADDRESS = 0x03
SUB_SERVER_LIST = 0x06


class Closed(Exception):
    """The gateway closed the connection."""


@dataclass
class UpdateAnswer:
    version: tuple
    host_url: str
    ftp_port: int
    ftp_login: str
    ftp_password: str
    version_file: str


@dataclass
class ServerListEntry:
    code: int
    load: int
    flags: int


def unscramble(field: bytes) -> bytes:
    return bytes(b ^ UPDATE_SCRAMBLE_KEY[j % 3] for j, b in enumerate(field))


def text(field: bytes) -> str:
    return field.split(b"\0", 1)[0].decode("latin-1")


def c1(head: int, body: bytes = b"") -> bytes:
    return bytes([0xC1, 3 + len(body), head]) + body


def version_check(a: int, b: int, c: int) -> bytes:
    return c1(HEAD_VERSION, struct.pack("<bbb", a, b, c))


def server_list_request() -> bytes:
    return c1(HEAD_SERVER, bytes([SUB_SERVER_LIST]))


def server_address_request(code: int) -> bytes:
    return c1(HEAD_SERVER, bytes([SUB_SERVER_ADDRESS]) + struct.pack("<H", code & 0xFFFF))


def status_datagram(code: int, load: int, flags: int = 0, users: int = 0, max_users: int = 100) -> bytes:
    """The 14-byte status record a world server sends to the gateway's UDP port."""
    return struct.pack("<BBBBHBBHHH", 0xC1, 14, 0x01, 0, code & 0xFFFF, load, flags, users, 0, max_users)


def send_status(port: int, datagram: bytes, source: str = "127.0.0.1", host: str = "127.0.0.1"):
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind((source, 0))
        s.sendto(datagram, (host, port))


class TavishClient:
    def __init__(self, port: int, host: str = "127.0.0.1", source: str = None, timeout: float = 5.0):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        if source:
            self.sock.bind((source, 0))
        self.sock.connect((host, port))
        self.buffer = b""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        self.sock.close()

    def send(self, data: bytes):
        self.sock.sendall(data)

    def _fill(self, need: int, timeout: float):
        self.sock.settimeout(timeout)
        while len(self.buffer) < need:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise Closed()
            self.buffer += chunk

    def recv_frame(self, timeout: float = 5.0) -> bytes:
        """One whole frame; raises Closed on end of stream, socket.timeout when nothing comes."""
        self._fill(1, timeout)
        kind = self.buffer[0]
        if kind in (0xC1, 0xC3):
            self._fill(2, timeout)
            size = self.buffer[1]
        elif kind in (0xC2, 0xC4):
            self._fill(3, timeout)
            size = (self.buffer[1] << 8) | self.buffer[2]
        else:
            raise AssertionError(f"bad frame type {kind:#x}")
        self._fill(size, timeout)
        frame, self.buffer = self.buffer[:size], self.buffer[size:]
        return frame

    def read_greeting(self) -> bool:
        return self.recv_frame() == bytes([0xC1, 0x04, HEAD_HELLO, 0x01])

    def check_version(self, a: int, b: int, c: int):
        """True for the version-accepted message, else the decoded update answer."""
        self.send(version_check(a, b, c))
        frame = self.recv_frame()
        if frame == bytes([0xC1, 0x04, HEAD_VERSION_OK, 0x01]):
            return True
        assert frame[0] == 0xC1 and frame[1] == 168 and frame[2] == HEAD_VERSION and len(frame) == 168, frame[:4]
        return UpdateAnswer(
            version=tuple(frame[3:6]),
            host_url=text(unscramble(frame[6:106])),
            ftp_port=struct.unpack_from("<H", frame, 106)[0],
            ftp_login=text(unscramble(frame[108:128])),
            ftp_password=text(unscramble(frame[128:148])),
            version_file=text(unscramble(frame[148:168])),
        )

    def server_list(self):
        self.send(server_list_request())
        return self.parse_server_list(self.recv_frame())

    @staticmethod
    def parse_server_list(frame: bytes):
        assert frame[0] == 0xC2 and frame[3] == HEAD_SERVER and frame[4] == SUB_SERVER_LIST, frame[:5]
        size = (frame[1] << 8) | frame[2]
        count = (frame[5] << 8) | frame[6]
        assert size == len(frame) == 7 + 4 * count
        entries = []
        for i in range(count):
            code, load, flags = struct.unpack_from("<HBB", frame, 7 + 4 * i)
            entries.append(ServerListEntry(code, load, flags))
        return entries

    def server_address(self, code: int, timeout: float = 5.0):
        """(address, port) of the server, or None when no answer comes within the timeout."""
        self.send(server_address_request(code))
        try:
            frame = self.recv_frame(timeout)
        except socket.timeout:
            return None
        assert frame[:4] == bytes([0xC1, 22, HEAD_SERVER, SUB_SERVER_ADDRESS]) and len(frame) == 22, frame[:4]
        return text(frame[4:20]), struct.unpack_from("<H", frame, 20)[0]

    def wait_closed(self, timeout: float = 5.0) -> bool:
        """True when the gateway closes the connection within the timeout (frames before it are dropped)."""
        end = time.monotonic() + timeout
        self.sock.settimeout(0.2)
        while time.monotonic() < end:
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                continue
            except ConnectionResetError:
                return True
            if not chunk:
                return True
        return False
