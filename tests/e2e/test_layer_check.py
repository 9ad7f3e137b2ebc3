"""The body check of scripts/check_layers.py on a small build of its own: a use from below of a body that only a
higher layer defines fails it with its count, a body that the user's own layer or one below defines passes, the
moment lists are counted apart, and a build with no world object files fails rather than passing empty."""
import os
import subprocess
import sys

import pytest

from support import ROOT

CHECK = os.path.join(ROOT, "scripts", "check_layers.py")

# Real source files of each layer (the check passes over object files whose source is gone).
WIRE = "world/wire/item_encoding.cpp"
DATA = "world/data/client_engine.cpp"
HANDLERS = "world/handlers/links/account_values.cpp"
MOMENTS = "world/app/moment_table.cpp"


def existing(*paths):
    missing = [p for p in paths if not os.path.exists(os.path.join(ROOT, p))]
    assert not missing, f"fixture sources moved: {missing}"


def build_of(tmp_path, objects):
    """A build folder with one object file per (source, C text) pair, where CMake would put it."""
    top = tmp_path / "build" / "CMakeFiles" / "world.dir"
    for source, text in objects.items():
        obj = top / (source + ".o")
        obj.parent.mkdir(parents=True, exist_ok=True)
        c = tmp_path / (os.path.basename(source) + ".c")
        c.write_text(text)
        subprocess.run(["cc", "-c", "-o", str(obj), str(c)], check=True)
    return str(tmp_path / "build")


def check(build):
    return subprocess.run([sys.executable, CHECK, "--bodies", build, "--list"], capture_output=True, text=True)


CASES = [
    ("a lower layer uses a body of a higher one",
     {WIRE: "void sender(void); void a(void) { sender(); }", HANDLERS: "void sender(void) {}"},
     1, "1 use(s) of a body only a higher layer defines, from 1 file(s); 0 use(s)"),
    ("a higher layer uses a body of a lower one",
     {WIRE: "void sender(void) {}", HANDLERS: "void sender(void); void a(void) { sender(); }"},
     0, "0 use(s) of a body only a higher layer defines, from 0 file(s); 0 use(s)"),
    ("a body defined below and above counts as below",
     {DATA: "int table_row(void) { return 1; }", WIRE: "int table_row(void); int a(void) { return table_row(); }",
      HANDLERS: "__attribute__((weak)) int table_row(void) { return 2; }"},
     0, "0 use(s) of a body only a higher layer defines"),
    ("the moment lists are counted apart",
     {WIRE: "extern int gMomentThing; int a(void) { return gMomentThing; }", MOMENTS: "int gMomentThing;"},
     0, "0 use(s) of a body only a higher layer defines, from 0 file(s); 1 use(s) of the moment lists"),
]


@pytest.mark.parametrize("objects, rc, line", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_body_uses(tmp_path, objects, rc, line):
    existing(*objects)
    done = check(build_of(tmp_path, objects))
    assert done.returncode == rc, done.stdout + done.stderr
    assert line in done.stdout
    if rc:
        assert f"{WIRE} -> sender [{HANDLERS}]" in done.stdout


def test_a_build_without_world_objects_fails(tmp_path):
    done = check(str(tmp_path))
    assert done.returncode == 1
    assert "no world object files" in done.stderr
