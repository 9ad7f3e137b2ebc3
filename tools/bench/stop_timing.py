#!/usr/bin/env python3
"""How long a stop takes with N characters in the world (README.md beside this file).

  tools/bench/stop_timing.py [--players N]

Lays out and starts the programs as run_bench.py does (var/bench/, its own database cluster), puts N bench players
in the start town, then stops the three the way run.sh does: SIGTERM to Valdor (it saves every character and waits
until the storage server has stored them), then to Tavish, then to Kestrin (it runs what is still queued). Prints
each program's time, the whole stop's, how many characters the stop saved, and the programs' "[Stop]" lines.
"""
import argparse
import signal
import sys
import time

from pathlib import Path

import run_bench as rb


def main():
    ap = argparse.ArgumentParser(description="The time a stop takes with N characters in the world.")
    ap.add_argument("--players", type=int, default=2000, help="characters in the world (default 2000)")
    ap.add_argument("--no-build", action="store_true", help="use build/bin as it is")
    ap.add_argument("--work", type=Path, default=rb.WORK, help="the working folders and the database cluster "
                    "(default var/bench)")
    a = ap.parse_args()
    # The bench's own settings with its defaults, sized to the players: the set-up reads them all.
    args = rb.parser().parse_args(["--players", str(a.players), "--walkers", str(a.players), "--saves",
                                   str(a.players), "--fighters", str(min(a.players, 2048)), "--storm", "0", "--only", "stand",
                                   "--work", str(a.work), "--threads", "8"] +
                                  (["--no-build"] if a.no_build else []))
    rb.set_work(args.work)
    steps = ["stand"]
    if not rb.raise_open_files(rb.open_files_needed(args, steps)):
        return 1
    bench = rb.Bench(args, steps)
    try:
        bench.set_up()
        client = bench.start("client", bench.client(
            "players", "--first", "1", "--count", str(a.players), "--stand", "900", "--walk", "0", "--chat-every", "5",
            "--account-prefix", rb.ACCOUNT_PREFIX, "--name-prefix", rb.NAME_PREFIX, "--password", rb.PASSWORD,
            "--version", bench.version, "--serial", bench.serial, "--connect-rate", str(args.login_rate)))
        client.expect(r"^RESULT entering", timeout=a.players / 20 + 300)
        entered = rb.results(client)["entering"]["players"]
        time.sleep(3)
        txid = bench.db.txid()
        rb.log(f"{entered:.0f} of {a.players} in the world; load {rb.uptime()}; stopping as run.sh does")
        took = {}
        begin = time.monotonic()
        for program in (bench.valdor, bench.tavish, bench.kestrin):
            start = time.monotonic()
            program.proc.send_signal(signal.SIGTERM)
            code = program.proc.wait(timeout=300)
            took[program.name] = (time.monotonic() - start, code)
        whole = time.monotonic() - begin
        for name, (seconds, code) in took.items():
            rb.log(f"{name} stopped in {seconds:.2f} s (exit code {code})")
        rb.log(f"the whole stop: {whole:.2f} s; characters saved by it: {bench.db.saved_since(txid, 1, a.players)} "
               f"of {entered:.0f}; load {rb.uptime()}")
        for program in (bench.valdor, bench.kestrin):
            for _, line, _ in program.find(r"\[Stop\]"):
                rb.log(f"{program.name}| {line}")
    finally:
        bench.tear_down()
    return 0


if __name__ == "__main__":
    sys.exit(main())
