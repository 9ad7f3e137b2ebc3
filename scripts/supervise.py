#!/usr/bin/env python3
"""Runs Kestrin, Tavish and the world servers together: the supervisor of run.sh.

  supervise.py BIN ROOT [-- COMMAND...]

Starts BIN/Kestrin, BIN/Tavish and BIN/Valdor (headless) once for each world server of ROOT/worlds.ini (without
the list: the one in ROOT/Valdor), in ROOT/Kestrin, ROOT/Tavish and each world server's folder, in that order, each
once every port of the one before is listened on by that program itself (a port held by someone else does not
count). Every line they write is printed with the program's name (a world server's: its folder's) in front, by
this process, so no line is lost when the run is stopped. Says "running" once all ports are open and the gateway
lists every world server it is to list (a client that asks it then finds them). Run as root, it first reserves
those of the programs' ports that lie in the range of outgoing connections (net.ipv4.ip_local_reserved_ports) and
gives back what it added at the end.

The consoles: a line "PROGRAM COMMAND" typed at this process's standard input, or written into the named pipe
ROOT/console (echo "Valdor status" > ROOT/console), goes to that program's console; what it answers is printed
like its other lines. The line "start PROGRAM" starts a program closed by its console again.

SIGINT, SIGTERM or SIGHUP stop the programs, the world servers first (the last started first) and Kestrin last
(the world servers' last saves go through the storage server), each given STOP_SECONDS before it is killed, and
each one's end is reported once all it wrote is out; the exit status is 0 when every program ended with 0. A
program that crashes (ends by a signal it was not sent) is started again, at most RESTARTS times in
RESTART_WINDOW seconds, with its last lines
printed, while the others keep running; one that ends by itself with exit code 0 (its console's close) stays
down while the others run on, until "start PROGRAM". A program that ends with another exit code, crashes once too
often, or whose ports do not open within START_SECONDS, stops the others; its last lines are printed again (a line
of a port it could not bind last, with the line of local/ports.ini that moves every port) and the exit status is
not 0. COMMAND runs once every program has stopped, whatever happened, before the last lines
(run.sh stops its database there).
"""
import collections
import fcntl
import os
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import threading
import time
import xml.etree.ElementTree as ElementTree

from profile_ini import ini_int, read_ini
import ports as port_setting
import worlds as world_list

SERVICES = ["Kestrin", "Tavish"]
WORLD_SERVER = "Valdor"
START_SECONDS = 120
# Valdor's stop waits up to a minute for the storage server to store its last saves, Kestrin's up to a minute
# for the frames still queued: each gets longer than that before it is killed.
STOP_SECONDS = 90
LAST_LINES = 25
RESTARTS = 3
RESTART_WINDOW = 600
CONSOLE = "console"
# A program's line of a port it could not bind: "Port N of WHAT is held by HOLDER (...)", "UDP port N cannot be
# bound (...)".
BIND_FAILURE = re.compile(rb"(?:UDP p|P)ort \d+ .*(?:is held by|cannot be bound).*")
START = "start"  # the console's word that starts a program closed by its console again (no folder takes it)


# ---- the ports each program listens on, from its settings ------------------------------------------------------

def ports_of(name, workdir):
    """[(protocol, port)] the program (Kestrin, Tavish or Valdor) listens on."""
    if name == "Kestrin":
        ini = read_ini(os.path.join(workdir, "Kestrin.ini"))
        return [("tcp", port_setting.service_port(ini, service) % 65536)
                for service in port_setting.kestrin_services(ini)]
    if name == "Tavish":
        ini = read_ini(os.path.join(workdir, "Tavish.ini"))
        return [(port_setting.PROTOCOLS.get(service, "tcp"), port_setting.service_port(ini, service) % 65536)
                for service in ("TavishClient", "TavishStatus")]
    ini = read_ini(os.path.join(workdir, "Valdor.ini"))
    return [("tcp", ini_int(ini, "ValdorInfo", "ValdorPort", 55901) % 65536)]


def socket_inodes(pid):
    """The inodes of the sockets the process holds."""
    inodes = set()
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            try:
                target = os.readlink(f"/proc/{pid}/fd/{fd}")
            except OSError:
                continue
            if target.startswith("socket:["):
                inodes.add(target[8:-1])
    except OSError:
        pass
    return inodes


