#!/usr/bin/env python3
"""The project's benchmark (README.md beside this file says how to run it and what it prints).

Starts Kestrin, Tavish and Valdor on the sample data in var/bench/ with a private PostgreSQL cluster, creates the
bench accounts and characters by SQL, and measures, each next to a baseline of the same run:
  engine   frames the world server's client engine answers a second, against the echo server of
           tools/bench/echo_server.cpp with and without a process-wide lock around its handler;
  stand    N players standing in the start town: the world server's CPU a second and its longest
           once-a-second pass (the "[Perf]" lines it logs once a minute), then all leave at once and the
           time until every character is saved;
  start    the world server's start until its port opens, and its resident memory, against one with 50 slots;
  walk     M players walking a step a second and chatting: chat round trip p50/p99, walks answered,
           CPU, longest pass, and the mass log-out at the end;
  fight    M players in the world, F of them each striking a monster once a second and the others walking and
           chatting: the blow's round trip to its damage message, and the chat's;
  saves    character saves sent straight to Kestrin's storage service, a second, against pgbench running the
           same transaction (the save's statements) on the same cluster, prepared and in the simple protocol,
           plain one-row updates, and the ODBC driver alone running Kestrin's statement (bench_odbc_save);
  login    a log-in storm: N clients send their log-in at one moment (login_storm.py beside this file).
"""
import argparse
import os
import random
import re
import resource
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path[:0] = [str(ROOT), str(ROOT / "tools"), str(ROOT / "scripts")]
import hash_password  # noqa: E402
import login_storm  # noqa: E402
from supervise import bound_inodes  # noqa: E402
from tests.client import kestrin_peer as ks  # noqa: E402
from tests.client import valdor_client as vc  # noqa: E402

BIN = ROOT / "build" / "bin"
SERVERS = BIN  # where Valdor, Kestrin and Tavish come from (--bin)
WORK = ROOT / "var" / "bench"
PASSWORD = "bench123"
ACCOUNT_PREFIX, NAME_PREFIX = "bench", "bn"  # bench00001 / bn00001
TOWN = (110, 96, 171, 157)  # the start town's safe zone on map 0
FIELD = (160, 2)  # the north-west corner of open ground on map 0, outside the town
FIELD_BLOCKS = (31, 16)  # its blocks of 3 x 3 cells: 93 cells wide, 48 high
WEST_BLOCKS = 16  # the field's west square, filled first: the first 2,048 fighters stand there
DUMMY_CLASS = 193  # the bench's own monster class: it never acts, roams nowhere and does not die in a phase
BLOCKED = 0x04 | 0x08
SEPARATED = 1.25  # the unlocked echo at least this much faster than the locked one: the pump drives the lock
DRIVE_MARK = 1.5  # what the drive's short probes look for: a margin over SEPARATED for the rounds' own spread


def log(text):
    print(f"[bench] {text}", flush=True)


def uptime():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


# ---- programs -------------------------------------------------------------------------------------------------

