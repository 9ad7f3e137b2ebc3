"""The log-in storm of the benchmark (`--only login`): N clients connect to the world server, read its greeting,
and then all send their log-in at the same moment; the step times the answers.

The storm's accounts (`storm00001`...) are made here with password records of the work factor a real
installation uses (PasswordHashIterations' default), so the login service pays the full hash for each: one
record is made and shared by every account, which changes nothing of the work a check does.
"""
import collections
import threading
import time

import hash_password
from tests.client import valdor_client as vc
from tests.client.frames import Closed, NoFrame

ACCOUNT_PREFIX = "storm"
PASSWORD = "storm123"
ITERATIONS = hash_password.DEFAULT_ITERATIONS
ANSWER_WAIT = 120.0  # seconds a client waits for its answer: longer than the world server keeps a waiting one


def account(n):
    return f"{ACCOUNT_PREFIX}{n:05d}"


def create_accounts(db, count):
    record = hash_password.make_record(PASSWORD, ITERATIONS)
    db.psql(f"""
DELETE FROM vyronline.MEMB_STAT WHERE memb___id LIKE '{ACCOUNT_PREFIX}%';
DELETE FROM vyronline.MEMB_INFO WHERE memb___id LIKE '{ACCOUNT_PREFIX}%';
INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code)
SELECT '{ACCOUNT_PREFIX}' || lpad(g::text, 5, '0'), convert_to('{record}', 'UTF8'), 0 FROM generate_series(1, {count}) g;
""")


class Storm:
    """One client thread per account; `run` returns the figures of the storm."""

    def __init__(self, port, settings, count):
        self.port, self.settings, self.count = port, settings, count
        self.lock = threading.Lock()
        self.ready = 0
        self.go = threading.Event()
        self.start = None
        self.answers = []  # (seconds after the start, result or a failure text)
        self.clients = []

    def client(self, n):
        try:
            c = vc.ValdorClient(self.port, settings=self.settings, timeout=60)
        except OSError as exc:
            return self.done(f"connect: {exc.strerror or exc}")
        with self.lock:
            self.clients.append(c)
        try:
            c.read_greeting()
        except (NoFrame, Closed) as exc:
            return self.done(f"greeting: {type(exc).__name__}")
        with self.lock:
            self.ready += 1
        self.go.wait()
        try:
            c.timeout = ANSWER_WAIT
            answer = c.login(account(n), PASSWORD)
            self.done(answer["result"])
        except NoFrame:
            self.done("no answer")
        except Closed:
            self.done("closed")
        except OSError as exc:
            self.done(f"socket: {exc.strerror or exc}")

    def done(self, outcome):
        at = time.monotonic() - self.start if self.start is not None else 0.0
        with self.lock:
            self.answers.append((at, outcome))

    def run(self, connect_timeout=120):
        threading.stack_size(512 * 1024)
        threads = [threading.Thread(target=self.client, args=(n,), daemon=True) for n in range(1, self.count + 1)]
        for t in threads:
            t.start()
        end = time.monotonic() + connect_timeout
        while time.monotonic() < end:
            with self.lock:
                settled = self.ready + len(self.answers)
            if settled >= self.count:
                break
            time.sleep(0.05)
        self.start = time.monotonic()
        self.go.set()
        for t in threads:
            t.join(timeout=ANSWER_WAIT + 30)
        with self.lock:
            clients, self.clients = self.clients, []
        for c in clients:
            c.close()
        return self.figures()

    def figures(self):
        accepted = sorted(at for at, outcome in self.answers if outcome in (1, 15))
        outcomes = collections.Counter(
            vc.msg.LOGIN_RESULTS.get(o, f"result {o}") if isinstance(o, int) else o for _, o in self.answers)
        return {"count": self.count, "accepted": len(accepted),
                "last": accepted[-1] if accepted else None,
                "p50": accepted[len(accepted) // 2] if accepted else None,
                "outcomes": dict(outcomes)}