def socket_rows(protocol):
    """The rows of the kernel's socket tables of the protocol ("tcp", "udp"; IPv4 and IPv6), each as its fields:
    1 the local address, 2 the remote one, 3 the state, 9 the inode."""
    for table in (f"/proc/net/{protocol}", f"/proc/net/{protocol}6"):
        try:
            with open(table) as f:
                rows = f.read().splitlines()[1:]
        except OSError:
            continue
        for row in rows:
            fields = row.split()
            if len(fields) >= 10:
                yield fields


def bound_inodes(protocol, port):
    """The inodes of the sockets bound to the port: TCP ones only while listening."""
    inodes = set()
    for fields in socket_rows(protocol):
        if int(fields[1].rsplit(":", 1)[1], 16) != port:
            continue
        if protocol == "tcp" and fields[3] != "0A":
            continue
        inodes.add(fields[9])
    return inodes


# ---- what the gateway lists ------------------------------------------------------------------------------------

GATEWAY_HELLO = bytes([0xC1, 0x04, 0x00, 0x01])
SERVER_LIST_REQUEST = bytes([0xC1, 0x04, 0xF4, 0x06])


def _frame(sock, buffer):
    """One whole frame (C1/C3: size in byte 1, C2/C4: in bytes 1-2) and what follows it; None when the gateway
    closes first."""
    while True:
        if buffer:
            wide = buffer[0] in (0xC2, 0xC4)
            head = 3 if wide else 2
            if len(buffer) >= head:
                size = (buffer[1] << 8 | buffer[2]) if wide else buffer[1]
                if size < head:
                    return None
                if len(buffer) >= size:
                    return buffer[:size], buffer[size:]
        chunk = sock.recv(4096)
        if not chunk:
            return None
        buffer += chunk


def listed_codes(port, timeout=2.0):
    """The server codes the gateway on the port lists to a client now: empty when it lists none (it closes then)
    or cannot be asked."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=timeout) as sock:
            hello = _frame(sock, b"")
            if hello is None or hello[0] != GATEWAY_HELLO:
                return set()
            sock.sendall(SERVER_LIST_REQUEST)
            got = _frame(sock, hello[1])
    except OSError:
        return set()
    if got is None:
        return set()
    frame = got[0]
    if len(frame) < 7 or frame[0] != 0xC2 or frame[3:5] != SERVER_LIST_REQUEST[2:4]:
        return set()
    count = frame[5] << 8 | frame[6]
    return {int.from_bytes(frame[7 + 4 * i:9 + 4 * i], "little") for i in range(count) if 9 + 4 * i <= len(frame)}


def visible_codes(server_list):
    """The codes the gateway's ServerList.xml shows clients (Visible not 0); empty when it cannot be read."""
    try:
        rows = ElementTree.parse(server_list).getroot().iter("Server")
        return {int(r.get("Code", "0")) for r in rows if r.get("Visible", "0").strip() not in ("", "0")}
    except (OSError, ElementTree.ParseError, ValueError):
        return set()


# ---- ports reserved against outgoing connections ---------------------------------------------------------------

RESERVED_PORTS = "/proc/sys/net/ipv4/ip_local_reserved_ports"
OUTGOING_RANGE = "/proc/sys/net/ipv4/ip_local_port_range"


def parse_port_list(text):
    """The ports of a list like "8080,55000-55010"."""
    ports = set()
    for part in text.replace("\n", ",").split(","):
        part = part.strip()
        if "-" in part:
            low, high = part.split("-", 1)
            ports.update(range(int(low), int(high) + 1))
        elif part:
            ports.add(int(part))
    return ports


def format_port_list(ports):
    """The shortest list of ports and ranges: {1, 2, 3, 7} gives "1-3,7"."""
    parts, run = [], []
    for port in sorted(ports):
        if run and port == run[-1] + 1:
            run.append(port)
            continue
        if run:
            parts.append(str(run[0]) if len(run) == 1 else f"{run[0]}-{run[-1]}")
        run = [port]
    if run:
        parts.append(str(run[0]) if len(run) == 1 else f"{run[0]}-{run[-1]}")
    return ",".join(parts)


def outgoing_range(path=OUTGOING_RANGE):
    """(low, high) of the ports the system gives outgoing connections; None when it cannot be read."""
    try:
        with open(path) as f:
            low, high = (int(n) for n in f.read().split()[:2])
        return low, high
    except (OSError, ValueError):
        return None


