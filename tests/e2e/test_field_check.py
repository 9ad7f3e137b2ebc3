"""scripts/check_fields.py on a small tree of its own: each record member of the fixture is read or written in one
way, and the check must sort it as a gap (unset: read, nothing gives it a value; unread: never read) or leave it
alone; the list of kept members passes what it names, and fails on what it does not name and on a line that is no
longer so."""
import os
import re
import subprocess
import sys
import textwrap

import pytest

from support import ROOT

CHECK = os.path.join(ROOT, "scripts", "check_fields.py")

# The records, as world/data/ declares them.
RECORDS = """
#include <cstdint>
#include <cstring>
struct CriticalSection { void Lock(); };
struct Group { int32_t Counted = 0; int32_t Restarted = 0; int32_t GroupRead = 0; };
struct OBJECT_DATA : Group { int32_t Life = 0; int32_t Flag = -1; };
struct Rec
{
    int32_t Assigned = 0, OnlyZeroed = 0, SlotReset = 0, TestOnly = 0, Uncalled = 0, ByRef = 0, ByPointer = 0;
    int32_t Copied = 0, Compound = 0, NeverRead = 0, Tally = 0, SelfCopy = 0, Designated = 0;
    int32_t ByMember = 0, AutoRef = 0, Macro = 0, ConstRef = 0, Kept = 0;
    char Name[10] = {};
    CriticalSection Lock;
};
struct Pair { int32_t First = 0; int32_t Second = 0; };
struct Agg { int32_t Initialised = 0; int32_t Later = 0; };
struct Ways { int32_t Left = 0, Right = 0, CounterA = 0, CounterB = 0, Listed = 0; };
extern Ways gWays;
struct Wire { int32_t Code = 0; int32_t Pad = 0; };
struct Ctor { explicit Ctor(int v) : Value(v) {} int32_t Value = 0; };
struct Sent { int32_t A = 0; int32_t B = 0; };
extern Rec gRec;
extern OBJECT_DATA gObj;
"""

# The server's uses of them.
SERVER = """
#include "world/data/records.h"
Rec gRec;
OBJECT_DATA gObj;
int Use(int);
void Fill(int32_t& into);
void Point(int32_t* into);
void Look(const int32_t& at);
void Send(const void* bytes, int length);
template <int32_t Rec::*F> void Store(Rec& r, int v) { r.*F = v; }
#define SET_FIELD(field) gRec.field = Use(7)

void gObjResetRecord(Rec& r) { r.SlotReset = 5; }
void NothingCallsThis(Rec& r) { r.Uncalled = Use(1); }

void Play(const uint8_t* frame, Rec& other)
{
    gRec.Assigned = Use(1);
    gRec.OnlyZeroed = 0;
    Fill(gRec.ByRef);
    Point(&gRec.ByPointer);
    std::memcpy(&gRec.Copied, frame, 4);
    gRec.Compound += Use(2);
    gRec.NeverRead = Use(3);
    ++gRec.Tally;
    gRec.SelfCopy = other.SelfCopy;
    Look(gRec.ConstRef);
    Rec* table = &gRec;
    auto& o = table[0];
    o.AutoRef = Use(4);
    Store<&Rec::ByMember>(gRec, 5);
    SET_FIELD(Macro);
    std::strncpy(gRec.Name, "x", 9);
    gRec.Lock.Lock();
    ++gObj.Counted;
    gObj.Restarted++;
    if (gObj.Restarted > 3)
        gObj.Restarted = 0;
    Pair p{Use(1), Use(2)};
    Wire w{};
    w.Code = Use(6);
    Send(&w, sizeof(w));
    Ctor c(Use(5));
    Sent s;
    std::memcpy(&s, frame, sizeof(s));
    Use(p.First + p.Second + c.Value + s.A + s.B);
    Use(gRec.Assigned + gRec.OnlyZeroed + gRec.SlotReset + gRec.TestOnly + gRec.Uncalled + gRec.ByRef);
    Use(gRec.ByPointer + gRec.Copied + gRec.Compound + gRec.Tally + gRec.SelfCopy + gRec.Designated);
    Use(gRec.ByMember + gRec.AutoRef + gRec.Macro + gRec.ConstRef + gRec.Name[0]);
    Use(gObj.Counted + gObj.Restarted + gObj.Life + gObj.GroupRead + gRec.Kept);
}

Ways gWays;
int32_t& CounterOf(bool a) { return a ? gWays.CounterA : gWays.CounterB; }
void MoreWays(bool a)
{
    (a ? gWays.Left : gWays.Right) = Use(9);
    CounterOf(a) = Use(10);
    int32_t* slots[1] = {&gWays.Listed};
    *slots[0] += Use(11);
    Use(gWays.Left + gWays.Right + gWays.CounterA + gWays.CounterB + gWays.Listed);
}

Rec Make() { return Rec{.Designated = Use(8)}; }
void Initialise(Agg& a) { a = {Use(1)}; Use(a.Initialised + a.Later); }
int main() { Rec r; Agg a; Play(nullptr, r); Make(); Initialise(a); gObjResetRecord(r); MoreWays(true); return 0; }
"""

