"""The tools the README names run, each once with a small setting: the data generators' checks, the state tick, and
the benchmark with every step (its own database cluster and programs in the test's folder)."""
import os
import re
import subprocess
import sys

import pytest

import support

TOOLS = os.path.join(support.ROOT, "tools")
BENCH = os.path.join(TOOLS, "bench")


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


# Each row of the report: the figure, then its baseline, its target and verdict, and the load of its step.
ROW = re.compile(r"^  (\S.*?)  +(\S.*)\n +baseline: (.+)\n +(.+)\n +load at the step's start: [0-9.]+ [0-9.]+ [0-9.]+$",
                 re.M)


def test_the_benchmark_runs_every_step_and_prints_each_figure_with_its_baseline_target_and_load(bench_work):
    run = subprocess.run(
        [sys.executable, os.path.join(BENCH, "run_bench.py"), "--no-build", "--bin", support.BIN_DIR,
         "--work", str(bench_work), "--players", "12", "--walkers", "12", "--closers", "6", "--fighters", "8",
         "--stand", "3", "--walk", "4", "--fight", "3", "--saves", "20", "--storm", "4", "--pump-connections", "4",
         "--pump-window", "2", "--pump-seconds", "1", "--pump-rounds", "1", "--pump-threads", "2",
         "--pgbench-seconds", "1", "--threads", "2", "--login-rate", "50"],
        capture_output=True, text=True, timeout=280)
    out = run.stdout + run.stderr
    assert run.returncode == 0, out[-6000:]
    report = out[out.index("Benchmark of "):]
    rows = [m.group(1) for m in ROW.finditer(report)]
    for figure in ("world server start-up", "resident memory at the port's opening", "engine, frames answered",
                   "engine, frames mostly dropped", "players standing", "resident memory with",
                   "players walking: chat round trip", "walking players closing at once", "players fighting",
                   "saves straight to Kestrin", "log-ins at once", "mass log-out"):
        assert any(figure in r for r in rows), f"{figure!r} not in the report:\n{report}"
    assert "of pgbench running the statement Kestrin runs (target 0.9x)" in report, report
    assert re.search(r"the median of 3 rounds: [0-9.]+x, [0-9.]+x, [0-9.]+x\)", report), report
    assert_the_baseline_sets_what_kestrin_saves(bench_work)
    assert "MAX BUFFER OVER\" lines from the close on 0" in report, report


def set_columns(statement):
    """The columns an UPDATE sets, in order, in lower case."""
    assignments = statement[statement.index(" SET ") + 5:statement.index(" WHERE ")]
    return [a.split("=")[0].strip().lower() for a in assignments.split(",")]


def assert_the_baseline_sets_what_kestrin_saves(bench_work):
    # pgbench's baseline is judged against Kestrin's save: a column added to one side only makes them differ.
    sys.path.insert(0, BENCH)
    import run_bench
    logs = sorted((bench_work / "run" / "Kestrin" / "SQL_LOG").iterdir())
    saves = [line for log in logs for line in log.read_text(errors="replace").splitlines()
             if "UPDATE Character SET cLevel=" in line]
    assert saves, "no save in Kestrin's statement log"
    baseline = " ".join(run_bench.one_statement_save_script(20).split())
    assert set_columns(baseline) == set_columns(saves[-1]), (baseline, saves[-1])
