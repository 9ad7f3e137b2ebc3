"""A scripted game client of the world server, written from its message tables.

The road of a player: connect and read the greeting, log in, list / create / delete / select characters,
enter the world, walk, chat, whisper, leave. Framing, cipher and XOR step live in frames.py, message
builders and parsers in messages.py.

Try the server of ./run.sh from the repository root (its port and keys come from the files run.sh laid out, and
local/ports.ini):
    /usr/bin/python3 -m tests.client.valdor_client --account test1 --password test1234 --character Nova road
"""
import argparse
import collections
import socket
import sys
import time
from dataclasses import dataclass, field

from . import messages as msg
from .frames import (DEFAULT_VALDOR_INI, ROOT, CipherSettings, ClientFramer, Closed, FrameError, FrameSocket, NoFrame,
                     head_and_sub, read_ini_value)

sys.path.insert(0, str(ROOT / "scripts"))
import ports as port_setting  # noqa: E402  (local/ports.ini, the ports run.sh writes)

RUN_DIR = ROOT / "var" / "run"  # where run.sh lays out the programs' folders

DEFAULT_PORT = 55901
DEFAULT_CREATE_CLASS = 0x00  # a class every account may create
WALK_GAP = 0.1  # the server ignores a walk that comes sooner than 100 ms after the previous one
REQUEST_GAP = 0.35  # log-in, creation, deletion and selection pass the server's 300 ms request gate


class RoadError(Exception):
    """The server answered, but not what the road needs."""


class Kicked(RoadError):
    """The server sent the kick message."""


class MapServerMove(RoadError):
    """The character's map is served by another world server: the client got the move message."""

    def __init__(self, move: dict):
        super().__init__(f"the server sends the character to {move['address']}:{move['port']}")
        self.move = move


@dataclass
class ClientSettings:
    cipher: CipherSettings = field(default_factory=CipherSettings)
    version: str = msg.DEFAULT_CLIENT_VERSION
    serial: str = msg.DEFAULT_CLIENT_SERIAL
    account_key: bytes = msg.DEFAULT_ACCOUNT_KEY

    @classmethod
    def from_files(cls, ini=DEFAULT_VALDOR_INI, map_server_info=msg.DEFAULT_MAP_SERVER_INFO):
        version, serial = msg.map_server_client_defaults(map_server_info)
        return cls(CipherSettings.from_ini(ini), version, serial)


