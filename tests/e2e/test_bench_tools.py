"""The tools the README names run, each once with a small setting: the data generators' checks, the state tick, the
save queue's memory, and the benchmark with every step (its own database cluster and programs in the test's folder)."""
import os
import re
import signal
import socket
import subprocess
import sys
import threading
import time

import pytest

import support
from tests.client import frames

TOOLS = os.path.join(support.ROOT, "tools")
BENCH = os.path.join(TOOLS, "bench")
sys.path.insert(0, BENCH)
import run_bench  # noqa: E402


@pytest.mark.parametrize("tool", ["checksum_gen/checksum_gen.py", "hitbox_gen/hitbox_gen.py"])
def test_a_generator_finds_the_committed_files_current(tool):
    run = subprocess.run([sys.executable, os.path.join(TOOLS, tool), "--check"], capture_output=True, text=True,
                         timeout=120)
    assert run.returncode == 0, run.stdout + run.stderr


def test_the_state_tick_prints_its_cpu_time():
    run = subprocess.run([os.path.join(support.BIN_DIR, "bench_state_tick"), "--players", "40", "--passes", "8"],
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stdout + run.stderr
    assert re.search(r"^RESULT state-tick .*cpu_avg_ms=[0-9.]+ cpu_max_ms=[0-9.]+", run.stdout, re.M), run.stdout


def test_the_save_queue_bench_prints_what_stays_kept_round_after_round():
    run = subprocess.run([os.path.join(support.BIN_DIR, "bench_save_queue"), "--players", "40", "--minutes", "20"],
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stdout + run.stderr
    rounds = re.findall(r"^RESULT save-queue players=40 minutes=(\d+) saves_kept=(\d+) gens_kept=(\d+) "
                        r"bytes_kept=(\d+) refused=0 rss_growth_kib=-?\d+$", run.stdout, re.M)
    assert [r[0] for r in rounds] == ["10", "20"], run.stdout
    assert rounds[0][1:] == rounds[1][1:] and int(rounds[0][1]) > 0, run.stdout


def test_the_fight_field_passes_over_blocks_no_character_may_stand_on():
    terrain = bytearray(3 + 256 * 256)
    left, top = run_bench.FIELD
    terrain[3 + (top + 1) * 256 + left + 4] = run_bench.BLOCKED  # one cell of the second block
    monsters, fighters = run_bench.fight_layout(20, bytes(terrain))
    assert monsters == [(left + 1, top + 1), (left + 7, top + 1), (left + 10, top + 1)]
    assert len(fighters) == 20 and len(set(fighters)) == 20
    assert not set(fighters) & set(monsters)
    wide, high = run_bench.FIELD_BLOCKS
    with pytest.raises(SystemExit, match=f"holds {8 * (wide * high - 1)} fighters"):
        run_bench.fight_layout(8 * wide * high, bytes(terrain))


# Each row of the report: the figure, then its baseline, its target and verdict, and the load of its step.
ROW = re.compile(r"^  (\S.*?)  +(\S.*)\n +baseline: (.+)\n +(.+)\n +load at the step's start: [0-9.]+ [0-9.]+ [0-9.]+$",
                 re.M)


def test_the_benchmark_runs_every_step_and_prints_each_figure_with_its_baseline_target_and_load(bench_work):
    # Run with the driver's timing preloaded, as its README shows: the storage server's queue and the driver's
    # baseline each time their executes.
    timing = bench_work.parent / "odbc-timing.log"
    env = dict(os.environ, LD_PRELOAD=os.path.join(support.BIN_DIR, "libbench_odbc_timing.so"),
               BENCH_ODBC_TIMING=str(timing), BENCH_ODBC_TIMING_EVERY="10")
    run = subprocess.run(
        [sys.executable, os.path.join(BENCH, "run_bench.py"), "--no-build", "--bin", support.BIN_DIR,
         "--work", str(bench_work), "--players", "12", "--walkers", "12", "--closers", "6", "--fighters", "8",
         "--stand", "3", "--walk", "4", "--fight", "3", "--saves", "20", "--storm", "4", "--pump-connections", "4",
         "--pump-window", "2", "--pump-window-max", "4", "--pump-probe-seconds", "0.5", "--pump-seconds", "1",
         "--pump-rounds", "1", "--pump-threads", "2",
         "--pgbench-seconds", "1", "--threads", "2", "--login-rate", "50"],
        capture_output=True, text=True, timeout=280, env=env)
    out = run.stdout + run.stderr
    assert run.returncode == 0, out[-6000:]
    report = out[out.index("Benchmark of "):]
    rows = [m.group(1) for m in ROW.finditer(report)]
    for figure in ("world server start-up", "resident memory at the port's opening", "engine, frames answered",
                   "engine, frames mostly dropped", "echo unlocked, frames answered",
                   "echo unlocked, frames mostly dropped", "players standing", "resident memory with",
                   "players walking: chat round trip", "walking players closing at once", "players fighting",
                   "saves straight to Kestrin", "log-ins at once", "mass log-out"):
        assert any(figure in r for r in rows), f"{figure!r} not in the report:\n{report}"
    assert "of pgbench running the statement Kestrin runs (target 0.9x)" in report, report
    assert re.search(r"the ODBC driver alone running the statement \(bench_odbc_save\) [0-9,]+ a second, [0-9]+ us of "
                     r"CPU a save, [0-9.]+x of pgbench \(rounds( [0-9.]+x,){4} [0-9.]+x\)", report), report
    # Five rounds after the one not counted, the sides taking turns in an order that turns from round to round.
    assert re.search(r"Kestrin's CPU [0-9]+ us a save; the median of 5 rounds after one not counted:( [0-9.]+x,){4} "
                     r"[0-9.]+x\)", report), report
    orders = re.findall(r"\[bench\] saves round \d \(([a-z, ]+)\): Kestrin [0-9,]+ a second", out)
    assert orders[:3] == ["kestrin, pgbench, driver", "pgbench, driver, kestrin", "driver, kestrin, pgbench"], out
    assert re.search(r"pgbench running Kestrin's one-statement save [0-9,]+ tps prepared, [0-9]+ us of CPU a "
                     r"transaction", report), report
    assert_the_baseline_sets_what_kestrin_saves(bench_work)
    line = re.compile(r"^program=(\S+) thread=\d+ executions=\d*0 execute_cpu_us=[0-9.]+ execute_wall_us=[0-9.]+ "
                      r"between_us=[0-9.]+ between_cpu_us=[0-9.]+$")
    timed = [line.match(t) for t in timing.read_text().splitlines()]
    assert all(timed) and {"Kestrin", "bench_odbc_save"} <= {m.group(1) for m in timed}, timing.read_text()
    assert "MAX BUFFER OVER\" lines from the close on 0" in report, report
    # Whether the drive separated the echoes, and whether the client kept up, is said in words.
    lock_rows = list(re.finditer(r"^  echo unlocked, .*\n.*\n +(.+)$", report, re.M))
    assert len(lock_rows) == 2, report
    for m in lock_rows:
        verdict = m.group(1)
        assert "target >= 1.25x" in verdict and (verdict.endswith(": met") or "DID NOT SEPARATE" in verdict), report
    trip_rows = list(re.finditer(r"^  .*(walking: chat|closing at once|fighting).*\n +baseline: (.+)\n +(.+)$", report,
                                 re.M))
    assert len(trip_rows) == 3, report
    for m in trip_rows:
        assert re.search(r"waiting for a core [0-9.]+ thread-seconds a second \(the bench client [0-9.]+\)",
                         m.group(2)), report
        own = re.search(r"bench client \d+ threads, CPU .* ticks late .*(: it kept up|ITSELF THE LIMIT)", m.group(3))
        assert own, report


def set_columns(statement):
    """The columns an UPDATE sets, in order, in lower case."""
    assignments = statement[statement.index(" SET ") + 5:statement.index(" WHERE ")]
    return [a.split("=")[0].strip().lower() for a in assignments.split(",")]


def assert_the_baseline_sets_what_kestrin_saves(bench_work):
    # pgbench's baseline is judged against Kestrin's save: a column added to one side only makes them differ.
    logs = sorted((bench_work / "run" / "Kestrin" / "SQL_LOG").iterdir())
    saves = [line for log in logs for line in log.read_text(errors="replace").splitlines()
             if "UPDATE Character SET cLevel=" in line]
    assert saves, "no save in Kestrin's statement log"
    baseline = " ".join(run_bench.one_statement_save_script(20).split())
    assert set_columns(baseline) == set_columns(saves[-1]), (baseline, saves[-1])
    # The driver's baseline runs the same statement, each value bound as Kestrin binds it: the reals are the
    # values Kestrin writes with a decimal point.
    statement, *marks = run_bench.odbc_save_statement().splitlines()
    assert set_columns(statement) == set_columns(saves[-1]) and statement.count("?") == len(marks), statement
    values = saves[-1][saves[-1].index(" SET ") + 5:saves[-1].index(" WHERE ")].split(", ")
    reals = {v.split("=")[0] for v in values if re.fullmatch(r"\w+=-?[0-9]+\.[0-9]+", v)}
    assert reals == run_bench.REAL_COLUMNS, values


class StallingWorld:
    """A stand-in for the world server that the bench client can enter: it answers the log-in, the character list and
    the selection, echoes each chat line at once, and holds the client's process stopped for STALL seconds with each
    echo in its socket, as a thread that comes late to its sockets would be."""

    STALL = 0.3

    def __init__(self):
        self.client_pid = None
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.framer = frames.ClientFramer()
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(conn,), daemon=True).start()

    def _serve(self, conn):
        with conn:
            conn.sendall(frames.c1(0xF1, bytes([0x00, 0x01, 0x00, 0x05]) + b"10405"))
            cutter = frames.FrameCutter()
            while True:
                data = conn.recv(65536)
                if not data:
                    return
                cutter.feed(data)
                while (f := cutter.next_frame()) is not None:
                    self._answer(conn, f)

    def _answer(self, conn, f):
        if f[0] == 0xC3:  # the log-in
            return conn.sendall(frames.c1(0xF1, bytes([0x01, 0x01])))
        f = frames.xor_undo(f, self.framer.settings.xor_table)
        if f[2] == 0xF3 and f[3] == 0x00:  # the character list: empty
            conn.sendall(frames.c1(0xF3, bytes([0x00, 0x00])))
        elif f[2] == 0xF3 and f[3] == 0x03:  # the selection: in the world at 130, 120
            text = self.framer.cipher.encrypt(bytes([9, 0xF3, 0x03, 130, 120, 0, 0, 0]))
            conn.sendall(bytes([0xC3, len(text) + 2]) + text)
        elif f[2] == 0x00:  # a chat line, echoed to its speaker
            os.kill(self.client_pid, signal.SIGSTOP)
            try:
                conn.sendall(f)
                time.sleep(self.STALL)
            finally:
                os.kill(self.client_pid, signal.SIGCONT)


def test_a_stalled_bench_client_times_an_echo_by_its_arrival_and_says_it_was_the_limit():
    world = StallingWorld()
    client = subprocess.Popen([os.path.join(support.BIN_DIR, "bench_client"), "players", "--port", str(world.port),
                               "--first", "1", "--count", "2", "--threads", "1", "--stand", "0", "--walk", "5",
                               "--chat-every", "1"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    world.client_pid = client.pid
    try:
        out, _ = client.communicate(timeout=60)
    finally:
        client.kill()
        world.listener.close()
    assert client.returncode == 0, out
    walk = re.search(r"^RESULT walk .*chats_answered=(\d+) chat_p50_ms=([0-9.]+) chat_p99_ms=([0-9.]+)", out, re.M)
    own = re.search(r"^RESULT walk-client (.*)$", out, re.M)
    assert walk and own, out
    assert int(walk.group(1)) >= 4, out
    # Each echo waited STALL seconds in the socket of a stopped client: the round trip is the server's, the wait
    # the client's own, and the bench says so.
    assert float(walk.group(3)) < StallingWorld.STALL * 1000 / 3, out
    own = {k: float(v) for k, v in (pair.split("=") for pair in own.group(1).split())}
    assert own["tick_lag_max_ms"] >= StallingWorld.STALL * 1000 * 0.8, out
    assert "THE BENCH CLIENT WAS ITSELF THE LIMIT" in run_bench.client_verdict(own, float(walk.group(3))), out
