"""tools/bench/stop_timing.py runs with a few players: it takes the benchmark's own settings, stops the three programs
as run.sh does and prints each one's time and how many characters the stop saved."""
import os
import re
import subprocess
import sys

import support


def test_the_stop_timing_stops_the_three_and_counts_the_saved(bench_work):
    run = subprocess.run([sys.executable, os.path.join(support.ROOT, "tools", "bench", "stop_timing.py"), "--players",
                          "5", "--no-build", "--work", str(bench_work)],
                         capture_output=True, text=True, timeout=280)
    out = run.stdout + run.stderr
    assert run.returncode == 0, out[-6000:]
    for program in ("Valdor", "Tavish", "Kestrin"):
        assert re.search(rf"\[bench\] {program} stopped in [0-9.]+ s \(exit code 0\)", out), out[-6000:]
    assert re.search(r"characters saved by it: 5 of 5;", out), out[-6000:]