def rewrite(f, text):
    """The whole value of an open file: a sysctl takes each write whole (an empty list as a line end)."""
    f.seek(0)
    f.write(text + "\n")
    f.flush()
    try:
        f.truncate()
    except OSError:
        pass  # a sysctl has no length to cut


def reserve_ports(ports, say, reserved_file=RESERVED_PORTS, range_file=OUTGOING_RANGE):
    """As root, adds the ports that lie in the range of outgoing connections to the system's reserved ports, which
    no outgoing connection takes; the ports it added (to give back at the end). Otherwise says which ports an
    outgoing connection could take."""
    span = outgoing_range(range_file)
    exposed = sorted(p for p in ports if span and span[0] <= p <= span[1])
    if not exposed:
        return set()
    if os.geteuid() != 0:
        say(f"run.sh: not run as root: the ports {format_port_list(exposed)} lie in the range of outgoing "
            f"connections ({span[0]}-{span[1]}) and are not reserved (see the README)")
        return set()
    try:
        with open(reserved_file, "r+") as f:
            # Two runs at once must not write over each other's list.
            fcntl.flock(f, fcntl.LOCK_EX)
            reserved = parse_port_list(f.read())
            added = set(exposed) - reserved
            if added:
                rewrite(f, format_port_list(reserved | added))
    except (OSError, ValueError) as e:
        say(f"run.sh: the ports {format_port_list(exposed)} could not be reserved against outgoing connections ({e})")
        return set()
    if added:
        say(f"run.sh: reserved the ports {format_port_list(added)} against outgoing connections "
            f"(net.ipv4.ip_local_reserved_ports) until the run ends")
    return added


def release_ports(added, reserved_file=RESERVED_PORTS):
    if not added:
        return
    try:
        with open(reserved_file, "r+") as f:
            fcntl.flock(f, fcntl.LOCK_EX)
            rewrite(f, format_port_list(parse_port_list(f.read()) - added))
    except (OSError, ValueError):
        pass


# ---- the programs ---------------------------------------------------------------------------------------------

class Output:
    """Prints the lines of every program, one whole line at a time."""

    def __init__(self):
        self.lock = threading.Lock()

    def line(self, text):
        with self.lock:
            try:
                sys.stdout.buffer.write((text if isinstance(text, bytes) else text.encode()) + b"\n")
                sys.stdout.buffer.flush()
            except OSError:
                pass  # nobody reads any more; the programs' pipes must still be drained


# With the supervisor gone (killed), its programs get SIGTERM and stop on their own.
_DEATH_SIGNAL = ["setpriv", "--pdeathsig", "TERM", "--"] if shutil.which("setpriv") else []


