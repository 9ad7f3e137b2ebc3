"""Each program comes up on its main loop, writes its dated log, and stops with exit 0."""
import os
import shutil
import signal
import subprocess
import time

import pytest

BIN_DIR = os.environ.get("BIN_DIR", os.path.join(os.getcwd(), "build", "bin"))
PROGRAMS = ["Valdor", "Kestrin", "Tavish"]


SOURCE_DIR = os.environ.get("PROJECT_SOURCE_DIR", os.getcwd())


def working_folder(name, tmp_path):
    """Valdor needs its settings and the game data beside it; the others start from an empty folder."""
    if name != "Valdor":
        return tmp_path
    shutil.copytree(os.path.join(SOURCE_DIR, "data", "Valdor"), tmp_path / "Valdor")
    shutil.copytree(os.path.join(SOURCE_DIR, "data", "Data"), tmp_path / "Data")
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