TESTS = """
#include "world/data/records.h"
void TestWrites() { gRec.TestOnly = 3; gObj.Life = 4; gObj.Flag = 2; }
"""

# Member, and what the check must find: "unset", "unread" or None (given a value and read).
CASES = [
    ("Rec::Assigned", None),             # assigned a value, read
    ("Rec::OnlyZeroed", "unset"),        # only ever put back to its initial value
    ("Rec::SlotReset", "unset"),         # only the slot reset gives it a value
    ("Rec::TestOnly", "unset"),          # only a test writes it
    ("Rec::Uncalled", "unset"),          # written in a routine nothing calls
    ("Rec::ByRef", None),                # handed to a non-const reference
    ("Rec::ByPointer", None),            # its address handed to a non-const pointer
    ("Rec::Copied", None),               # memcpy into it
    ("Rec::Compound", None),             # += a computed value
    ("Rec::NeverRead", "unread"),        # written, never read
    ("Rec::Tally", None),                # counted: a value on a record that is not the object's
    ("Rec::SelfCopy", "unset"),          # only copied from the same member of another record
    ("Rec::ConstRef", "unset"),          # a const reference only reads
    ("Rec::Designated", None),           # a designated initialiser
    ("Agg::Initialised", None),          # the first item of an aggregate's braced list
    ("Agg::Later", "unset"),             # beyond the list's items
    ("Rec::ByMember", None),             # a pointer to member handed to a routine that writes through it
    ("Rec::AutoRef", None),              # through `auto&` of an element
    ("Rec::Macro", None),                # written by a macro
    ("Rec::Name", None),                 # strncpy into an array member
    ("Rec::Lock", None),                 # a lock holds no value
    ("Rec::Kept", "unset"),              # listed below: kept on purpose
    ("Group::Counted", "unset"),         # the object's counter that nothing restarts
    ("Group::Restarted", None),          # the object's counter that the server restarts
    ("Group::GroupRead", "unset"),       # read, never written
    ("OBJECT_DATA::Life", "unset"),      # read; only a test writes it
    ("OBJECT_DATA::Flag", "unread"),     # only a test writes it and nothing reads it
    ("Pair::First", None),               # aggregate initialisation by position
    ("Wire::Code", None),                # set, and the record is sent whole as bytes
    ("Wire::Pad", "unset"),              # sent whole, but nothing ever gives it a value
    ("Ctor::Value", None),               # a constructor's initialiser list
    ("Sent::A", None),                   # the record filled whole by memcpy
    ("Ways::Left", None),                # `(c ? a.m : b.m) = value`
    ("Ways::Right", None),
    ("Ways::CounterA", None),            # written through a routine that returns a reference to it
    ("Ways::CounterB", None),
    ("Ways::Listed", None),              # its address kept in a list of pointers
]


def tree(tmp_path, record_text):
    for path, text in (("world/data/records.h", RECORDS), ("world/objects/play.cpp", SERVER),
                       ("tests/world/play_test.cpp", TESTS), ("scripts/fields_kept.txt", record_text)):
        target = tmp_path / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(textwrap.dedent(text))
    return tmp_path


def run(root, *args):
    return subprocess.run([sys.executable, CHECK, "--root", str(root), *args], capture_output=True, text=True,
                          timeout=120)


@pytest.fixture(scope="module")
def found(tmp_path_factory):
    root = tree(tmp_path_factory.mktemp("fields"), "")
    done = run(root, "--list")
    assert done.returncode == 0, done.stdout + done.stderr
    out = {}
    for line in done.stdout.splitlines():
        m = re.match(r"^(unset|unread)\s+(\S+)", line)
        if m:
            out[m.group(2)] = m.group(1)
    return out


@pytest.mark.parametrize("member, kind", CASES, ids=[c[0] for c in CASES])
def test_sorts_each_use(found, member, kind):
    assert found.get(member) == kind, f"{member}: found {found.get(member)}, all: {sorted(found.items())}"


def test_no_finding_beyond_the_cases(found):
    expected = {m for m, k in CASES if k}
    assert set(found) == expected


LISTED = "\n".join(f"{k} {m} the fixture's gap" for m, k in CASES if k) + "\n"


def test_a_listed_tree_passes_and_an_unlisted_finding_fails(tmp_path):
    assert run(tree(tmp_path / "all", LISTED)).returncode == 0
    short = LISTED.replace("unset Rec::Kept the fixture's gap\n", "")
    done = run(tree(tmp_path / "short", short))
    assert done.returncode == 1
    assert "not listed: unset  Rec::Kept" in done.stderr


@pytest.mark.parametrize("line, message", [
    ("unset Rec::Assigned it has a value now", "unset Rec::Assigned is no longer so"),
    ("unread Rec::Kept the kind differs", "unread Rec::Kept is no longer so"),
    ("unset Rec::Kept", "expected `unset|unread Class::member reason`"),
    ("unset Rec::Kept twice", "unset Rec::Kept stands twice"),
], ids=["stale", "other kind", "no reason", "twice"])
def test_a_line_that_is_wrong_fails(tmp_path, line, message):
    done = run(tree(tmp_path, LISTED + line + "\n"))
    assert done.returncode == 1
    assert message in done.stderr