class Program:
    def __init__(self, name, bin_dir, root, output, binary=None):
        """name: its working folder under root (a world server's, of the list), and the name its lines carry."""
        self.name = name
        self.binary = binary or name
        self.bin_dir = bin_dir
        self.workdir = os.path.join(root, name)
        self.ports = ports_of(self.binary, self.workdir)
        self.code = ini_int(read_ini(os.path.join(self.workdir, "Valdor.ini")), "ValdorInfo", "ServerCode", 0) \
            if self.binary == WORLD_SERVER else None
        self.output = output
        self.crashes = collections.deque()  # the times of the crashes within RESTART_WINDOW
        self.start()

    def start(self):
        self.last = collections.deque(maxlen=LAST_LINES)
        self.stopping = False
        # A session of its own: a Ctrl-C or a signal to the run's process group reaches the supervisor only,
        # which stops the programs in their order. Its console reads what the supervisor passes on.
        self.proc = subprocess.Popen(
            _DEATH_SIGNAL + [os.path.join(self.bin_dir, self.binary), "--workdir", self.workdir, "--headless",
                             "--commands"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        prefix = f"[{self.name}] ".encode()
        for raw in self.proc.stdout:
            line = raw.rstrip(b"\r\n")
            self.last.append(line)
            self.output.line(prefix + line)

    def waiting_for(self):
        """The ports not yet bound (TCP: listened on) by this program itself."""
        mine = socket_inodes(self.proc.pid)
        return [f"{protocol.upper()} {port}" for protocol, port in self.ports
                if not bound_inodes(protocol, port) & mine]

    def listening(self):
        return not self.waiting_for()

    def running(self):
        return self.proc.poll() is None

    def crashed(self):
        """Ended by a signal that the supervisor did not send."""
        return not self.running() and self.proc.returncode < 0 and not self.stopping

    def command(self, line):
        try:
            self.proc.stdin.write(line.encode() + b"\n")
            self.proc.stdin.flush()
            return True
        except (OSError, ValueError):
            return False

    def stop(self):
        """SIGTERM, SIGKILL after STOP_SECONDS; says so once the program has ended and all it wrote is out."""
        if self.running():
            self.stopping = True
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=STOP_SECONDS)
            except subprocess.TimeoutExpired:
                self.output.line(f"run.sh: {self.name} did not stop within {STOP_SECONDS} s: killed")
                self.proc.kill()
                self.proc.wait()
        self.reader.join(timeout=10)
        self.output.line(f"run.sh: {self.name} stopped ({self.describe_end()})")

    def describe_end(self):
        code = self.proc.returncode
        return f"killed by signal {-code}" if code < 0 else f"exit code {code}"

    def print_last_lines(self, before=""):
        self.reader.join(timeout=10)  # what it wrote last is still in the pipe
        self.output.line(f"run.sh: {before}{self.name}'s last lines:")
        for line in self.last:
            self.output.line(b"  | " + line)


def exit_status(code):
    """A shell's status for a program's exit code (a signal's as 128 + its number); never 0."""
    if code is None or code == 0:
        return 1
    return 128 - code if code < 0 else code


def spoken_list(names):
    """"A", "A and B", "A, B and C"."""
    names = list(names)
    return names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]


def world_folders(root):
    """The working folders of the world servers of the run, in the list's order."""
    return [w.folder for w in world_list.run_list(root)]