class ValdorClient:
    def __init__(self, port: int, host: str = "127.0.0.1", settings: ClientSettings = None,
                 timeout: float = 5.0, source: str = None):
        self.settings = settings or ClientSettings.from_files()
        self.timeout = timeout
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            sock.settimeout(timeout)
            if source:
                sock.bind((source, 0))
            sock.connect((host, port))
        except OSError:
            sock.close()
            raise
        self.sock = sock
        self.link = FrameSocket(sock)
        self.framer = ClientFramer(self.settings.cipher)
        self.backlog = collections.deque(maxlen=2000)  # messages that came while waiting for others
        self.index = None
        self.account = None
        self.character = None
        self.x = self.y = self.map = None
        self.dir = 0
        self.move_key = 0  # the last key of the warp window the server took
        self._last_walk = 0.0
        self._last_request = 0.0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        self.sock.close()

    # ---- frames ---------------------------------------------------------------------------------------

    def send(self, frame: bytes, encipher: bool = None):
        """Sends a plain C1/C2 frame; enciphered when the server takes that message only enciphered,
        unless encipher says otherwise."""
        if encipher is None:
            head, sub = head_and_sub(frame)
            encipher = (head, sub) in msg.ENCIPHERED_ONLY or (head, None) in msg.ENCIPHERED_ONLY
        self.link.send(self.framer.wrap(frame, encipher))

    def recv(self, timeout: float = None) -> dict:
        raw = self.link.read_frame(self.timeout if timeout is None else timeout)
        plain, enciphered = self.framer.unwrap(raw)
        message = msg.parse(plain, enciphered)
        message["at"] = time.monotonic()  # when it was read off the link, for tests that time the server
        self._track(message)
        return message

    def _track(self, m):
        if m["name"] in ("walk", "position") and m["index"] == self.index:
            self.x, self.y = m["x"], m["y"]
        elif m["name"] in ("teleport", "respawn"):
            self.x, self.y, self.map = m["x"], m["y"], m["map"]

    def expect(self, *names, where=None, timeout: float = None) -> dict:
        """The first message of one of the names (that also passes where), from the backlog or the link;
        other messages go to the backlog. A kick ends the wait at once."""
        def wanted(m):
            return m["name"] in names and (where is None or where(m))

        for m in list(self.backlog):
            if wanted(m):
                self.backlog.remove(m)
                return m
        wait = self.timeout if timeout is None else timeout
        deadline = time.monotonic() + wait
        seen = []
        while True:
            left = deadline - time.monotonic()
            try:
                m = self.recv(max(left, 0.0))
            except NoFrame:
                raise NoFrame(f"no {'/'.join(names)} within {wait:.1f} s; came instead: {seen or 'nothing'}") from None
            except Closed as exc:
                raise Closed(f"{exc} while waiting for {'/'.join(names)}; came before: {seen or 'nothing'}") from None
            if wanted(m):
                return m
            if m["name"] == "kick":
                raise Kicked(f"the server kicked the client while waiting for {'/'.join(names)}; came before: {seen}")
            seen.append(msg.describe(m))
            self.backlog.append(m)

    def drain(self, quiet: float = 0.5, limit: float = 5.0) -> list:
        """Every message until none comes for `quiet` seconds (at most `limit` seconds in all)."""
        out = []
        end = time.monotonic() + limit
        while time.monotonic() < end:
            try:
                out.append(self.recv(min(quiet, max(end - time.monotonic(), 0.01))))
            except NoFrame:
                break
        return out

    def wait_closed(self, timeout: float = 5.0) -> bool:
        """True when the server closes the connection within the time-out (messages before it are kept)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                self.backlog.append(self.recv(max(end - time.monotonic(), 0.01)))
            except NoFrame:
                continue
            except Closed:
                return True
        return False

    def _gate(self):
        """Waits until the last gated request (or its answer, which the server sends after it stamped the
        request) is REQUEST_GAP old: the server drops what comes sooner."""
        gap = self._last_request + REQUEST_GAP - time.monotonic()
        if gap > 0:
            time.sleep(gap)
        self._last_request = time.monotonic()

    # ---- the road ---------------------------------------------------------------------------------------

    def read_greeting(self, timeout: float = None) -> dict:
        m = self.expect("greeting", timeout=timeout)
        self.index = m["index"]
        return m

    def send_login(self, account: str, password: str, machine_id: str = None, tick: int = None):
        """The log-in, its answer not read."""
        self.account = account
        machine_id = machine_id or ("TC-" + account)[:24]
        tick = int(time.monotonic() * 1000) if tick is None else tick
        self.send(msg.login(account, password, machine_id, tick, msg.client_version_bytes(self.settings.version),
                            self.settings.serial, self.settings.account_key))

    def login(self, account: str, password: str, machine_id: str = None, tick: int = None) -> dict:
        """Log-in result: result 1 (or 15) accepted; see messages.LOGIN_RESULTS."""
        self._gate()
        self.send_login(account, password, machine_id, tick)
        answer = self.expect("login_result")
        self._last_request = time.monotonic()
        return answer

    def character_list(self) -> dict:
        """The list (F3 00) with the reset counts sent before it and the class flags sent after it."""
        self.send(msg.character_list_request())
        result = dict(self.expect("character_list"))
        resets = [m for m in self.backlog if m["name"] == "reset_counts"]
        if not resets:
            raise RoadError("the reset counts (C1 FA 0A) did not come before the character list")
        self.backlog.remove(resets[-1])
        result["resets"] = resets[-1]["resets"]
        result["class_flags_completed"] = self.expect("class_flags")["class_flags"]
        self.expect("list_end")
        return result

    def create_character(self, name: str, class_byte: int) -> dict:
        self._gate()
        self.send(msg.character_create(name, class_byte))
        answer = self.expect("create_result")
        self._last_request = time.monotonic()
        return answer

    def delete_character(self, name: str, code: str) -> dict:
        self._gate()
        self.send(msg.character_delete(name, code))
        answer = self.expect("delete_result")
        self._last_request = time.monotonic()
        return answer

    def select_character(self, name: str, slot: int = 0):
        self.backlog.clear()  # what is left there belongs to the character list, not to the entry
        self._gate()
        self.send(msg.character_select(name, slot))
        self.character = name

    def wait_world_entry(self, timeout: float = 10.0, settle: float = 0.5) -> dict:
        """Waits for the character information (C3 F3 03), then takes what follows until the link is quiet.
        Raises MapServerMove when the server hands the character to another world server."""
        info = self.expect("character_info", "map_server_move", timeout=timeout)
        if info["name"] == "map_server_move":
            raise MapServerMove(info)
        if not info["enciphered"]:
            raise RoadError("the character information arrived as a plain C1 frame; it is a C3 message")
        self.x, self.y, self.map = info["x"], info["y"], info["map"]
        before = list(self.backlog)
        self.backlog.clear()
        after = self.drain(quiet=settle)
        self.backlog.extend(after)
        entry = {"character": info, "before": before, "after": after}
        for m in before + after:
            if m["name"] in ("inventory", "skills", "reset_count", "login_random", "refill", "mana", "notice"):
                entry.setdefault(m["name"], []).append(m)
        return entry

    def walk(self, directions, start=None, wait: bool = True, timeout: float = None):
        """One walk from start (default: the position the server last gave) along up to 14 directions.
        Returns the server's walk answer (target cell; the current cell when the walk was refused)."""
        x, y = start if start is not None else (self.x, self.y)
        if x is None:
            raise RoadError("no known position to walk from")
        gap = self._last_walk + WALK_GAP - time.monotonic()
        if gap > 0:
            time.sleep(gap)
        self.send(msg.walk(x, y, directions))
        self._last_walk = time.monotonic()
        if not wait:
            return None
        return self.expect("walk", where=lambda m: m["index"] == self.index, timeout=timeout)

    def walk_path(self, cells, timeout: float = None) -> list:
        """Walks a path of neighbouring cells [(x, y), ...] from its first cell, in walks of at most 14 steps."""
        directions = msg.directions_of_path(cells)
        answers = []
        for at in range(0, len(directions), msg.MAX_WALK_STEPS):
            chunk = directions[at:at + msg.MAX_WALK_STEPS]
            answers.append(self.walk(chunk, start=cells[at], timeout=timeout))
        return answers

    def set_position(self, x: int, y: int):
        """C1 10: the cell the client puts its character on (as after a push); the server answers C1 07 10
        when the cell is near the one it had."""
        self.send(msg.position_set(x, y))

    def gate_move(self, gate: int, wait: bool = True, timeout: float = None):
        """C3 1C with a gate number: the client stands in the gate's area and asks to pass it. Returns the
        server's teleport answer (C3 0B 1C); a refused move answers it with the place the character stands on."""
        self.send(msg.teleport(gate, self.x or 0, self.y or 0))
        if not wait:
            return None
        return self.expect("teleport", timeout=timeout)

    def map_loaded(self):
        """C1 F3 12 after a teleport answer to another map: the server places the character there next."""
        self.send(msg.map_loaded())

    def warp(self, warp: int, kind: int = 0, timeout: float = None) -> dict:
        """C1 8E 02 from the warp window with the next move key; returns the window's answer (C1 05 8E 03).
        The move itself answers like a gate move (teleport), a refusal with a notice."""
        self.move_key = msg.next_move_key(self.move_key)
        self.send(msg.move_command(self.move_key, warp, kind))
        return self.expect("move_window_answer", timeout=timeout)

    def attack(self, target: int, action: int = 120, direction: int = None):
        """C1 DF: a plain attack on the object of that index, facing it in the given direction (default: the last
        one); the answers come as damage messages."""
        self.send(msg.attack(target, action, self.dir if direction is None else direction))

    def use_item(self, source: int, target: int = 0xFF, use_type: int = 0):
        """Uses the item at an inventory position (on the item at the target position)."""
        self.send(msg.use_item(source, target, use_type))

    def pick_up(self, slot: int, timeout: float = None) -> dict:
        """C3 22 for the map item of that slot; returns the pick-up answer (C3 22: the position, 0xFF failed)."""
        self.send(msg.item_pickup(slot))
        return self.expect("pickup", where=lambda m: m["slot"] == slot, timeout=timeout)

    def drop(self, position: int, x: int = None, y: int = None, timeout: float = None) -> dict:
        """C1 23: the item of an inventory position to a cell (default: the character's own); returns the drop
        answer (C1 05 23: 1 dropped, 0 refused)."""
        self.send(msg.item_drop(self.x if x is None else x, self.y if y is None else y, position))
        return self.expect("drop", where=lambda m: m["position"] == position, timeout=timeout)

    def move_item(self, source: int, item: bytes, target: int, source_kind: int = msg.PLACE_INVENTORY,
                  target_kind: int = msg.PLACE_INVENTORY, timeout: float = None) -> dict:
        """C1 24: an item dragged from one place to another; returns the move answer (C3 11 24: the target
        kind, 0xFF refused)."""
        self.send(msg.item_move(source_kind, source, item, target_kind, target))
        return self.expect("item_move", timeout=timeout)

    def say(self, text: str, wait: bool = True, timeout: float = None):
        """A chat line; waits for the server's echo of it to the speaker."""
        self.send(msg.chat(self.character or "", text))
        if not wait:
            return None
        return self.expect("chat", where=lambda m: m["text"] == text, timeout=timeout)

    def whisper(self, target: str, text: str):
        self.send(msg.whisper(target, text))

    def wait_whisper(self, timeout: float = None) -> dict:
        """A whisper delivered to this client, or the failure answer to one it sent."""
        return self.expect("whisper", "whisper_failure", timeout=timeout)

    def spend_point(self, stat: int, timeout: float = None) -> dict:
        """One level-up point on a stat; the server's answer (result 0x10 + stat, or 0)."""
        self.send(msg.level_up_point(stat))
        return self.expect("level_up_point", timeout=timeout)

    def logout(self, kind: int = 0):
        """0 quit the game, 1 back to the character list, 2 back to the server list."""
        self.send(msg.logout(kind))

    def leave(self, kind: int = 0, timeout: float = 10.0) -> dict:
        """The log-out with its answer: the server counts its close down, then sends C3 05 F1 02 with the
        kind; for kind 0 it closes the connection after that answer. A close without the answer, or any
        other answer, is a failure."""
        self.logout(kind)
        answer = self.expect("close_result", timeout=timeout)
        if answer["frame"] != bytes([0xC3, 0x05, 0xF1, 0x02, kind]):
            raise RoadError(f"the close answer was {answer['frame'].hex(' ')}, not C3 05 F1 02 {kind:02X}")
        if kind == 0 and not self.wait_closed(timeout):
            raise RoadError("the server answered the quit but kept the connection open")
        return answer

    def live_report(self, value: int = None):
        """C1 0E, the report a running client sends every few seconds."""
        self.send(msg.live_report(int(time.monotonic() * 1000) if value is None else value))

    def map_server_auth(self, account: str, client_value: bytes, codes, value: int) -> dict:
        self.account = account
        self.send(msg.map_server_auth(account, client_value, codes, value, self.settings.account_key))
        return self.expect("map_server_auth_result")

    def join_moved(self, account: str, move: dict, client_value: bytes = bytes(8), value: int = 0) -> dict:
        """On the server a move message (B1 00) named: the authentication with what that message handed out, the
        move tick then the three move codes (the fifth code is left 0). The result (B1 01)."""
        return self.map_server_auth(account, client_value, [move["tick"], *move["codes"], 0], value)


