"""Each program comes up on its main loop, writes its dated log, and stops with exit 0."""
import os
import re
import shutil
import signal
import socket
import subprocess
import time

import pytest

BIN_DIR = os.environ.get("BIN_DIR", os.path.join(os.getcwd(), "build", "bin"))
PROGRAMS = ["Valdor", "Kestrin", "Tavish"]


SOURCE_DIR = os.environ.get("PROJECT_SOURCE_DIR", os.getcwd())


def free_ports(count):
    socks = [socket.socket() for _ in range(count)]
    for s in socks:
        s.bind(("127.0.0.1", 0))
    ports = [s.getsockname()[1] for s in socks]
    for s in socks:
        s.close()
    return ports


def set_keys(path, values):
    """Rewrites KEY = value lines of an INI file, adding the keys that are missing to its first section."""
    text = path.read_text() if path.exists() else "[Config]\n"
    for key, value in values.items():
        pattern = re.compile(rf"^\s*{key}\s*=.*$", re.MULTILINE)
        if pattern.search(text):
            text = pattern.sub(f"{key} = {value}", text)
        else:
            head, _, rest = text.partition("\n")
            text = f"{head}\n{key} = {value}\n{rest}"
    path.write_text(text)


def working_folder(name, tmp_path):
    """Each program on ports of its own, so nothing else on the machine can be in the way; Valdor
    needs its settings and the game data beside it."""
    if name == "Kestrin":
        pellam, kestrin, quorin, database = free_ports(4)
        (tmp_path / "Kestrin.ini").write_text(
            f"[SETTINGS]\nPellamPort = {pellam}\nKestrinPort = {kestrin}\nExKestrinPort = {quorin}\n"
            f"[SQL]\nSQLServerName = 127.0.0.1\nSQLPort = {database}\n")
        return tmp_path
    if name == "Tavish":
        tcp, udp = free_ports(2)
        (tmp_path / "Tavish.ini").write_text(f"[Config]\nTCP_PORT = {tcp}\nUDP_PORT = {udp}\n")
        return tmp_path
    shutil.copytree(os.path.join(SOURCE_DIR, "data", "Valdor"), tmp_path / "Valdor")
    shutil.copytree(os.path.join(SOURCE_DIR, "data", "Data"), tmp_path / "Data")
    ports = free_ports(5)
    set_keys(tmp_path / "Valdor" / "Valdor.ini", dict(zip(
        ["PellamPort", "KestrinPort", "QuorinPort", "ValdorPort", "TavishPort"], ports)))
    return tmp_path / "Valdor"


def start(name, workdir, *extra):
    return subprocess.Popen([os.path.join(BIN_DIR, name), "--workdir", str(workdir), *extra],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def wait_for_log(workdir, timeout=10.0):
    log_dir = workdir / "Log"
    end = time.time() + timeout
    while time.time() < end:
        if log_dir.is_dir() and any(log_dir.iterdir()):
            return sorted(log_dir.iterdir())
        time.sleep(0.05)
    raise AssertionError(f"no log file in {log_dir}")


@pytest.mark.parametrize("name", PROGRAMS)
def test_help_prints_the_options(name):
    out = subprocess.run([os.path.join(BIN_DIR, name), "--help"], capture_output=True, text=True, timeout=10)
    assert out.returncode == 0
    for option in ("--workdir", "--headless", "--help"):
        assert option in out.stdout


@pytest.mark.parametrize("name", PROGRAMS)
def test_unknown_option_is_refused(name):
    out = subprocess.run([os.path.join(BIN_DIR, name), "--no-such-option"], capture_output=True, text=True, timeout=10)
    assert out.returncode != 0
    assert "--no-such-option" in out.stderr


@pytest.mark.parametrize("name", PROGRAMS)
@pytest.mark.parametrize("sig", [signal.SIGINT, signal.SIGTERM])
def test_signal_stops_the_program_with_exit_0(name, sig, tmp_path):
    workdir = working_folder(name, tmp_path)
    proc = start(name, workdir, "--headless")
    try:
        logs = wait_for_log(workdir)
        assert logs[0].name.endswith(".log")
        proc.send_signal(sig)
        assert proc.wait(timeout=15) == 0
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


@pytest.mark.parametrize("name", PROGRAMS)
def test_console_help_and_confirmed_close(name, tmp_path):
    workdir = working_folder(name, tmp_path)
    proc = start(name, workdir)
    try:
        wait_for_log(workdir)
        out, _ = proc.communicate("help\nclose\ny\n", timeout=15)
        assert proc.returncode == 0
        assert "Commands:" in out
        assert "close" in out
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