class Supervisor:
    def __init__(self, bin_dir, root):
        self.bin_dir = bin_dir
        self.root = root
        self.output = Output()
        # (name, binary) in the order of the start
        self.planned = [(name, name) for name in SERVICES] + [(name, WORLD_SERVER) for name in world_folders(root)]
        self.programs = []
        self.down = set()  # the programs that ended by themselves with exit code 0
        self.to_start = collections.deque()  # those of them the console asked to start again
        self.stop_signal = None  # the name of the signal that asked to stop
        self.failure = None  # (program, what happened)

    def names(self):
        return [name for name, _ in self.planned]

    def request_stop(self, signum, _frame):
        # Only noted: the handler may interrupt this thread inside a lock (a line being printed) it must not wait for.
        if self.stop_signal is None:
            self.stop_signal = signal.Signals(signum).name

    def stop_asked(self, pause):
        """After the pause: whether a signal asked to stop."""
        if self.stop_signal is None:
            time.sleep(pause)
        return self.stop_signal is not None

    def ended(self):
        return next((p for p in self.programs if not p.running() and p.name not in self.down), None)

    def wait(self, ready, pause, late):
        """True once ready() holds; False on a stop request, or a failure (recorded): a program that ended, or
        START_SECONDS gone by (late() tells what failed then)."""
        deadline = time.monotonic() + START_SECONDS
        while not ready():
            if self.stop_asked(pause):
                return False
            gone = self.ended()
            if gone:
                self.failure = (gone, f"{gone.name} ended ({gone.describe_end()})")
                return False
            if time.monotonic() > deadline:
                self.failure = late()
                return False
        return True

    def wait_listening(self, program):
        """True once the program listens on all its ports; False on a stop request or a failure (recorded)."""
        return self.wait(program.listening, 0.1, lambda: (
            program, f"{program.name} did not open {', '.join(program.waiting_for())} within {START_SECONDS} s"))

    def program(self, name):
        return next((p for p in self.programs if p.name == name), None)

    def wait_listed(self, worlds):
        """True once the gateway lists each of the world servers that its ServerList.xml shows clients; False on a
        stop request or a failure (recorded)."""
        tavish = self.program("Tavish")
        if tavish is None:
            return True
        shown = visible_codes(os.path.join(tavish.workdir, "ServerList.xml"))
        wanted = {w.code: w for w in worlds if w.code in shown}
        port = next(port for protocol, port in tavish.ports if protocol == "tcp")
        unlisted = list(wanted.values())

        def listed():
            codes = listed_codes(port)
            unlisted[:] = [w for code, w in wanted.items() if code not in codes]
            return not unlisted

        return self.wait(listed, 0.25, lambda: (
            unlisted[0], f"the gateway did not list {spoken_list(w.name for w in unlisted)} within {START_SECONDS} s "
                         "(its status datagrams did not reach Tavish)"))

    def worlds(self):
        return [p for p in self.programs if p.binary == WORLD_SERVER]

    def start_all(self):
        """True once all listen and the gateway lists the world servers; False on a stop request or a failure
        (recorded)."""
        for name, binary in self.planned:
            program = Program(name, self.bin_dir, self.root, self.output, binary)
            self.programs.append(program)
            if not self.wait_listening(program):
                return False
        return self.wait_listed(self.worlds())

    # -- while running --

    def restart(self, program):
        """A crashed program runs again, unless it crashed too often: False then (a failure, recorded)."""
        now = time.monotonic()
        while program.crashes and now - program.crashes[0] > RESTART_WINDOW:
            program.crashes.popleft()
        program.crashes.append(now)
        crashed = f"{program.name} crashed ({program.describe_end()})"
        if len(program.crashes) > RESTARTS:
            self.failure = (program, f"{crashed}, {len(program.crashes)} times in {RESTART_WINDOW // 60} minutes")
            return False
        program.print_last_lines(f"{crashed}: started again ({len(program.crashes)} of {RESTARTS} restarts in "
                                 f"{RESTART_WINDOW // 60} minutes); the others keep running. ")
        return self.bring_up(program)

    def start_again(self, program):
        """A program closed by its console runs again; False when it does not come up (a failure, recorded)."""
        if program.name not in self.down:
            return True
        self.down.discard(program.name)
        self.output.line(f"run.sh: starting {program.name} again")
        return self.bring_up(program)

    def bring_up(self, program):
        """Starts the program again and waits until it listens and the gateway lists what it should; False on a
        stop request or a failure (recorded)."""
        program.start()
        if not self.wait_listening(program):
            return False
        # The gateway lists a world server again once it hears it: a new gateway hears them all anew.
        if program.binary in (WORLD_SERVER, "Tavish") and \
                not self.wait_listed([program] if program.binary == WORLD_SERVER else self.worlds()):
            return False
        self.output.line(f"run.sh: {program.name} is running again")
        return True

    def watch(self):
        """Until a stop request or a failure; True when every program has ended by itself with exit code 0."""
        while not self.stop_asked(0.2):
            while self.to_start:
                if not self.start_again(self.to_start.popleft()):
                    return False
            for program in self.programs:
                if program.running() or program.name in self.down:
                    continue
                if program.crashed():
                    if not self.restart(program):
                        return False
                elif program.proc.returncode == 0:
                    self.down.add(program.name)
                    program.reader.join(timeout=10)
                    self.output.line(f"run.sh: {program.name} ended by itself (exit code 0) and stays down "
                                     f"({START} {program.name} starts it again)")
                else:
                    self.failure = (program, f"{program.name} ended ({program.describe_end()})")
                    return False
            if len(self.down) == len(self.programs):
                return True
        return False

    # -- the consoles --

    def console_line(self, line):
        words = line.strip().split(None, 1)
        if not words:
            return
        if words[0].lower() == START and len(words) == 2:
            self.ask_start(words[1].strip())
            return
        program = next((p for p in self.programs if p.name.lower() == words[0].lower()), None)
        if program is None or len(words) < 2:
            self.output.line(f"run.sh: a command goes to one program: {'|'.join(self.names())} COMMAND "
                             f"(for example: Valdor help); {START} PROGRAM starts one that was closed again")
        elif not program.running() or not program.command(words[1]):
            again = f" ({START} {program.name} starts it again)" if program.name in self.down else ""
            self.output.line(f"run.sh: {program.name} is not running{again}")
        else:
            self.output.line(f"run.sh: to {program.name}: {words[1]}")

    def ask_start(self, name):
        """start NAME: a program closed by its console runs again (the watch does it, between its rounds)."""
        program = next((p for p in self.programs if p.name.lower() == name.lower()), None)
        if program is None:
            self.output.line(f"run.sh: {START} takes one of {'|'.join(self.names())}")
        elif program.name not in self.down:
            self.output.line(f"run.sh: {program.name} is running; only a program closed by its console is started "
                             "again this way")
        else:
            self.to_start.append(program)

    def read_console(self, stream):
        for raw in stream:
            self.console_line(raw.decode("utf-8", "replace") if isinstance(raw, bytes) else raw)

    def open_console_pipe(self):
        """The named pipe ROOT/console, for commands from another shell; its path, None when it cannot be made."""
        path = os.path.join(self.root, CONSOLE)
        try:
            if os.path.lexists(path) and not stat.S_ISFIFO(os.lstat(path).st_mode):
                os.unlink(path)
            if not os.path.lexists(path):
                os.mkfifo(path, 0o600)
            # Opened for writing too, so that a writer that is done does not end the reading.
            stream = os.fdopen(os.open(path, os.O_RDWR), "rb", buffering=0)
        except OSError as e:
            self.output.line(f"run.sh: no console pipe {path} ({e})")
            return None
        threading.Thread(target=self.read_console, args=(stream,), daemon=True).start()
        return path

    def say_bind_failure(self, program):
        """After the last lines of a program that could not bind a port (one an outgoing connection took after
        run.sh's look at the ports, say): its line again, and the line of local/ports.ini that moves them all."""
        found = next((m.group(0) for m in map(BIND_FAILURE.search, reversed(program.last)) if m), None)
        if found is None:
            return
        import port_check  # it takes its socket tables from this module
        self.output.line(f"run.sh: {program.name} could not listen: {found.decode('utf-8', 'replace')}")
        first, *rest = port_check.moving_lines(world_list.run_list(self.root))
        self.output.line(f"run.sh: {first}")
        for line in rest:
            self.output.line(line)

    def run(self, at_end=lambda: None):
        """at_end() runs once every program has stopped, before the last lines (run.sh stops its database there)."""
        for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(signum, self.request_stop)
        reserved = set()
        pipe = None
        try:
            ports = [port for name, binary in self.planned
                     for _, port in ports_of(binary, os.path.join(self.root, name))]
            reserved = reserve_ports(ports, self.output.line)
            if self.start_all():
                ports = ", ".join(f"{p.name} {'/'.join(f'{x} {n}' for x, n in p.ports)}" for p in self.programs)
                self.output.line(f"run.sh: {spoken_list(self.names())} are running under {self.root} ({ports}); "
                                 "Ctrl-C stops them")
                threading.Thread(target=self.read_console, args=(sys.stdin,), daemon=True).start()
                pipe = self.open_console_pipe()
                self.output.line(f"run.sh: console commands: PROGRAM COMMAND at this terminal"
                                 f"{f' or into {pipe}' if pipe else ''} (Valdor help lists Valdor's)")
                self.watch()
        finally:
            if self.stop_signal:
                self.output.line(f"run.sh: {self.stop_signal}: stopping {spoken_list(reversed(self.names()))}")
            for program in reversed(self.programs):
                program.stop()
            if pipe:
                try:
                    os.unlink(pipe)
                except OSError:
                    pass
            release_ports(reserved)
            at_end()
        if self.failure:
            program, what = self.failure
            program.print_last_lines(f"{what}; the others were stopped. ")
            self.say_bind_failure(program)
            return exit_status(program.proc.returncode)
        clean = all(p.proc.returncode == 0 for p in self.programs)
        self.output.line("run.sh: stopped" if clean else "run.sh: stopped, not cleanly")
        return 0 if clean else 1


def main(argv):
    if "--" in argv:
        split = argv.index("--")
        argv, finally_command = argv[:split], argv[split + 1:]
    else:
        finally_command = []
    if len(argv) != 2:
        sys.exit(__doc__)
    bin_dir, root = (os.path.abspath(a) for a in argv)
    status = 1
    pending = [finally_command] if finally_command else []

    def at_end():
        while pending:
            # Signals while the command runs must not cut it short.
            for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
                signal.signal(signum, signal.SIG_IGN)
            subprocess.run(pending.pop())
            sys.stdout.flush()
    try:
        missing = [name for name in SERVICES + [WORLD_SERVER] if not os.access(os.path.join(bin_dir, name), os.X_OK)]
        if missing:
            sys.exit(f"run.sh: {', '.join(missing)} not built in {bin_dir}")
        status = Supervisor(bin_dir, root).run(at_end)
    finally:
        at_end()
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