# ---- command line -----------------------------------------------------------------------------------------

class StepFailed(Exception):
    pass


def _names(messages):
    counts = collections.Counter(m["name"] for m in messages)
    return ", ".join(f"{n} x{c}" if c > 1 else n for n, c in counts.items()) or "nothing"


def run_road(args, out=print) -> int:
    settings = ClientSettings.from_files(args.ini, args.map_server_info)
    if args.key:
        settings.cipher.key = args.key
    if args.xor_table:
        settings.cipher.xor_table = args.xor_table
    if args.account_key:
        settings.account_key = args.account_key
    if args.client_version:
        settings.version = args.client_version
    if args.client_serial:
        settings.serial = args.client_serial
    port = args.port or port_setting.valdor_port(int(read_ini_value(args.ini, "ValdorInfo", "ValdorPort") or DEFAULT_PORT))
    counter = [0]

    def step(title, action):
        counter[0] += 1
        out(f"[{counter[0]}] {title}")
        try:
            result = action()
        except (OSError, FrameError, msg.ParseError, RoadError, ValueError) as exc:
            out(f"FAILED at step {counter[0]} '{title}': {type(exc).__name__}: {exc}")
            raise StepFailed() from exc
        return result

    client = None
    try:
        client = step(f"connect to {args.host}:{port}",
                      lambda: ValdorClient(port, args.host, settings, timeout=args.timeout))
        greeting = step("read the greeting", client.read_greeting)
        sent_version = msg.client_version_bytes(settings.version).decode("latin-1")
        out(f"    object index {greeting['index']}, server version {greeting['version']!r}, ours {sent_version!r}")

        def log_in():
            answer = client.login(args.account, args.password, args.machine_id)
            if answer["result"] not in (1, 15):
                raise RoadError(f"log-in result {answer['result']} ({answer['meaning']})")
            return answer
        step(f"log in as {args.account!r}", log_in)

        listing = step("character list", client.character_list)
        for c in listing["characters"]:
            out(f"    slot {c['slot']}: {c['name']} level {c['level']} class {c['class_code']:#04x}")
        names = [c["name"] for c in listing["characters"]]

        name = args.character or (names[0] if names else None)
        if name is None:
            out("FAILED: the account has no character; give --character and --create-class")
            return 1
        if name not in names:
            class_byte = DEFAULT_CREATE_CLASS if args.create_class is None else args.create_class

            def create():
                answer = client.create_character(name, class_byte)
                if answer["result"] != 1:
                    raise RoadError(f"creation result {answer['result']}")
                return answer
            created = step(f"create {name!r} (class byte {class_byte:#04x})", create)
            out(f"    slot {created['slot']}, level {created['level']}")

        def enter():
            client.select_character(name)
            return client.wait_world_entry(timeout=args.timeout * 2)
        entry = step(f"select {name!r} and enter the world", enter)
        info = entry["character"]
        out(f"    map {info['map']} at ({info['x']},{info['y']}), level-up points {info['level_up_points']}, "
            f"life {info['life']}/{info['max_life']}, money {info['money']}")
        out(f"    then: {_names(entry['before'] + entry['after'])}")
        items = sum(len(m["items"]) for m in entry.get("inventory", []))
        out(f"    inventory: {items} item(s)")

        def walk():
            answer = client.walk(args.walk)
            out(f"    walk answer: ({answer['x']},{answer['y']}) facing {answer['dir']}")
            return answer
        if args.walk:
            step(f"walk {''.join(map(str, args.walk))} from ({client.x},{client.y})", walk)

        if args.say:
            step(f"say {args.say!r}", lambda: client.say(args.say))
        if args.whisper:
            def whisper():
                client.whisper(args.whisper, "hello")
                try:
                    answer = client.wait_whisper(timeout=1.0)
                except NoFrame:
                    out("    no failure answer (delivered here or relayed to the server group)")
                    return None
                if answer["name"] == "whisper_failure":
                    out(f"    {args.whisper!r} is not on this server")
                return answer
            step(f"whisper to {args.whisper!r}", whisper)

        def leave():
            client.leave(0, timeout=args.leave_wait)
            out("    the server answered C3 05 F1 02 00 and closed the connection")
        step("leave the game", leave)
        out("road complete")
        return 0
    except StepFailed:
        return 1
    finally:
        if client is not None:
            client.close()


