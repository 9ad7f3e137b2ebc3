"""Valdor on a copy of the sample data, with no storage server running: it reads its settings and data,
logs its start lines, retries its service links every ten seconds, answers its console, and stops with exit 0."""
import os
import re
import shutil
import signal
import socket
import subprocess
import threading
import time

import pytest

BIN_DIR = os.environ.get("BIN_DIR", os.path.join(os.getcwd(), "build", "bin"))
SOURCE_DIR = os.environ.get("PROJECT_SOURCE_DIR", os.getcwd())

START_LINES = [
    "Loading All Config successfull..!!",
    "[Option] Tavish IP(127.0.0.1)",
    "\\Other\\CheckSum.dat file loaded",
    "(OpenItemScript) LoadItem complete.",
    "[error] Pellam Connect fail",
    "the links are tried again every 10 seconds",
]


def free_ports(count):
    sockets = []
    for _ in range(count):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind(("127.0.0.1", 0))
        sockets.append(s)
    ports = [s.getsockname()[1] for s in sockets]
    for s in sockets:
        s.close()
    return ports


def lay_out(tmp_path):
    """data/Valdor as the working folder and data/Data beside it, the service ports pointing nowhere."""
    shutil.copytree(os.path.join(SOURCE_DIR, "data", "Valdor"), tmp_path / "Valdor")
    shutil.copytree(os.path.join(SOURCE_DIR, "data", "Data"), tmp_path / "Data")
    ini = tmp_path / "Valdor" / "Valdor.ini"
    text = ini.read_text()
    ports = dict(zip(["PellamPort", "KestrinPort", "QuorinPort", "ValdorPort", "TavishPort"], free_ports(5)))
    for key, port in ports.items():
        text, n = re.subn(rf"^{key}\s*=.*$", f"{key} = {port}", text, flags=re.M)
        assert n == 1, key
    ini.write_text(text)
    return tmp_path / "Valdor", ports


class Program:
    """Valdor with its output collected line by line; always stopped at the end."""

    def __init__(self, workdir, headless):
        args = [os.path.join(BIN_DIR, "Valdor"), "--workdir", str(workdir)] + (["--headless"] if headless else [])
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True)
        self.lines = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def count(self, text):
        with self.lock:
            return sum(1 for line in self.lines if text in line)

    def wait_for(self, text, times=1, timeout=20.0):
        end = time.time() + timeout
        while time.time() < end:
            if self.count(text) >= times:
                return
            if self.proc.poll() is not None:
                break
            time.sleep(0.05)
        with self.lock:
            output = "\n".join(self.lines)
        raise AssertionError(f"{text!r} not seen {times} time(s); output:\n{output}")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


@pytest.fixture
def valdor(tmp_path, request):
    workdir, ports = lay_out(tmp_path)
    programs = []

    def start(headless=True):
        program = Program(workdir, headless)
        programs.append(program)
        return program, ports

    yield start
    for program in programs:
        program.stop()


def test_comes_up_retries_its_links_and_stops_on_sigterm(valdor):
    program, ports = valdor(headless=True)
    for line in START_LINES:
        program.wait_for(line)
    assert program.count("[error]") == 1, "only the login link's box is an error at start"
    # The reconnect timer tries every link again ten seconds later, and again.
    program.wait_for(f"Kestrin connect fail IP [ 127.0.0.1 ] PORT [ {ports['KestrinPort']} ]", timeout=15)
    program.wait_for(f"ExKestrin connect fail IP [ 127.0.0.1 ] PORT [ {ports['QuorinPort']} ]", timeout=5)
    program.proc.send_signal(signal.SIGTERM)
    assert program.proc.wait(timeout=15) == 0
    program.reader.join(timeout=5)
    assert program.count("Valdor create PORT") == 0, "the client port opens only after both log-ins"


def test_console_lists_the_menu_and_closes_after_confirmation(valdor):
    program, _ = valdor(headless=False)
    program.wait_for("the links are tried again")
    program.send("help")
    for word in ("disconnect_player", "disconnect_5min", "reload_bc", "reload_checksum", "reload_bots", "about"):
        program.wait_for(word, timeout=5)
    program.send("reload_checksum")
    program.wait_for("\\Other\\CheckSum.dat file loaded", times=2, timeout=5)
    program.send("close")
    program.wait_for("Do you want to close eValdor?", timeout=5)
    program.send("n")
    program.wait_for("(cancelled)", timeout=5)
    assert program.proc.poll() is None
    program.send("close")
    program.wait_for("Do you want to close eValdor?", times=2, timeout=5)
    program.send("y")
    assert program.proc.wait(timeout=15) == 0
