"""The account's notices, end to end: Kestrin on a database of its own and Valdor on a copy of the sample data, on
free loopback ports. At log-in an account without VIP gets no billing notice (it would tell nothing), one whose
VIP runs until a date gets that date; the log-out counts its seconds down with the log-out text.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import pytest

from support import SAMPLE_PASSWORD, needs_postgres, psql, start_world
from tests.client import messages as msg
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

PLAIN = "test1"              # no VIP
DATED = ("test2", "Corvin")  # a Gold VIP (type 3 of VipSettings.xml) until the date
EXPIRY = ("2099", "06", "30")


@pytest.fixture
def world(tmp_path, database, programs):
    psql(database, "INSERT INTO vyronline.Zolt_VipAccount (AccountID, VipType, ExpireDate, Minutes) "
                   f"VALUES ('{DATED[0]}', 3, '{'-'.join(EXPIRY)} 12:00:00', 0);")
    return start_world(tmp_path, database, programs)


def billing_notice(world, account):
    """The type-1 notice that follows the log-in, the first notice of the connection."""
    client = ValdorClient(world["port"], settings=world["settings"], timeout=10.0)
    client.read_greeting()
    assert client.login(account, SAMPLE_PASSWORD)["result"] == 1
    got = client.expect("notice", timeout=10.0)
    return client, got


def test_the_log_in_notice_tells_an_expiry_only_when_one_is_set_and_the_log_out_counts_down(world):
    # Nothing to tell, no notice: the character list comes with none before it.
    client = ValdorClient(world["port"], settings=world["settings"], timeout=10.0)
    with client:
        client.read_greeting()
        assert client.login(PLAIN, SAMPLE_PASSWORD)["result"] == 1
        assert world["valdor"].wait_for(f"[{PLAIN}][] BillType : (NoCharge)"), world["valdor"].output()
        assert client.character_list()["characters"]
        assert [m for m in client.backlog if m["name"] == "notice"] == [], client.backlog

    client, got = billing_notice(world, DATED[0])
    with client:
        expected = "Your account will expire on {}-{}-{} (Gold).".format(*EXPIRY)
        assert got["frame"] == msg.notice_frame(expected, 1), got["frame"].hex()

        assert DATED[1] in [c["name"] for c in client.character_list()["characters"]]
        client.select_character(DATED[1])
        client.wait_world_entry(timeout=15.0)
        client.logout(0)
        for seconds in range(5, 0, -1):
            text = f"Logging out in {seconds} second(s)."
            got = client.expect("notice", where=lambda m: m["text"].startswith("Logging out"), timeout=10.0)
            assert got["frame"] == msg.notice_frame(text, 1), got["frame"].hex()
        answer = client.expect("close_result", timeout=10.0)
        assert answer["frame"] == bytes([0xC3, 0x05, 0xF1, 0x02, 0x00]), answer["frame"].hex()