def _hex_bytes(length):
    def convert(text):
        try:
            value = bytes.fromhex(text)
        except ValueError:
            value = b""
        if len(value) != length:
            raise argparse.ArgumentTypeError(f"expected {2 * length} hex digits")
        return value
    return convert


def _directions(text):
    if not all(ch in "01234567" for ch in text) or len(text) > msg.MAX_WALK_STEPS:
        raise argparse.ArgumentTypeError(f"up to {msg.MAX_WALK_STEPS} directions 0-7")
    return [int(ch) for ch in text]


def main(argv=None) -> int:
    p = argparse.ArgumentParser(prog="valdor_client", description="Scripted game client of the world server.")
    p.add_argument("command", choices=["road"],
                   help="road: connect, log in, list, create when missing, select, enter, (walk, chat,) leave")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=None,
                   help="default: Valdor of local/ports.ini, else ValdorPort of the INI file, else 55901")
    p.add_argument("--account", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--character", help="character to select (default: the first of the list)")
    p.add_argument("--create-class", type=lambda t: int(t, 0), default=None,
                   help="class byte (0x00, 0x10, ... 0x70) of --character when it has to be created; "
                        f"default {DEFAULT_CREATE_CLASS:#04x}")
    p.add_argument("--machine-id", default=None)
    p.add_argument("--walk", type=_directions, default=[], help="walk directions 0-7 after entering, e.g. 37")
    p.add_argument("--say", default=None, help="a chat line to say after entering")
    p.add_argument("--whisper", default=None, help="whisper to this character")
    # The files run.sh laid out, once it has: they hold local/'s settings too.
    ini = RUN_DIR / "Valdor" / "Valdor.ini"
    info = RUN_DIR / "Data" / "MapServerInfo.xml"
    p.add_argument("--ini", default=str(ini if ini.exists() else DEFAULT_VALDOR_INI),
                   help="Valdor.ini for the cipher key, XOR table, port (default: var/run's, else data/'s)")
    p.add_argument("--map-server-info", default=str(info if info.exists() else msg.DEFAULT_MAP_SERVER_INFO))
    p.add_argument("--key", type=_hex_bytes(32), default=None, help="packet cipher key, 64 hex digits")
    p.add_argument("--xor-table", type=_hex_bytes(32), default=None, help="frame XOR table, 64 hex digits")
    p.add_argument("--account-key", type=_hex_bytes(3), default=None, help="account scrambling key, 6 hex digits")
    p.add_argument("--client-version", default=None, help='e.g. "1.04.05"')
    p.add_argument("--client-serial", default=None)
    p.add_argument("--timeout", type=float, default=5.0)
    p.add_argument("--leave-wait", type=float, default=10.0,
                   help="seconds to wait for the answer to the log-out (after its close countdown) and the close")
    args = p.parse_args(argv)
    return run_road(args)


if __name__ == "__main__":
    sys.exit(main())
