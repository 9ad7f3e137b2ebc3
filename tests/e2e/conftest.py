"""Fixtures of the end-to-end tests; the helpers behind them are in support.py."""
import os
import sys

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
def bench_work(tmp_path, tmp_path_factory):
    """A folder for the benchmark's working folders and its own database cluster, which the postgres user must
    reach: the test's folders, made for this user alone, are opened to others' search up to the base folder."""
    base = tmp_path_factory.getbasetemp()
    for folder in [tmp_path, *tmp_path.parents]:
        folder.chmod(folder.stat().st_mode | 0o001)
        if folder == base:
            break
    return tmp_path / "bench"
