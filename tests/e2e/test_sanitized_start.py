"""The three programs built with the address and undefined-behaviour sanitizers (the fuzz build of
scripts/build-fuzz.sh, build/fuzz/bin) start on the sample data, load it, come up, store one trade and stop again
without a single report: a finding at static initialisation, in the loaders, in the joint save of a trade or at
shutdown fails the run.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import time

import pytest

from support import ROOT, enter_world, needs_postgres, start_trio, wait_until
from test_trade import GATE, GIVER, TAKER, ZEN, both_told_of_the_trade, leave, open_trade, press_ok, stored
from tests.client import messages as msg

pytestmark = needs_postgres

SANITIZED_BIN = os.path.join(os.environ.get("PROJECT_BINARY_DIR") or os.path.join(ROOT, "build"), "fuzz", "bin")
REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "WARNING: AddressSanitizer")
# A report ends the program with a code of its own, so that a report printed while stopping is not taken for a
# clean exit; leaks are reported at the exit, the order of initialisation as it happens. Stacks are taken by the
# frame pointers (the sanitizers' default): our code keeps them, and the slow unwinder on every malloc and free made
# each database connect's password handshake take most of a second, so the storage server's start depended on the
# machine's speed. Finding a leak does not depend on the stacks; only a frame inside a library built without frame
# pointers may be missing from a report's stack.
ASAN_OPTIONS = "detect_leaks=1:halt_on_error=1:exitcode=66:check_initialization_order=1"
UBSAN_OPTIONS = "halt_on_error=1:print_stacktrace=1"
LSAN_OPTIONS = "suppressions=" + os.path.join(os.path.dirname(os.path.abspath(__file__)), "leak_suppressions.txt")


def sanitized(programs):
    """The programs fixture with the programs of the sanitizer build."""
    def start(name, workdir, headless=True, **kw):
        kw["command"] = [os.path.join(SANITIZED_BIN, name), "--workdir", str(workdir)] + (
            ["--headless"] if headless else [])
        return programs(name, workdir, headless, **kw)
    return start


def trade_zen(trio):
    """Aldric gives Corvin zen through the trade window: the trade is stored by Kestrin's joint save of both."""
    world = {"port": trio["ports"]["valdor"], "settings": trio["settings"]}
    giver, _ = enter_world(world, *GIVER, 0)
    taker, _ = enter_world(world, *TAKER, 0)
    with giver, taker:
        open_trade(giver, taker)
        time.sleep(GATE)
        giver.send(msg.trade_money(ZEN))
        assert giver.expect("trade_zen_accepted", timeout=30.0)["frame"] == bytes([0xC1, 0x04, 0x3A, 0x01])
        taker.expect("trade_zen", timeout=30.0)
        press_ok(giver, taker)
        both_told_of_the_trade(giver, taker)
        # Stored while both still play: by the joint save, not by their leaving.
        assert wait_until(lambda: stored(trio["db"], TAKER[1], "Money") == str(ZEN)), trio["kestrin"].output(60)
        leave(giver)
        leave(taker)


def test_the_programs_start_load_the_sample_data_and_stop_without_a_sanitizer_report(tmp_path, database, programs,
                                                                                     monkeypatch):
    for name in ("Kestrin", "Tavish", "Valdor"):
        assert os.path.exists(os.path.join(SANITIZED_BIN, name)), \
            f"{SANITIZED_BIN}/{name} is not built (./test.sh builds it, or scripts/build-fuzz.sh)"
    monkeypatch.setenv("ASAN_OPTIONS", ASAN_OPTIONS)
    monkeypatch.setenv("UBSAN_OPTIONS", UBSAN_OPTIONS)
    monkeypatch.setenv("LSAN_OPTIONS", LSAN_OPTIONS)
    trio = start_trio(tmp_path, database, sanitized(programs), timeout=120)
    trade_zen(trio)
    # Valdor first, as run.sh stops them: its last saves reach a storage server that still runs.
    for name in ("valdor", "tavish", "kestrin"):
        program = trio[name]
        code = program.stop(timeout=60)
        text = program.text()
        found = [report for report in REPORTS if report in text]
        assert not found and code == 0, f"exit code {code}, {found}\n{program.output(600)}"
