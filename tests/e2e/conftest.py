"""Fixtures of the end-to-end tests; the helpers behind them are in support.py."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import support  # noqa: E402

if support.ROOT not in sys.path:
    sys.path.insert(0, support.ROOT)  # for tests.client


@pytest.fixture(autouse=True)
def reserved_ports():
    """The ports a test took stay reserved until it has ended (its programs stopped)."""
    yield
    support.release_ports()


@pytest.fixture
def database(request):
    """A throwaway database named after the test module, dropped at the end."""
    prefix = request.module.__name__.rsplit(".", 1)[-1].removeprefix("test_")
    with support.throwaway_database(prefix) as name:
        yield name


@pytest.fixture
def programs():
    """programs(name, workdir, headless=True) starts a program from BIN_DIR; every one started is stopped at the
    end of the test, whatever happened."""
    started = support.Programs()
    try:
        yield started
    finally:
        started.stop_all()


@pytest.fixture
def proxies(programs):
    """The link proxies a test lays (test_save_order's through_proxy appends them): at the end they let everything
    pass again while the programs stop, so that no stop waits out its bound for a held link, then they close."""
    made = []
    yield made
    for proxy in made:
        proxy.restore()
        proxy.release()
    programs.stop_all()
    for proxy in made:
        proxy.close()


@pytest.fixture
def bench_work():
    """A folder for the benchmark's working folders and its own database cluster, which the postgres user must
    reach: in the system's temporary folder, not below the clone (whose parents may be closed to others)."""
    top = pathlib.Path(tempfile.mkdtemp(prefix="bench-work-"))
    top.chmod(0o755)
    try:
        yield top / "bench"
    finally:
        # A bench cut short by the test's time-out leaves its cluster running.
        subprocess.run([os.path.join(support.ROOT, "scripts", "pg-cluster.sh"), "stop", str(top / "bench" / "pg")],
                       capture_output=True, timeout=120)
        shutil.rmtree(top, ignore_errors=True)