class Program:
    """A program whose output lines are kept with the time they came (time.monotonic, the clock the bench
    client prints)."""

    def __init__(self, name, args, cwd=None, stdin=False, env=None):
        self.name = name
        self.proc = subprocess.Popen(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     errors="replace", stdin=subprocess.PIPE if stdin else subprocess.DEVNULL, env=env)
        self.lines = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            with self.lock:
                self.lines.append((time.monotonic(), line.rstrip("\n")))

    def running(self):
        return self.proc.poll() is None

    def find(self, pattern, since=0.0):
        """Lines (time, text, match) matching the pattern, received at or after `since`."""
        rx = re.compile(pattern)
        with self.lock:
            return [(t, line, m) for t, line in self.lines if t >= since for m in [rx.search(line)] if m]

    def wait_for(self, pattern, timeout, since=0.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            found = self.find(pattern, since)
            if found:
                return found[0]
            if not self.running():
                self.reader.join(timeout=5)
                found = self.find(pattern, since)
                return found[0] if found else None
            time.sleep(0.05)
        return None

    def expect(self, pattern, timeout, since=0.0):
        found = self.wait_for(pattern, timeout, since)
        if found is None:
            raise SystemExit(f"[bench] {self.name}: {pattern!r} did not come within {timeout} s\n{self.tail()}")
        return found

    def tail(self, n=40):
        with self.lock:
            return "\n".join(f"  {self.name}| {line}" for _, line in self.lines[-n:])

    def cpu_seconds(self):
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def run_queue_seconds(self):
        """Seconds its threads have waited, runnable, for a core (the kernel's schedstat), summed; 0 where the kernel
        keeps none."""
        total = 0
        try:
            tasks = os.listdir(f"/proc/{self.proc.pid}/task")
        except OSError:
            return 0.0
        for task in tasks:
            try:
                with open(f"/proc/{self.proc.pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[1])
            except (OSError, IndexError, ValueError):
                pass
        return total / 1e9

    def stop(self, timeout=60):
        if self.running():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.reader.join(timeout=5)


def free_ports(n):
    """n ports below the range of outgoing connections, free on the loopback address for TCP and UDP."""
    with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
        low = int(f.read().split()[0])
    ports = []
    for port in random.sample(range(20000, low), low - 20000):
        ok = True
        for kind in (socket.SOCK_STREAM, socket.SOCK_DGRAM):
            with socket.socket(socket.AF_INET, kind) as s:
                try:
                    s.bind(("127.0.0.1", port))
                except OSError:
                    ok = False
        if ok:
            ports.append(port)
            if len(ports) == n:
                return ports
    raise SystemExit("[bench] no free ports")


def wait_listening(port, program, timeout=120, poll=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if bound_inodes("tcp", port):
            return
        if not program.running():
            raise SystemExit(f"[bench] {program.name} ended before port {port} opened\n{program.tail()}")
        time.sleep(poll)
    raise SystemExit(f"[bench] port {port} of {program.name} never opened\n{program.tail()}")


# ---- settings files -------------------------------------------------------------------------------------------

def set_ini(path, sections):
    """Sets keys of INI sections ({section: {key: value}}), keeping all else; missing keys go to their section."""
    lines = Path(path).read_text(encoding="latin-1").splitlines()
    wanted = {s.lower(): dict(v) for s, v in sections.items()}
    out, current, done = [], None, set()

    def flush():
        if current in wanted:
            out.extend(f"{k} = {v}" for k, v in wanted[current].items() if (current, k) not in done)
            done.update((current, k) for k in wanted[current])

    for line in lines:
        stripped = line.strip()
        if stripped.startswith("["):
            flush()
            current = stripped.strip("[]").lower()
        elif current in wanted and "=" in line and not stripped.startswith(";"):
            key = line.split("=", 1)[0].strip()
            if key in wanted[current]:
                out.append(f"{key} = {wanted[current][key]}")
                done.add((current, key))
                continue
        out.append(line)
    flush()
    for name, values in sections.items():
        if not any(s == name.lower() for s, _ in done):
            out += ["", f"[{name}]"] + [f"{k} = {v}" for k, v in values.items()]
    Path(path).write_text("\n".join(out) + "\n", encoding="latin-1")


def set_server_port(path, code, port):
    text, n = re.subn(rf'(<Server Code="{code}"[^>]*Port=")\d+(")', rf"\g<1>{port}\g<2>",
                      Path(path).read_text(encoding="latin-1"))
    if n != 1:
        raise SystemExit(f"[bench] no server {code} in {path}")
    Path(path).write_text(text, encoding="latin-1")


def hex_setting(path, key, default):
    """A 64-digit hex key of [ValdorInfo] in Valdor.ini, or the built-in value (as the world server reads it)."""
    for line in Path(path).read_text(encoding="latin-1").splitlines():
        if "=" in line and line.split("=", 1)[0].strip().lower() == key.lower():
            value = line.split("=", 1)[1].strip()
            if re.fullmatch(r"[0-9A-Fa-f]{64}", value):
                return value
    return default


DEFAULT_KEY = "9bc33b7c6c9c5cd34c19f72bbad6a09e572a4f11e8e77374da73318d334166a6"
DEFAULT_XOR = "2a8c32840bffe16bf94a10d903088f9cf3c0ede26132ed647349f0f1bcaed3fe"


# ---- the database ---------------------------------------------------------------------------------------------

class Database:
    def __init__(self, env, name):
        self.env = env
        self.name = name

    def psql(self, sql, db=None):
        out = subprocess.run(["psql", "-X", "-q", "-At", "-v", "ON_ERROR_STOP=1", "-d", db or self.name],
                             input=sql, capture_output=True, text=True, env=self.env, timeout=600)
        if out.returncode != 0:
            raise SystemExit(f"[bench] psql failed: {out.stderr.strip()}")
        return out.stdout.strip()

    def txid(self):
        return int(self.psql("SELECT txid_current();"))

    def saved_since(self, txid, first, count):
        """Characters of the range whose row was written by a transaction after txid."""
        return int(self.psql(
            f"SELECT count(*) FROM vyronline.character WHERE name >= '{NAME_PREFIX}{first:05d}' AND "
            f"name <= '{NAME_PREFIX}{first + count - 1:05d}' AND xmin::text::bigint > {txid};"))

    def txid_and_clock(self):
        """The current transaction id and the server's clock (epoch seconds), for a range of saves to come."""
        txid, clock = self.psql("SELECT txid_current(), extract(epoch FROM clock_timestamp());").split("|")
        return int(txid), float(clock)

    def commit_times(self, txid, first, count):
        """(first, last) commit time, epoch seconds on the server's clock, of the range's saves after txid."""
        first_t, last_t = self.psql(
            f"SELECT extract(epoch FROM min(t)), extract(epoch FROM max(t)) FROM (SELECT "
            f"pg_xact_commit_timestamp(xmin) AS t FROM vyronline.character WHERE name >= '{NAME_PREFIX}{first:05d}' "
            f"AND name <= '{NAME_PREFIX}{first + count - 1:05d}' AND xmin::text::bigint > {txid}) AS saved;").split("|")
        return float(first_t), float(last_t)

    def wait_saved(self, txid, first, count, since, timeout=180, poll=0.05):
        """Seconds from `since` until every character of the range is saved; None on time-out."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.saved_since(txid, first, count) >= count:
                return time.monotonic() - since
            time.sleep(poll)
        return None


def blocked(terrain, x, y):
    """Whether no character may stand on the cell (the terrain file's 3-byte head, then a byte a cell)."""
    return terrain[3 + y * 256 + x] & BLOCKED


def open_cells(terrain, area):
    """Cells of the area (left, top, right, bottom) where a character may stand and step east and back."""
    left, top, right, bottom = area
    cells = []
    for y in range(top, bottom + 1):
        for x in range(left, right):
            if not blocked(terrain, x, y) and not blocked(terrain, x + 1, y):
                cells.append((x, y))
    if not cells:
        raise SystemExit(f"[bench] no open cell in {area}")
    return cells


def create_characters(db, count, cells):
    """count accounts with one character each, spread over the cells; the password record made with 1000
    iterations (Kestrin.ini of the bench asks for no more, so no log-in renews it)."""
    record = hash_password.make_record(PASSWORD, 1000)
    values = ",".join(f"({k},{x},{y})" for k, (x, y) in enumerate(cells))
    db.psql(f"""
DELETE FROM vyronline.AccountCharacter WHERE Id LIKE '{ACCOUNT_PREFIX}%';
DELETE FROM vyronline.Character WHERE AccountID LIKE '{ACCOUNT_PREFIX}%';
DELETE FROM vyronline.MEMB_INFO WHERE memb___id LIKE '{ACCOUNT_PREFIX}%';
CREATE TEMP TABLE cells (k int, x int, y int);
INSERT INTO cells VALUES {values};
INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code)
SELECT '{ACCOUNT_PREFIX}' || lpad(g::text, 5, '0'), convert_to('{record}', 'UTF8'), 0 FROM generate_series(1, {count}) g;
INSERT INTO vyronline.Character (Name, AccountID, cLevel, Class, Strength, Dexterity, Vitality, Energy, Money,
                                 Life, MaxLife, Mana, MaxMana, MapNumber, MapPosX, MapPosY)
SELECT '{NAME_PREFIX}' || lpad(g::text, 5, '0'), '{ACCOUNT_PREFIX}' || lpad(g::text, 5, '0'), 50, 0, 60, 60, 60, 60,
       1000, 500, 500, 200, 200, 0, c.x, c.y
FROM generate_series(1, {count}) g JOIN cells c ON c.k = g % {len(cells)};
INSERT INTO vyronline.AccountCharacter (Id, GameID1)
SELECT '{ACCOUNT_PREFIX}' || lpad(g::text, 5, '0'), '{NAME_PREFIX}' || lpad(g::text, 5, '0') FROM generate_series(1, {count}) g;
ANALYZE vyronline.character;
""")


def fight_layout(count, terrain):
    """Monsters on a 3-cell grid over the open field, each with up to eight fighters on the cells around it:
    ([(x, y) of each monster], [(x, y) of each fighter]). The field's west square (WEST_BLOCKS wide) fills first,
    then its east part; a block with a cell no character may stand on is passed over."""
    def block_open(bx, by):
        left, top = FIELD[0] + 3 * bx, FIELD[1] + 3 * by
        return not any(blocked(terrain, x, y) for y in range(top, top + 3) for x in range(left, left + 3))

    wide, high = FIELD_BLOCKS
    order = ([(bx, by) for by in range(high) for bx in range(WEST_BLOCKS)] +
             [(bx, by) for by in range(high) for bx in range(WEST_BLOCKS, wide)])
    blocks = [b for b in order if block_open(*b)]
    if 8 * len(blocks) < count:
        raise SystemExit(f"[bench] the field holds {8 * len(blocks)} fighters, not {count}")
    monsters = [(FIELD[0] + 1 + 3 * bx, FIELD[1] + 1 + 3 * by) for bx, by in blocks[:-(-count // 8)]]
    around = [(dx, dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dx or dy]
    fighters = [(mx + dx, my + dy) for mx, my in monsters for dx, dy in around][:count]
    return monsters, fighters


def add_fight_monsters(data, monsters):
    """The bench's monster class and its spawns in the bench's copy of the monster files."""
    path = data / "Monsters" / "MonsterList.xml"
    text = path.read_text(encoding="utf-8")
    dummy = (f'    <Monster Index="{DUMMY_CLASS}" Name="Bench Dummy" Level="50" HP="100000000" MP="0" DamageMin="0" '
             'DamageMax="0" Defense="10" MagicDefense="0" AttackRate="0" BlockRate="10" MoveRange="0" AttackType="0" '
             'AttackRange="0" ViewRange="0" MoveSpeed="400" AttackSpeed="1600" RegenTime="10" Attribute="0" '
             'ItemDropRate="0" MoneyDropRate="0" MaxItemLevel="0" MonsterSkill="0" />\n')
    path.write_text(text.replace("</MonsterList>", dummy + "</MonsterList>"), encoding="utf-8")
    path = data / "Monsters" / "MonsterSpawn.xml"
    text = path.read_text(encoding="utf-8")
    spots = "".join(f'            <Spawn Index="{DUMMY_CLASS}" Distance="0" StartX="{x}" StartY="{y}" Dir="3" />\n'
                    for x, y in monsters)
    head = '<Map Number="0">\n'
    if head not in text:
        raise SystemExit(f"[bench] no map 0 in {path}")
    path.write_text(text.replace(head, head + '        <Spot Type="0">\n' + spots + "        </Spot>\n", 1),
                    encoding="utf-8")


def place_characters(db, cells):
    """Characters 1..len(cells) onto the cells of map 0."""
    values = ",".join(f"({k + 1},{x},{y})" for k, (x, y) in enumerate(cells))
    db.psql(f"""
CREATE TEMP TABLE places (k int, x int, y int);
INSERT INTO places VALUES {values};
UPDATE vyronline.Character c SET MapNumber = 0, MapPosX = p.x, MapPosY = p.y
FROM places p WHERE c.Name = '{NAME_PREFIX}' || lpad(p.k::text, 5, '0');
""")


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


# The save's transaction as Kestrin ran it before its save became one statement, for pgbench, the baseline: one
# character a transaction, drawn at random; the three blobs travel as parameters of each execution, as Kestrin's
# do (pgbench -D puts them into :inventory and so on).
SAVE_COLUMNS = """cLevel=50, mLevel=0, Class=0, LevelUpPoint=0, mlPoint=0, Experience=0, mlExperience=0,
  mlNextExp=0, Strength=60, Dexterity=60, Vitality=60, Energy=60, Money=1000, Life=500, MaxLife=500, Mana=200,
  MaxMana=200, MapNumber=0, MapPosX=130, MapPosY=120, MapDir=0, PkCount=0, PkLevel=3, PkTime=0, Leadership=0,
  ChatLimitTime=0, RESETS=0, Married=0, MarryName='', WinDuels=0, LoseDuels=0, BlockChatTime=0, PenaltyMask=0,
  Ruud=0, PlayGuide=0, FruitAddPoint=0, FruitSubPoint=0, GRANDRESET=0, GRBonusSTR=0, GRBonusAGI=0, GRBonusVIT=0,
  GRBonusENE=0, GRBonusCMD=0, CustomQuestOn=0, GiftItem=0, AutoReset=0, QuestIndex=0, QuestVar=0, QuestState=0"""
SAVE_BLOBS = {"inventory": ks.INVENTORY_SIZE, "magic": ks.MAGIC_LIST_SIZE, "quest": ks.QUEST_SIZE}


def save_script(count):
    name = f"'{NAME_PREFIX}' || lpad(:n::text, 5, '0')"
    return f"""\\set n random(1, {count})
BEGIN;
SELECT AccountID FROM vyronline.character WHERE Name = {name};
UPDATE vyronline.character SET {SAVE_COLUMNS}
  WHERE Name = {name};
UPDATE vyronline.character SET Inventory = :inventory::bytea WHERE Name = {name};
UPDATE vyronline.character SET MagicList = :magic::bytea WHERE Name = {name};
UPDATE vyronline.character SET Quest = :quest::bytea WHERE Name = {name};
COMMIT;
"""


# Kestrin's save as it runs now, for pgbench: the one UPDATE of the columns and the three blobs that names the
# owner, a transaction of its own, every value a parameter of the prepared statement as Kestrin binds it; the
# values are those of the bench's save frames (the money differs from character to character, the others come
# from -D, one_statement_variables), but for the empty name of the spouse, which pgbench takes from no variable.
def one_statement_save_script(count):
    name = f"'{NAME_PREFIX}' || lpad(:n::text, 5, '0')"
    account = f"'{ACCOUNT_PREFIX}' || lpad(:n::text, 5, '0')"
    values = ", ".join(f"{column}=:{column.lower()}" if value else f"{column}=''" for column, value in save_columns())
    return f"""\\set n random(1, {count})
\\set money 1000 + :n
UPDATE vyronline.character SET {values},
  Inventory = :inventory, MagicList = :magic, Quest = :quest
  WHERE Name = {name} AND AccountID = {account};
"""


REAL_COLUMNS = {"Life", "MaxLife", "Mana", "MaxMana"}  # bound as doubles by the storage server


def odbc_save_statement():
    """The statement file of bench_odbc_save: the one-statement save with a mark for each value, then each mark's
    value as the storage server binds it."""
    columns = save_columns()
    marks = ["money" if column == "Money" else f"{'real' if column in REAL_COLUMNS else 'int'} {value}" if value
             else "text " for column, value in columns]
    values = ", ".join(f"{column}=?" for column, _ in columns)
    statement = f"UPDATE Character SET {values}, Inventory=?, MagicList=?, Quest=? WHERE Name=? AND AccountID=?"
    blobs = [f"hex {size}" for size in SAVE_BLOBS.values()]
    return "\n".join([statement, *marks, *blobs, "name", "account"]) + "\n"


def save_columns():
    """(column, value) of SAVE_COLUMNS, the empty text as an empty value."""
    pairs = (c.strip().split("=") for c in SAVE_COLUMNS.split(","))
    return [(column, "" if value == "''" else value) for column, value in pairs]


def one_statement_variables():
    return [f"-D{column.lower()}={value}" for column, value in save_columns() if value and column != "Money"] + \
        save_variables()


def save_variables(quoted=False):
    """The blobs' values: sent as parameters in the prepared protocol, written into the statement (so quoted) in
    the simple one."""
    quote = "'" if quoted else ""
    return [f"-D{var}={quote}\\x{'ff' * size}{quote}" for var, size in SAVE_BLOBS.items()]


def children_cpu_seconds():
    """CPU seconds of the bench's children that have ended (pgbench's runs among them)."""
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def pgbench(env, db, script, seconds, variables=(), clients=1, protocol="prepared", transactions=None):
    """tps of the script, run for `seconds`, or for `transactions` transactions of each client when given."""
    path = WORK / "pgbench.sql"
    path.write_text(script)
    exe = shutil.which("pgbench") or next(iter(sorted(Path("/usr/lib/postgresql").glob("*/bin/pgbench"))), None)
    length = ["-t", str(transactions)] if transactions else ["-T", str(seconds)]
    out = subprocess.run([str(exe), "-n", "-M", protocol, "-c", str(clients), "-j", str(clients), *length,
                          *variables, "-f", str(path), db], capture_output=True, text=True, env=env)
    m = re.search(r"tps = ([0-9.]+) \(without initial connection time\)", out.stdout)
    if out.returncode != 0 or not m:
        raise SystemExit(f"[bench] pgbench failed:\n{out.stdout}\n{out.stderr}")
    return float(m.group(1))


# ---- the bench client -----------------------------------------------------------------------------------------

def results(program):
    """{phase: {key: value}} of the RESULT lines."""
    out = {}
    for _, _, m in program.find(r"^RESULT (\S+) (.*)$"):
        values = {}
        for pair in m.group(2).split():
            if "=" in pair:
                k, v = pair.split("=", 1)
                try:
                    values[k] = float(v)
                except ValueError:
                    values[k] = v
        out[m.group(1)] = values
    return out


def step_time(program, name, timeout):
    return float(program.expect(rf"^STEP {re.escape(name)} ([0-9.]+)", timeout)[2].group(1))


def longest_in_phase(valdor, pattern, start, end):
    """The largest first number of the once-a-minute [Perf] lines matching the pattern whose minute lies inside
    [start, end]."""
    longest = None
    for t, _, m in valdor.find(pattern):
        if t - 60 >= start - 1 and t <= end + 1:
            longest = max(longest or 0, int(m.group(1)))
    return longest


def longest_pass(valdor, start, end):
    """The longest per-second pass of the minutes that lie inside [start, end], from the [Perf] lines: the time it
    held the world lock, in one hold or in several."""
    return longest_in_phase(valdor, r"\[Perf\] .* pass max (\d+) ms avg \d+ ms", start, end)


def longest_hold(valdor, start, end):
    """The longest hold of the world lock in the minutes inside [start, end]; None where the world server does not
    log it."""
    return longest_in_phase(valdor, r"\[Perf\] world lock held max (\d+) ms", start, end)


def client_writes(valdor, start, end):
    """The client engine's writes a second and frames a write of the last minute inside [start, end]; None where the
    world server does not log them or no minute lies inside."""
    found = None
    for t, _, m in valdor.find(r"\[Perf\] client writes (\d+) a second, ([0-9.]+) frames a write"):
        if t - 60 >= start - 1 and t <= end + 1:
            found = (int(m.group(1)), float(m.group(2)))
    return found


def client_verdict(own, p99):
    """Whether the bench client kept up while it measured a round trip's p99: its threads' CPU and how late their
    10 ms ticks ran (a read waits as long). It was itself the limit when that lateness reaches half the p99 and
    more than a tick's period, or a thread was busy nearly all the time: the figure is then the client's, not the
    server's."""
    if own is None:
        return "the bench client's own load unknown"
    text = (f"bench client {own['threads']:.0f} threads, CPU {own['cores']:.2f} cores (busiest thread "
            f"{own['busiest_thread'] * 100:.0f} % of a core), its ticks late p50 / p99 {own['tick_lag_p50_ms']:.1f} / "
            f"{own['tick_lag_p99_ms']:.1f} ms (max {own['tick_lag_max_ms']:.0f})")
    if own["tick_lag_p99_ms"] >= max(p99 / 2, 10) or own["busiest_thread"] >= 0.9:
        return f"{text}: THE BENCH CLIENT WAS ITSELF THE LIMIT, this p99 is the client's, not the server's"
    return f"{text}: it kept up"


class Bench:
    def __init__(self, args, steps):
        self.args = args
        self.steps = steps
        self.rows = []  # (what, measured, baseline, target and verdict, load)
        self.programs = []

    def start(self, name, argv, cwd=None, stdin=False, env=None):
        p = Program(name, argv, cwd, stdin, env)
        self.programs.append(p)
        return p

    def client(self, *extra):
        a = self.args
        return [str(BIN / "bench_client"), *extra, "--port", str(self.valdor_port), "--threads", str(a.threads),
                "--key", self.key, "--xor", self.xor]

    # -- set-up --

    def set_up(self):
        a = self.args
        if shutil.which("pgbench") is None and not list(Path("/usr/lib/postgresql").glob("*/bin/pgbench")):
            subprocess.run([str(ROOT / "scripts" / "install-deps.sh"), "postgresql-contrib"], check=True)
        if not a.no_build:
            env = dict(os.environ, JOBS=os.environ.get("JOBS", "4"))
            subprocess.run([str(ROOT / "scripts" / "build.sh"), "Valdor", "Kestrin", "Tavish", "bench_client",
                            "bench_echo_server"], check=True, env=env)
        run = WORK / "run"
        if run.exists():
            shutil.rmtree(run)
        run.mkdir(parents=True)
        shutil.copytree(ROOT / "data", run, dirs_exist_ok=True)
        self.run = run

        pg = WORK / "pg"
        self.pg = pg
        env = self.start_cluster()
        # The saves step times its saves by their commit times, which the cluster keeps only when asked.
        if self.db.psql("SHOW track_commit_timestamp;", db="postgres") != "on":
            self.db.psql("ALTER SYSTEM SET track_commit_timestamp = on;", db="postgres")
            subprocess.run([str(ROOT / "scripts" / "pg-cluster.sh"), "stop", str(pg)], check=True)
            env = self.start_cluster()
        self.db.psql('DROP DATABASE IF EXISTS "bench" WITH (FORCE);', db="postgres")
        subprocess.run([str(ROOT / "scripts" / "db-apply.sh"), "bench"], check=True, env=env,
                       stdout=subprocess.DEVNULL)

        pellam, kestrin, quorin, valdor, tavish_tcp, tavish_udp = free_ports(6)
        self.kestrin_port, self.valdor_port = kestrin, valdor
        set_ini(run / "Kestrin" / "Kestrin.ini", {
            "SETTINGS": {"PellamPort": pellam, "KestrinPort": kestrin, "ExKestrinPort": quorin,
                         # Every statement is also in SQL_LOG; echoing each to the console is for debugging.
                         "DisplayAllQueries": 0},
            "SQL": {"SQLServerName": env["PGHOST"], "SQLPort": env["PGPORT"], "SQLDatabase": "bench",
                    "User": env["PGUSER"], "Pass": "", "PasswordHashIterations": 1000}})
        players = max(a.players, a.walkers, a.fighters, a.pump_connections, a.storm) + 100
        set_ini(run / "Valdor" / "Valdor.ini", {"ValdorInfo": {
            "PellamPort": pellam, "KestrinPort": kestrin, "QuorinPort": quorin, "ValdorPort": valdor,
            "TavishPort": tavish_udp, "PlayerCount": players}})
        # The bench's clients send more than a person does, and answer no client checks.
        set_ini(run / "Data" / "AntiHack.ini", {"AntiHack": {"PacketLimit": 100000000,
                                                              "AntiHackBreachDisconnectUser": 0}})
        for info in ("MapServerInfo.xml", "MapServerInfo.ini"):
            set_server_port(run / "Data" / info, 0, valdor)
        set_server_port(run / "Tavish" / "ServerList.xml", 0, valdor)
        set_ini(run / "Tavish" / "Tavish.ini", {"Config": {"TCP_PORT": tavish_tcp, "UDP_PORT": tavish_udp}})
        self.key = hex_setting(run / "Valdor" / "Valdor.ini", "PacketCipherKey", DEFAULT_KEY)
        self.xor = hex_setting(run / "Valdor" / "Valdor.ini", "FrameXorTable", DEFAULT_XOR)
        version = re.search(r'Version="([^"]*)"', (run / "Data" / "MapServerInfo.xml").read_text()).group(1)
        parts = (version.split(".") + ["", "", ""])[:3]
        self.version = (parts[0][:1] + parts[1][:2] + parts[2][:2] + "00000")[:5]
        self.serial = re.search(r'Serial="([^"]*)"', (run / "Data" / "MapServerInfo.xml").read_text()).group(1)

        terrain = (run / "Data" / "Maps" / "MapTerrains" / "Town.att").read_bytes()
        self.characters = max(a.players, a.walkers, a.fighters, a.saves)
        log(f"creating {self.characters} accounts and characters")
        create_characters(self.db, self.characters, open_cells(terrain, a.area))
        if "fight" in self.steps:
            self.fight_field = fight_layout(a.fighters, terrain)
            add_fight_monsters(run / "Data", self.fight_field[0])

        # The cluster's password through the environment (the driver takes PGPASSWORD), not in the settings file.
        self.kestrin = self.start("Kestrin", [str(SERVERS / "Kestrin"), "--workdir", str(run / "Kestrin"),
                                              "--headless"],
                                  env={k: v for k, v in env.items() if k != "PGOPTIONS"})
        wait_listening(kestrin, self.kestrin)
        self.tavish = self.start("Tavish", [str(SERVERS / "Tavish"), "--workdir", str(run / "Tavish"), "--headless"])
        wait_listening(tavish_tcp, self.tavish)
        small = None
        load = uptime()
        if "start" in self.steps:
            # The baseline: the same world with 50 player slots, started and stopped before the measured one.
            shutil.copytree(run / "Valdor", run / "Valdor50")
            set_ini(run / "Valdor50" / "Valdor.ini", {"ValdorInfo": {"ValdorPort": free_ports(1)[0], "PlayerCount": 50}})
            small = self.start_valdor(run / "Valdor50", "Valdor50")
            small[0].stop()
        self.valdor, seconds, resident = self.start_valdor(run / "Valdor", "Valdor")
        self.start_figures = (players, seconds, resident, small)
        self.start_load = load
        log(f"Kestrin, Tavish and Valdor up (PlayerCount {players}, port open after {seconds:.2f} s, resident "
            f"{resident:.0f} MB); load {uptime()}")

    def start_valdor(self, workdir, name):
        """Valdor started in the folder: (program, seconds until its port opened, resident MB then)."""
        port = int(re.search(r"(?mi)^ValdorPort\s*=\s*(\d+)", (workdir / "Valdor.ini").read_text()).group(1))
        t0 = time.monotonic()
        program = self.start(name, [str(SERVERS / "Valdor"), "--workdir", str(workdir), "--headless"])
        wait_listening(port, program, timeout=300, poll=0.01)
        return program, time.monotonic() - t0, resident_mb(program.proc.pid)

    def start_cluster(self):
        subprocess.run([str(ROOT / "scripts" / "pg-cluster.sh"), "start", str(self.pg)], check=True)
        env = dict(os.environ)
        for line in (self.pg / "cluster.env").read_text().splitlines():
            k, v = line.split("=", 1)
            env[k] = v
        env["PGOPTIONS"] = "-c client_min_messages=warning"
        self.env = env
        self.db = Database(env, "bench")
        return env

    def tear_down(self):
        for p in reversed(self.programs):
            p.stop()
        if getattr(self, "pg", None) is not None and not self.args.keep:
            subprocess.run([str(ROOT / "scripts" / "pg-cluster.sh"), "stop", str(self.pg)])

    def row(self, what, measured, baseline="", judged="", load=None):
        """One figure with its baseline and its target; load: the machine's load when its step began (now when
        not given)."""
        load = load or uptime()
        self.rows.append((what, measured, baseline, judged, load))
        log(f"{what}: {measured} {baseline} {judged} (load {load})")

    # -- measurements --

    def pump(self, port, answered_every, seconds, window, greeting=True):
        a = self.args
        argv = [str(BIN / "bench_client"), "pump", "--port", str(port), "--connections", str(a.pump_connections),
                "--window", str(window), "--answered-every", str(answered_every), "--seconds",
                str(seconds), "--threads", str(a.pump_threads), "--xor", self.xor]
        p = self.start("pump", argv + ([] if greeting else ["--no-greeting"]))
        p.proc.wait(timeout=seconds + 120)
        p.reader.join(timeout=5)
        r = results(p).get("pump")
        if r is None or r["failures"]:
            raise SystemExit(f"[bench] the pump failed\n{p.tail()}")
        return r["frames_per_s"]

    def drive(self, echoes):
        """The frames in flight a connection that set the servers' rate rather than the pump's: from --pump-window,
        doubled until the unlocked echo answers DRIVE_MARK times the locked one's frames or --pump-window-max is
        reached. (window, [(window, locked, unlocked) of each probe])."""
        a = self.args
        window, probes = a.pump_window, []
        while True:
            locked, unlocked = (self.pump(echoes[k][0], 1, a.pump_probe_seconds, window) for k in (True, False))
            probes.append((window, locked, unlocked))
            log(f"engine drive: {window} frames in flight a connection: echo locked {locked:,.0f}, unlocked "
                f"{unlocked:,.0f} ({unlocked / locked:.2f}x); load {uptime()}")
            if unlocked >= DRIVE_MARK * locked or window * 2 > a.pump_window_max:
                return window, probes
            window *= 2

    def engine(self):
        a = self.args
        load = uptime()
        log(f"engine: {a.pump_connections} connections, {a.pump_threads} pump threads, from {a.pump_window} frames "
            f"in flight a connection, {a.pump_rounds} rounds; load {load}")
        kinds = {"answered": 1, "mostly dropped (7 of 8)": 8}
        echoes = {}
        for locked in (True, False):
            port = free_ports(1)[0]
            echo = self.start("echo", [str(BIN / "bench_echo_server"), "--port", str(port), "--threads", "16",
                                       "--xor", self.xor] + (["--locked"] if locked else []))
            wait_listening(port, echo)
            echoes[locked] = (port, echo)
        window, probes = self.drive(echoes)
        # The servers take turns within each round, so that a change of the machine's load between rounds weighs
        # on all three alike; the ratio is the median of the rounds' own ratios.
        seconds = a.pump_seconds / a.pump_rounds
        rates = {k: {"valdor": [], True: [], False: []} for k in kinds}
        for round_ in range(a.pump_rounds):
            for k, every in kinds.items():
                rates[k]["valdor"].append(self.pump(self.valdor_port, every, seconds, window))
                for locked in (True, False):
                    rates[k][locked].append(self.pump(echoes[locked][0], every, seconds, window))
            log(f"engine round {round_ + 1}: " + "; ".join(
                f"{k} {rates[k]['valdor'][-1]:,.0f} / locked {rates[k][True][-1]:,.0f} "
                f"= {rates[k]['valdor'][-1] / rates[k][True][-1]:.2f}x, unlocked {rates[k][False][-1]:,.0f}"
                for k in kinds) + f"; load {uptime()}")
        for _, echo in echoes.values():
            echo.stop()
        drive = (f"{window} frames in flight on each of {a.pump_connections} connections, {a.pump_threads} pump "
                 f"threads (drive: " + ", ".join(f"{w}: {u / l:.2f}x" for w, l, u in probes) + ")")
        unseparated = (f"THE DRIVE DID NOT SEPARATE THE LOCKED AND THE UNLOCKED ECHO ({window} frames in flight, "
                       f"at most {a.pump_window_max}): the pump set their rate, so a ratio against the locked echo "
                       "says nothing about the lock")
        for k in kinds:
            r = rates[k]
            ratios = [v / l for v, l in zip(r["valdor"], r[True])]
            ratio = statistics.median(ratios)
            locked, unlocked = statistics.median(r[True]), statistics.median(r[False])
            lock_ratios = [u / l for u, l in zip(r[False], r[True])]
            lock_ratio = statistics.median(lock_ratios)
            self.row(f"engine, frames {k} a second", f"{statistics.median(r['valdor']):,.0f}",
                     f"echo locked {locked:,.0f}, unlocked {unlocked:,.0f} (medians of {a.pump_rounds} rounds; "
                     f"{drive})",
                     f"{ratio:.2f}x of locked (rounds {', '.join(f'{x:.2f}' for x in ratios)}; target 1.0x): "
                     f"{'met' if ratio >= 1.0 else 'NOT met'}; "
                     f"{statistics.median(r['valdor']) / unlocked:.2f}x of unlocked"
                     + ("" if lock_ratio >= SEPARATED else f"; {unseparated}"), load)
            self.row(f"echo unlocked, frames {k} a second", f"{unlocked:,.0f}",
                     f"echo locked {locked:,.0f} (medians of {a.pump_rounds} rounds; {drive})",
                     f"{lock_ratio:.2f}x of locked (rounds {', '.join(f'{x:.2f}' for x in lock_ratios)}; target "
                     f">= {SEPARATED}x, the drive reaching the lock): "
                     + ("met" if lock_ratio >= SEPARATED else f"NOT met; {unseparated}"), load)

    def players(self, count, stand, walk, label, phase=None, seconds=0, extra=()):
        a = self.args
        load = uptime()
        argv = self.client("players", "--first", "1", "--count", str(count), "--stand", str(stand), "--walk",
                           str(walk), "--chat-every", str(a.chat_every), "--account-prefix", ACCOUNT_PREFIX,
                           "--name-prefix", NAME_PREFIX, "--password", PASSWORD, "--version", self.version,
                           "--serial", self.serial)
        client = self.start("client", argv + list(extra) + ["--connect-rate", str(a.login_rate)])
        found = client.expect(r"^RESULT entering", timeout=count / 20 + 300)
        entering = results(client)["entering"]
        resident = resident_mb(self.valdor.proc.pid)
        log(f"{label}: {entering['players']:.0f} of {count} entered in {entering['seconds']:.0f} s "
            f"({entering.get('failed', 0):.0f} failed){' ' + found[1].split(' failed=')[1] if entering.get('failed') else ''}")
        phase = phase or ("walk" if walk > 0 else "stand")
        start = step_time(client, phase, timeout=60 + (stand if phase != "stand" else 0))
        txid = self.db.txid()
        cpu0, t0 = self.valdor.cpu_seconds(), time.monotonic()
        waits0 = (self.valdor.run_queue_seconds(), client.run_queue_seconds())
        end = step_time(client, f"{phase}-end", timeout=(seconds or walk or stand) + 60)
        cpu1, t1 = self.valdor.cpu_seconds(), time.monotonic()
        waits1 = (self.valdor.run_queue_seconds(), client.run_queue_seconds())
        leaving = step_time(client, "leaving", timeout=60)
        saved = self.db.wait_saved(txid, 1, int(entering["players"]), leaving)
        client.proc.wait(timeout=120)
        client.reader.join(timeout=5)
        r = results(client)[phase]
        r.update(results(client).get(f"{phase}-attacks", {}))
        stayers = results(client).get(f"{phase}-stayers")
        own = results(client).get(f"{phase}-client")
        for _, line, _ in client.find(r"^RESULT \S+-(traffic|slowest)"):
            log(f"{label}: {line[7:]}")
        cores = (cpu1 - cpu0) / (t1 - t0)
        # Which side waited for a core on a busy machine: each side's threads' time runnable but not running.
        waited = (f"waiting for a core {(waits1[0] - waits0[0]) / (t1 - t0):.2f} thread-seconds a second (the bench "
                  f"client {(waits1[1] - waits0[1]) / (t1 - t0):.2f})")
        longest = longest_pass(self.valdor, start, end)
        hold = longest_hold(self.valdor, start, end)
        per_pass = (f"{longest} ms" if longest is not None else "no full minute in the phase")
        if hold is not None:
            per_pass += f", longest world-lock hold {hold} ms"
        writes = client_writes(self.valdor, start, end)
        if writes is not None:
            per_pass += f"; client writes {writes[0]:,} a second, {writes[1]:.1f} frames a write"
        return {"entered": entering["players"], "cores": cores, "waited": waited, "longest": longest,
                "per_pass": per_pass, "saved": saved, "result": r, "load": load, "resident": resident,
                "stayers": stayers, "client": client, "own": own, "start": start, "end": end, "hold": hold}

    def stand(self):
        a = self.args
        log(f"stand: {a.players} players in the town for {a.stand} s; load {uptime()}")
        s = self.players(a.players, a.stand, 0, "stand")
        ok = s["longest"] is not None and s["longest"] < 100 and s["entered"] == a.players
        self.row(f"{s['entered']:.0f} players standing: longest per-second pass", s["per_pass"],
                 f"CPU {s['cores']:.2f} cores", f"target < 100 ms: {'met' if ok else 'NOT met'}", s["load"])
        self.memory(s)
        self.mass_logout(s)

    def startup(self):
        slots, seconds, resident, small = self.start_figures
        if small is None:
            return
        ok = seconds < 1
        self.row(f"world server start-up, PlayerCount {slots:,}: port open after", f"{seconds:.2f} s",
                 f"PlayerCount 50: {small[1]:.2f} s", f"target < 1 s: {'met' if ok else 'NOT met'}", self.start_load)
        per_slot = (resident - small[2]) * 1024 / max(slots - 50, 1)
        self.row(f"resident memory at the port's opening, PlayerCount {slots:,}", f"{resident:,.0f} MB",
                 f"PlayerCount 50: {small[2]:,.0f} MB, so {per_slot:,.1f} KB a slot",
                 "target: growing with the players in the world, not with PlayerCount (the stand step)",
                 self.start_load)

    def memory(self, s):
        slots, _, resident, small = self.start_figures
        entered = max(s["entered"], 1)
        per_player = (s["resident"] - resident) * 1024 / entered
        judged = "target: a slot costs less than a tenth of a player in the world: "
        if small is None:
            judged += "no baseline (the start step did not run)"
        else:
            per_slot = (resident - small[2]) * 1024 / max(slots - 50, 1)
            judged += f"{per_slot:,.1f} against {per_player:,.1f} KB: {'met' if per_slot < per_player / 10 else 'NOT met'}"
        self.row(f"resident memory with {s['entered']:.0f} players in the world", f"{s['resident']:,.0f} MB",
                 f"at the port's opening {resident:,.0f} MB, so {per_player:,.1f} KB a player", judged, s["load"])

    def walk(self):
        a = self.args
        log(f"walk: {a.walkers} players walking and chatting (a line every {a.chat_every} s) for {a.walk} s; "
            f"load {uptime()}")
        s = self.players(a.walkers, 10, a.walk, "walk")
        r = s["result"]
        all_answered = r["walks"] > 0 and r["walks_answered"] >= r["walks"]
        # The hold is logged once a minute: a shorter phase cannot say whether it held. A pass is judged by its
        # holds: the per-second pass gives the lock away now and then, so its time is not one hold.
        timed = s["hold"] is not None
        ok = r["chat_p99_ms"] < 100 and all_answered and r["chats_answered"] > 0
        if timed:
            ok = ok and s["hold"] < 50
        verdict = "met" if ok and timed else "NOT met" if not ok else \
            "not judged: no full minute in the phase for the hold (walk longer than two minutes)"
        self.row(f"{s['entered']:.0f} players walking: chat round trip p50 / p99",
                 f"{r['chat_p50_ms']:.1f} / {r['chat_p99_ms']:.1f} ms (max {r['chat_max_ms']:.0f})",
                 f"walks answered {r['walks_answered']:.0f} of {r['walks']:.0f}, chat lines {r['chats_answered']:.0f}"
                 f" of {r['chats']:.0f}, CPU {s['cores']:.2f} cores, {s['waited']}, longest pass {s['per_pass']}",
                 f"target p99 < 100 ms, every walk answered, longest world-lock hold < 50 ms: {verdict}; "
                 f"{client_verdict(s['own'], r['chat_p99_ms'])}", s["load"])
        self.mass_logout(s)

    def close(self):
        a = self.args
        closers = min(a.closers, a.walkers - 1)
        log(f"close: {a.walkers} players walking and chatting for {a.walk} s, {closers} of them closing at once "
            f"after {a.walk / 2:.0f} s; load {uptime()}")
        s = self.players(a.walkers, 10, a.walk, "close", phase="walk",
                         extra=["--close", str(closers), "--close-after", str(a.walk / 2)])
        r, st = s["result"], s["stayers"]
        at = step_time(s["client"], "mass-close", timeout=5)
        overs = len(self.valdor.find(r"MAX BUFFER OVER", since=at - 1))
        dropped = [m for _, _, m in self.valdor.find(r"\[Close\] (\d+) connection\(s\) closed by their peer: (\d+)",
                                                    since=at - 1)]
        hold = longest_hold(self.valdor, s["start"], s["end"])
        ok = st is not None and st["chats"] > 0 and st["chat_p99_ms"] < 100 and overs == 0
        self.row(f"{closers} of {s['entered']:.0f} walking players closing at once: the stayers' chat p50 / p99 after",
                 f"{st['chat_p50_ms']:.1f} / {st['chat_p99_ms']:.1f} ms (max {st['chat_max_ms']:.0f}; "
                 f"{st['chats']:.0f} lines, walks answered {st['walks_answered']:.0f} of {st['walks']:.0f})"
                 if st else "no result",
                 f"the whole phase: chat p50 / p99 {r['chat_p50_ms']:.1f} / {r['chat_p99_ms']:.1f} ms; "
                 f"\"MAX BUFFER OVER\" lines from the close on {overs}; queues of closed connections dropped "
                 f"{sum(int(m.group(1)) for m in dropped)} in {len(dropped)} line(s); CPU {s['cores']:.2f} cores, "
                 f"{s['waited']}, "
                 f"longest world-lock hold {hold if hold is not None else '-'} ms",
                 f"target the stayers' p99 < 100 ms and no \"MAX BUFFER OVER\" line: {'met' if ok else 'NOT met'}; "
                 f"{client_verdict(s['own'], st['chat_p99_ms'] if st else 0)}", s["load"])
        self.mass_logout(s)

    def fight(self):
        a = self.args
        count = max(a.walkers, a.fighters)
        log(f"fight: {count} players, {a.fighters} of them striking a monster once a second and the others walking "
            f"and chatting, for {a.fight} s; load {uptime()}")
        place_characters(self.db, self.fight_field[1])
        s = self.players(count, 10, 0, "fight", phase="fight", seconds=a.fight,
                         extra=["--fight", str(a.fight), "--fight-class", str(DUMMY_CLASS), "--fighters",
                                str(a.fighters)])
        r = s["result"]
        ok = r.get("attacks", 0) > 0 and r["attack_p99_ms"] < 100
        walkers = (f"; the {count - a.fighters:.0f} walking: chat p50 / p99 {r['chat_p50_ms']:.1f} / "
                   f"{r['chat_p99_ms']:.1f} ms, walks answered {r['walks_answered']:.0f} of {r['walks']:.0f}"
                   if count > a.fighters else "")
        self.row(f"{a.fighters} of {s['entered']:.0f} players fighting: attack round trip p50 / p99",
                 f"{r['attack_p50_ms']:.1f} / {r['attack_p99_ms']:.1f} ms (max {r['attack_max_ms']:.0f})",
                 f"blows answered {r['attacks_answered']:.0f} of {r['attacks']:.0f} ({r['without_target']:.0f} fighters "
                 f"saw no monster){walkers}, CPU {s['cores']:.2f} cores, {s['waited']}, longest pass "
                 f"{s['per_pass']}",
                 f"target p99 < 100 ms: {'met' if ok else 'NOT met'}; {client_verdict(s['own'], r['attack_p99_ms'])}",
                 s["load"])
        self.mass_logout(s)

    def mass_logout(self, s):
        if s["saved"] is None:
            self.row(f"mass log-out of {s['entered']:.0f}", "NOT all saved within 180 s", "",
                     "target < 10 s (for 2,000): NOT met", s["load"])
            return
        self.row(f"mass log-out of {s['entered']:.0f}: every character saved in", f"{s['saved']:.2f} s",
                 f"{s['entered'] / s['saved']:.0f} saves a second",
                 f"target < 10 s (for 2,000): {'met' if s['saved'] < 10 or s['entered'] > 2000 else 'NOT met'}",
                 s["load"])

    def saves(self):
        a = self.args
        load = uptime()
        log(f"saves: {a.saves} character saves straight to Kestrin; load {load}")
        peer = ks.KestrinPeer("127.0.0.1", self.kestrin_port, timeout=30)
        # Kestrin may still be storing the last phase's log-outs: the registration's answer can take a while.
        peer.send(ks.server_login(55901, "bench-saves", 1))
        peer.expect(0x00, timeout=120)
        # It loads them first, as a world server does: the storage service refuses a save of a character that
        # another world server (the phases' Valdor) loaded last. Each load is answered with the character and its
        # option data.
        peer.send(b"".join(ks.char_load(f"{ACCOUNT_PREFIX}{n:05d}", f"{NAME_PREFIX}{n:05d}", n % 1000)
                           for n in range(1, a.saves + 1)))
        for _ in range(a.saves):
            peer.expect(0x06, timeout=120)
            peer.expect(0x60, timeout=120)
        inventory = b"\xff" * ks.INVENTORY_SIZE
        frames = [ks.char_save(f"{ACCOUNT_PREFIX}{n:05d}", f"{NAME_PREFIX}{n:05d}", {
            "cLevel": 50, "Class": 0, "Strength": 60, "Dexterity": 60, "Vitality": 60, "Energy": 60, "Money": 1000 + n,
            "Life": 500, "MaxLife": 500, "Mana": 200, "MaxMana": 200, "MapNumber": 0, "MapPosX": 130,
            "MapPosY": 120, "PkLevel": 3, "Inventory": inventory, "MagicList": b"\xff" * ks.MAGIC_LIST_SIZE,
            "Quest": b"\xff" * ks.QUEST_SIZE}) for n in range(1, a.saves + 1)]
        burst = b"".join(frames)

        def kestrin_side():
            txid, sent = self.db.txid_and_clock()
            cpu = self.kestrin.cpu_seconds()
            peer.send(burst)
            # Polled seldom: each poll is a connection and a scan of the rows being saved, on the database measured.
            if self.db.wait_saved(txid, 1, a.saves, time.monotonic(), poll=0.25) is None:
                peer.close()
                raise SystemExit("[bench] the saves did not all arrive in the database")
            cpu = (self.kestrin.cpu_seconds() - cpu) / a.saves * 1e6
            # The rate runs from the first commit to the last, as pgbench's leaves its connecting out; the time
            # from the send to the last commit is printed next to it, both on the server's clock.
            first, last = self.db.commit_times(txid, 1, a.saves)
            span = last - first
            return {"rate": (a.saves - 1) / span if span > 0 else a.saves / (last - sent), "seconds": last - sent,
                    "cpu": cpu}

        def pgbench_side():
            cpu = children_cpu_seconds()
            tps = pgbench(self.env, "bench", one_statement_save_script(self.characters), None,
                          one_statement_variables(), transactions=a.saves)
            return {"tps": tps, "cpu": (children_cpu_seconds() - cpu) / a.saves * 1e6}

        sides = [("kestrin", kestrin_side), ("pgbench", pgbench_side), ("driver", lambda: self.odbc_saves(a.saves))]
        # A first round, not counted, takes each side once over every character: the first pass after the set-up
        # (fresh rows in the table, Kestrin's buffers not yet grown) is slower than the ones after it, and it fell
        # on whichever side came first.
        for _, side in sides:
            side()
        # Kestrin's burst, pgbench's run and the driver's run of as many saves take turns, a second or two each,
        # so that all meet about the same load of a shared machine; the order turns from round to round, so that
        # none always follows the same one. The figure is the median round's.
        rounds = []
        for round_ in range(max(a.save_rounds, 1)):
            turn = sides[round_ % len(sides):] + sides[:round_ % len(sides)]
            got = {name: side() for name, side in turn}
            got["ratio"] = got["kestrin"]["rate"] / got["pgbench"]["tps"]
            rounds.append(got)
            log(f"saves round {round_ + 1} ({', '.join(name for name, _ in turn)}): Kestrin "
                f"{got['kestrin']['rate']:,.0f} a second, pgbench {got['pgbench']['tps']:,.0f} tps, the driver alone "
                f"{got['driver']['per_s']:,.0f} a second: {got['ratio']:.2f}x; load {uptime()}")
        peer.close()
        median = sorted(rounds, key=lambda r: r["ratio"])[len(rounds) // 2]
        ratio, k, p = median["ratio"], median["kestrin"], median["pgbench"]
        rate, statement = k["rate"], p["tps"]
        each = ", ".join(f"{r['ratio']:.2f}x" for r in rounds)
        # The driver alone, as a ratio of the same round's pgbench: what the storage server could reach at best.
        alone = sorted(((r["driver"]["per_s"] / r["pgbench"]["tps"], r["driver"]) for r in rounds), key=lambda r: r[0])
        alone_ratio, alone_row = alone[len(alone) // 2]
        shaped = pgbench(self.env, "bench", save_script(self.characters), a.pgbench_seconds, save_variables())
        simple = pgbench(self.env, "bench", save_script(self.characters), a.pgbench_seconds,
                         save_variables(quoted=True), protocol="simple")
        single = pgbench(self.env, "bench", f"\\set n random(1, {self.characters})\nUPDATE vyronline.character SET "
                         f"Money = Money + 1 WHERE Name = '{NAME_PREFIX}' || lpad(:n::text, 5, '0');\n",
                         a.pgbench_seconds)
        self.row("saves straight to Kestrin, a second",
                 f"{rate:,.0f} (all {a.saves:,} in {k['seconds']:.2f} s from the send, Kestrin's CPU {k['cpu']:.0f} us "
                 f"a save; the median of {len(rounds)} rounds after one not counted: {each})",
                 f"pgbench running Kestrin's one-statement save {statement:,.0f} tps prepared, {p['cpu']:.0f} us "
                 f"of CPU a transaction, as many transactions in the same round; the ODBC driver alone running the "
                 f"statement (bench_odbc_save) {alone_row['per_s']:,.0f} a second, {alone_row['cpu_us']:.0f} us of CPU "
                 f"a save, {alone_ratio:.2f}x of pgbench (rounds {', '.join(f'{r:.2f}x' for r, _ in alone)}); for "
                 f"comparison the old five-statement transaction {shaped:,.0f} tps prepared ({rate / shaped:.2f}x), "
                 f"{simple:,.0f} tps simple ({rate / simple:.2f}x), one-row updates {single:,.0f} tps (one connection "
                 "each)",
                 f"{ratio:.2f}x of pgbench running the statement Kestrin runs (target 0.9x): "
                 f"{'met' if ratio >= 0.9 else 'NOT met'}", load)

    def odbc_saves(self, count):
        """bench_odbc_save's figures for `count` saves through the driver and the settings Kestrin uses."""
        path = WORK / "odbc_save.txt"
        path.write_text(odbc_save_statement())
        env = dict(self.env, KESTRIN_DB_USER=self.env["PGUSER"])
        out = subprocess.run([str(BIN / "bench_odbc_save"), "--statement", str(path), "--saves", str(count), "--port",
                              self.env["PGPORT"], "--database", "bench", "--server", "127.0.0.1"],
                             capture_output=True, text=True, env=env)
        m = re.search(r"^RESULT odbc (.*)$", out.stdout, re.M)
        if out.returncode != 0 or not m:
            raise SystemExit(f"[bench] bench_odbc_save failed:\n{out.stdout}\n{out.stderr}")
        return {k: float(v) for k, v in (pair.split("=", 1) for pair in m.group(1).split())}

    def login(self):
        a = self.args
        login_storm.create_accounts(self.db, a.storm)
        settings = vc.ClientSettings.from_files(self.run / "Valdor" / "Valdor.ini",
                                                self.run / "Data" / "MapServerInfo.xml")
        load = uptime()
        log(f"login: {a.storm} log-ins at one moment ({login_storm.ITERATIONS} hash iterations); load {load}")
        f = login_storm.Storm(self.valdor_port, settings, a.storm).run()
        outcomes = ", ".join(f"{what} {n}" for what, n in sorted(f["outcomes"].items(), key=lambda kv: -kv[1]))
        last = f"{f['last']:.1f} s" if f["last"] is not None else "none in"
        ok = f["accepted"] == a.storm and f["last"] is not None and f["last"] < 10
        self.row(f"{a.storm} log-ins at once: the last accepted after", last,
                 f"accepted {f['accepted']} of {a.storm} ({outcomes}); median "
                 f"{f['p50'] or 0:.1f} s; {os.cpu_count()} cores, load before {load}, after {uptime()}",
                 f"target every log-in in within 10 s (on 15 cores): {'met' if ok else 'NOT met'}", load)

    def report(self):
        print()
        print(f"Benchmark of {time.strftime('%Y-%m-%d %H:%M')} on {os.cpu_count()} cores, load now {uptime()}")
        width = max(len(r[0]) for r in self.rows) if self.rows else 10
        for what, measured, baseline, judged, load in self.rows:
            print(f"  {what:<{width}}  {measured}")
            print(f"  {'':<{width}}    baseline: {baseline or 'none'}")
            print(f"  {'':<{width}}    {judged or 'no target'}")
            print(f"  {'':<{width}}    load at the step's start: {load}")


STEP_METHODS = {"start": "startup"}  # Bench.start starts a program


def parser():
    """The bench's settings; stop_timing.py takes the same, so that no step finds one missing."""
    ap = argparse.ArgumentParser(description="The benchmark of the world server, its engine and the storage server.")
    ap.add_argument("--players", type=int, default=5000, help="players standing (default 5000)")
    ap.add_argument("--walkers", type=int, default=5000, help="players walking and chatting (default 5000)")
    ap.add_argument("--fighters", type=int, default=2000,
                    help="players striking a monster each (default 2000, at most 3944)")
    ap.add_argument("--stand", type=float, default=130, help="seconds of standing (default 130: one whole minute)")
    ap.add_argument("--walk", type=float, default=130, help="seconds of walking (default 130)")
    ap.add_argument("--fight", type=float, default=130, help="seconds of fighting (default 130)")
    ap.add_argument("--closers", type=int, default=3000,
                    help="of the walkers, those who close at once half-way through the close step (default 3000)")
    ap.add_argument("--chat-every", type=float, default=5, help="seconds between a walker's chat lines (default 5)")
    ap.add_argument("--saves", type=int, default=5000, help="saves sent straight to Kestrin a round (default 5000)")
    ap.add_argument("--save-rounds", type=int, default=5,
                    help="rounds of the saves step after one not counted, each Kestrin's burst, pgbench's run and "
                    "the driver's of as many saves (default 5; the median round counts)")
    ap.add_argument("--storm", type=int, default=2000, help="log-ins sent at one moment (default 2000)")
    ap.add_argument("--pump-connections", type=int, default=64)
    ap.add_argument("--pump-window", type=int, default=64,
                    help="frames each connection keeps in flight at first (default 64)")
    ap.add_argument("--pump-window-max", type=int, default=1024,
                    help="the most frames in flight a connection the drive doubles to (default 1024: the answers "
                    "then fill half the world server's 32 KB send queue of a connection)")
    ap.add_argument("--pump-probe-seconds", type=float, default=2,
                    help="each echo's pumping time at each window the drive tries (default 2)")
    ap.add_argument("--pump-seconds", type=float, default=15, help="each server's pumping time of each kind")
    ap.add_argument("--pump-rounds", type=int, default=3, help="rounds the pumping time is split into (default 3)")
    ap.add_argument("--pump-threads", type=int, default=16, help="threads of the pump client (default 16)")
    ap.add_argument("--pgbench-seconds", type=int, default=20)
    ap.add_argument("--threads", type=int, default=16,
                    help="threads of the bench client (default 16: with 8, 5,000 walking players wait on the client)")
    ap.add_argument("--login-rate", type=int, default=100, help="players starting their log-in a second (default 100)")
    ap.add_argument("--area", type=lambda s: tuple(int(v) for v in s.split(",")), default=TOWN,
                    help="left,top,right,bottom of the cells the characters stand on (default: the start town)")
    ap.add_argument("--only", default="start,engine,stand,walk,close,fight,saves,login",
                    help="comma list of the measurements to run (default: start,engine,stand,walk,close,fight,saves,"
                    "login)")
    ap.add_argument("--no-build", action="store_true", help="use build/bin as it is")
    ap.add_argument("--bin", type=Path, help="take Valdor, Kestrin and Tavish from this folder (an older build, to "
                    "measure it beside this one); the bench's own programs still come from build/bin")
    ap.add_argument("--keep", action="store_true", help="leave the database cluster of var/bench/pg running")
    ap.add_argument("--work", type=Path, default=WORK, help="the working folders and the database cluster "
                    "(default var/bench)")
    return ap


def open_files_needed(args, steps):
    """The open files the bench's busiest process holds: the world server has a socket for each player of the
    largest step (the bench client, a separate process, as many; the log-in storm's sockets are in this one), plus
    its files, links and the database's."""
    counts = [args.pump_connections if "engine" in steps else 0, args.storm if "login" in steps else 0,
              args.players if "stand" in steps else 0,
              args.walkers if "walk" in steps or "close" in steps else 0,
              max(args.walkers, args.fighters) if "fight" in steps else 0, 1]
    return max(counts) + 1000


def raise_open_files(need):
    """Raises this process's soft limit (its children inherit it) to what is needed; False when the hard limit
    is lower, said in a line."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft < need <= hard:
        resource.setrlimit(resource.RLIMIT_NOFILE, (need, hard))
        soft = need
    if soft < need:
        log(f"the open-file limit is {hard}, {need} are needed: raise it (ulimit -n {need}) and run again")
        return False
    return True


def set_work(path):
    global WORK
    WORK = Path(path).resolve()


def main():
    args = parser().parse_args()
    global SERVERS
    if args.bin:
        SERVERS = args.bin.resolve()
    set_work(args.work)

    steps = [s.strip() for s in args.only.split(",") if s.strip()]
    if not raise_open_files(open_files_needed(args, steps)):
        return 1
    bench = Bench(args, steps)
    log(f"load before: {uptime()}")
    try:
        bench.set_up()
        for name in steps:
            getattr(bench, STEP_METHODS.get(name, name))()
    finally:
        bench.tear_down()
    bench.report()
    return 0


if __name__ == "__main__":
    sys.exit(main())
