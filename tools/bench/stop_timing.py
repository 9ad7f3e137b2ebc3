#!/usr/bin/env python3
"""How long a stop takes with N characters in the world (README.md beside this file).

  tools/bench/stop_timing.py [--players N]

Lays out and starts the programs as run_bench.py does (var/bench/, its own database cluster), puts N bench players
in the start town, then stops the three the way run.sh does: SIGTERM to Valdor (it saves every character and waits
until the storage server has stored them), then to Tavish, then to Kestrin (it runs what is still queued). Prints
each program's time, the whole stop's, how many characters the stop saved, and the programs' "[Stop]" lines.
"""
import argparse
import resource
import signal
import sys
import time

import run_bench as rb


def main():
    ap = argparse.ArgumentParser(description="The time a stop takes with N characters in the world.")
    ap.add_argument("--players", type=int, default=2000, help="characters in the world (default 2000)")
    ap.add_argument("--no-build", action="store_true", help="use build/bin as it is")
    a = ap.parse_args()
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard < 2 * a.players + 1000:
        rb.log(f"the open-file limit is {hard}, {2 * a.players + 1000} are needed: raise it (ulimit -n) first")
        return 1
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    args = argparse.Namespace(players=a.players, walkers=a.players, saves=a.players, storm=0, pump_connections=64,
                              area=rb.TOWN, no_build=a.no_build, login_rate=100, threads=8, chat_every=5, keep=False)
    bench = rb.Bench(args)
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
