"""Each program comes up on its main loop, writes its dated log, and stops with exit 0."""
import os
import signal
import socket
import subprocess

import pytest

from support import BIN_DIR, free_ports, set_ini, valdor_folder, wait_until

PROGRAMS = ["Valdor", "Kestrin", "Tavish"]


def working_folder(name, tmp_path):
    """Each program on ports of its own, so nothing else on the machine can be in the way; Valdor
    needs its settings and the game data beside it."""
    if name == "Kestrin":
        pellam, kestrin, quorin, database = free_ports(4)
        set_ini(tmp_path / "Kestrin.ini", {
            "SETTINGS": {"PellamPort": pellam, "KestrinPort": kestrin, "ExKestrinPort": quorin},
            "SQL": {"SQLServerName": "127.0.0.1", "SQLPort": database}})
        return tmp_path
    if name == "Tavish":
        tcp, udp = free_ports(2)
        set_ini(tmp_path / "Tavish.ini", {"Config": {"TCP_PORT": tcp, "UDP_PORT": udp}})
        return tmp_path
    return valdor_folder(tmp_path)[0]


def wait_for_log(workdir, program):
    log_dir = workdir / "Log"

    def written():
        assert program.running(), f"{program.name} ended before writing its log\n{program.output()}"
        return log_dir.is_dir() and sorted(log_dir.iterdir())
    logs = wait_until(written)
    assert logs, f"no log file in {log_dir}\n{program.output()}"
    return logs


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
def test_signal_stops_the_program_with_exit_0(name, sig, tmp_path, programs):
    workdir = working_folder(name, tmp_path)
    program = programs(name, workdir)
    logs = wait_for_log(workdir, program)
    assert logs[0].name.endswith(".log")
    program.proc.send_signal(sig)
    assert program.wait(timeout=15) == 0


@pytest.mark.parametrize("name", PROGRAMS)
def test_console_help_and_confirmed_close(name, tmp_path, programs):
    workdir = working_folder(name, tmp_path)
    program = programs(name, workdir, headless=False)
    wait_for_log(workdir, program)
    for line in ("help", "close", "y"):
        program.command(line)
    program.proc.stdin.close()
    assert program.wait(timeout=15) == 0
    out = program.text()
    assert "Commands:" in out
    assert "close" in out


@pytest.mark.parametrize("name", PROGRAMS)
def test_a_headless_program_reads_its_console_with_commands(name, tmp_path, programs):
    workdir = working_folder(name, tmp_path)
    program = programs(name, workdir, command=[os.path.join(BIN_DIR, name), "--workdir", str(workdir), "--headless",
                                               "--commands"])
    wait_for_log(workdir, program)
    program.command("help")
    program.expect("Commands:")
    program.command("close")
    program.command("y")
    assert program.wait(timeout=30) == 0, program.output()
    assert "\x1b[" not in program.text()  # headless: no colour


@pytest.mark.parametrize("taken, first, line", [
    ("TCP_PORT", "Port {port} of Tavish (TCP) is held by another program that listens on it (",
     "BIND ERROR - Port in use already"),
    ("UDP_PORT", "UDP BIND ERROR - Port {port} in use already", "UDP BIND ERROR - Port {port} in use already"),
])
def test_tavish_stops_with_a_non_zero_exit_when_a_port_is_taken(taken, first, line, tmp_path, programs):
    ports = dict(zip(("TCP_PORT", "UDP_PORT"), free_ports(2)))
    set_ini(tmp_path / "Tavish.ini", {"Config": ports})
    kind = socket.SOCK_STREAM if taken == "TCP_PORT" else socket.SOCK_DGRAM
    with socket.socket(socket.AF_INET, kind) as holder:
        holder.bind(("0.0.0.0", ports[taken]))
        if kind == socket.SOCK_STREAM:
            holder.listen()
        program = programs("Tavish", tmp_path)
        code = program.wait(timeout=15)
    out = program.text()
    assert code != 0, out
    assert line.format(port=ports[taken]) in out
    # The first line of the failure names the port.
    assert out.index(first.format(port=ports[taken])) <= out.index(line.format(port=ports[taken])), out
    protocol = "TCP" if taken == "TCP_PORT" else "UDP"
    assert f"Tavish stops: {protocol} port {ports[taken]} cannot be" in out
    assert "Address already in use" in out
