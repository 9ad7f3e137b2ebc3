#!/usr/bin/env python3
"""Runs Kestrin, Tavish and Valdor together: the supervisor of run.sh.

  supervise.py BIN ROOT [-- COMMAND...]

Starts BIN/Kestrin, BIN/Tavish and BIN/Valdor (headless) in ROOT/Kestrin, ROOT/Tavish and ROOT/Valdor, in
that order, each once every port of the one before is listened on by that program itself (a port held by
someone else does not count). Every line they write is printed with the program's name in front, by this
process, so no line is lost when the run is stopped. Says "running" once all ports are open.

SIGINT, SIGTERM or SIGHUP stop the programs, Valdor first and Kestrin last (the world server's last saves go
through the storage server), each given STOP_SECONDS before it is killed, and each one's end is reported once
all it wrote is out; the exit status is 0 when every program ended with 0. A program that ends by itself, or whose ports do not open within START_SECONDS, stops
the others the same way; its last lines are printed again and the exit status is not 0. COMMAND runs at the
very end, whatever happened (run.sh stops its database there).
"""
import collections
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

from profile_ini import ini_int, read_ini

PROGRAMS = ["Kestrin", "Tavish", "Valdor"]
START_SECONDS = 120
STOP_SECONDS = 30
LAST_LINES = 25


# ---- the ports each program listens on, from its settings ------------------------------------------------------

def ports_of(name, workdir):
    """[(protocol, port)] the program listens on."""
    if name == "Kestrin":
        ini = read_ini(os.path.join(workdir, "Kestrin.ini"))

        def setting(key, default):
            return ini_int(ini, "SETTINGS", key, default)
        services = [("UseKestrin", "KestrinPort", 55960)]
        if setting("KestrinOnlyMode", 0) != 1:
            services = [("UsePellam", "PellamPort", 55970)] + services + [("UseExKestrin", "ExKestrinPort", 55906)]
        return [("tcp", setting(port, default) % 65536) for use, port, default in services if setting(use, 1) == 1]
    if name == "Tavish":
        ini = read_ini(os.path.join(workdir, "Tavish.ini"))
        return [("tcp", ini_int(ini, "Config", "TCP_PORT", 44405) % 65536),
                ("udp", ini_int(ini, "Config", "UDP_PORT", 55667) % 65536)]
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


def bound_inodes(protocol, port):
    """The inodes of the sockets bound to the port: TCP ones only while listening."""
    inodes = set()
    for table in (f"/proc/net/{protocol}", f"/proc/net/{protocol}6"):
        try:
            with open(table) as f:
                rows = f.read().splitlines()[1:]
        except OSError:
            continue
        for row in rows:
            fields = row.split()
            if len(fields) < 10 or int(fields[1].rsplit(":", 1)[1], 16) != port:
                continue
            if protocol == "tcp" and fields[3] != "0A":
                continue
            inodes.add(fields[9])
    return inodes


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
    def __init__(self, name, bin_dir, root, output):
        self.name = name
        self.workdir = os.path.join(root, name)
        self.ports = ports_of(name, self.workdir)
        self.output = output
        self.last = collections.deque(maxlen=LAST_LINES)
        # A session of its own: a Ctrl-C or a signal to the run's process group reaches the supervisor only,
        # which stops the programs in their order.
        self.proc = subprocess.Popen(
            _DEATH_SIGNAL + [os.path.join(bin_dir, name), "--workdir", self.workdir, "--headless"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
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

    def stop(self):
        """SIGTERM, SIGKILL after STOP_SECONDS; says so once the program has ended and all it wrote is out."""
        if self.running():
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


def exit_status(code):
    """A shell's status for a program's exit code (a signal's as 128 + its number); never 0."""
    if code is None or code == 0:
        return 1
    return 128 - code if code < 0 else code


class Supervisor:
    def __init__(self, bin_dir, root):
        self.bin_dir = bin_dir
        self.root = root
        self.output = Output()
        self.programs = []
        self.stop_requested = threading.Event()
        self.failure = None  # (program, what happened)

    def request_stop(self, signum, _frame):
        if not self.stop_requested.is_set():
            self.output.line(f"run.sh: {signal.Signals(signum).name}: stopping Valdor, Tavish and Kestrin")
        self.stop_requested.set()

    def ended(self):
        return next((p for p in self.programs if not p.running()), None)

    def start_all(self):
        """True once all three listen; False on a stop request or a failure (recorded)."""
        for name in PROGRAMS:
            program = Program(name, self.bin_dir, self.root, self.output)
            self.programs.append(program)
            deadline = time.monotonic() + START_SECONDS
            while not program.listening():
                if self.stop_requested.wait(0.1):
                    return False
                gone = self.ended()
                if gone:
                    self.failure = (gone, f"{gone.name} ended ({gone.describe_end()})")
                    return False
                if time.monotonic() > deadline:
                    self.failure = (program, f"{name} did not open {', '.join(program.waiting_for())} "
                                             f"within {START_SECONDS} s")
                    return False
        return True

    def run(self):
        for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(signum, self.request_stop)
        try:
            if self.start_all():
                ports = ", ".join(f"{p.name} {'/'.join(f'{x} {n}' for x, n in p.ports)}" for p in self.programs)
                self.output.line(f"run.sh: Kestrin, Tavish and Valdor are running under {self.root} ({ports}); "
                                 "Ctrl-C stops them")
                while not self.stop_requested.wait(0.2):
                    gone = self.ended()
                    if gone:
                        self.failure = (gone, f"{gone.name} ended ({gone.describe_end()})")
                        break
        finally:
            for program in reversed(self.programs):
                program.stop()
        if self.failure:
            program, what = self.failure
            self.output.line(f"run.sh: {what}; the others were stopped. {program.name}'s last lines:")
            for line in program.last:
                self.output.line(b"  | " + line)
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
    try:
        missing = [name for name in PROGRAMS if not os.access(os.path.join(bin_dir, name), os.X_OK)]
        if missing:
            sys.exit(f"run.sh: {', '.join(missing)} not built in {bin_dir}")
        status = Supervisor(bin_dir, root).run()
    finally:
        if finally_command:
            # Signals while the command runs must not cut it short.
            for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
                signal.signal(signum, signal.SIG_IGN)
            subprocess.run(finally_command)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
