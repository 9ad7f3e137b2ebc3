"""Valdor on a copy of the sample data, with no storage server running: it reads its settings and data,
logs its start lines, retries its service links every ten seconds, answers its console, and stops with exit 0."""
import signal

import pytest

from support import valdor_folder

START_LINES = [
    "Loading All Config successfull..!!",
    "[Option] Tavish IP(127.0.0.1)",
    "\\Other\\CheckSum.dat file loaded",
    "(OpenItemScript) LoadItem complete.",
    "[error] Pellam Connect fail",
    "the links are tried again every 10 seconds",
]


@pytest.fixture
def valdor(tmp_path, programs):
    """data/Valdor as the working folder and data/Data beside it, the service ports pointing nowhere."""
    workdir, ports = valdor_folder(tmp_path)

    def start(headless=True):
        return programs("Valdor", workdir, headless), ports

    return start


def test_comes_up_retries_its_links_and_stops_on_sigterm(valdor):
    program, ports = valdor(headless=True)
    for line in START_LINES:
        program.expect(line)
    assert program.count("[error]") == 1, "only the login link's box is an error at start"
    # The reconnect timer tries every link again ten seconds later, and again.
    program.expect(f"Kestrin connect fail IP [ 127.0.0.1 ] PORT [ {ports['KestrinPort']} ]", timeout=15)
    program.expect(f"ExKestrin connect fail IP [ 127.0.0.1 ] PORT [ {ports['QuorinPort']} ]")
    program.proc.send_signal(signal.SIGTERM)
    assert program.wait(timeout=15) == 0
    assert program.count("Valdor create PORT") == 0, "the client port opens only after both log-ins"


def test_console_lists_the_menu_and_closes_after_confirmation(valdor):
    program, _ = valdor(headless=False)
    program.expect("the links are tried again")
    program.command("help")
    for word in ("disconnect_player", "disconnect_5min", "reload_bc", "reload_checksum", "reload_bots", "about"):
        program.expect(word)
    program.command("reload_checksum")
    program.expect("\\Other\\CheckSum.dat file loaded", times=2)
    program.command("close")
    program.expect("Do you want to close eValdor?")
    program.command("n")
    program.expect("(cancelled)")
    assert program.proc.poll() is None
    program.command("close")
    program.expect("Do you want to close eValdor?", times=2)
    program.command("y")
    assert program.wait(timeout=15) == 0
