"""The server fights for a character. A wizard standing among the hounds east of the start town starts the automatic
attack with its chat command and is told so; the offline levelling command then closes his client, and the
character stays in the world, casting at the hounds and gaining experience, until its one minute of automatic attack
is over; then it leaves the world and is stored with what it gained. And a knight whose helper macro plays has his
kill counted by the hunting record, which is stored when the macro stops. Kestrin on a database of its own and Valdor
on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT,
PGUSER)."""
import time

import pytest

from support import enter_again, enter_world, needs_postgres, open_cell_near, psql, start_world, stored_skills
from test_drops import strike_a_hound_until
from tests.client import messages as msg
from tests.client.valdor_client import ValdorClient

pytestmark = needs_postgres

WIZARD = ("test2", "Corvin")
KNIGHT = ("test1", "Aldric")
ENERGY_BALL = 17
HOUNDS = (186, 126)  # the middle of the hounds' area of map 0

OFF_LEVEL = """<?xml version="1.0" encoding="utf-8"?>
<OffLevelling InmortalMode="1">
    <AutoAttack><Enable Free="1" /></AutoAttack>
    <OffLevel><Enable Free="1" /></OffLevel>
    <Other><Info OffLevelPShopText="0" AutoAttackMaxTime="1" /></Other>
    <Delay><Info PotionLifeDelay="1000" PotionManaDelay="1000" AutoBuffDelay="60000" AutoAttackDelay="500" /></Delay>
    <Setting><Info RatePotionLife="0" RatePotionMana="0" /></Setting>
    <PickUpSystem Enable="0" />
</OffLevelling>
"""


def one_minute_of_automatic_attack(work):
    (work.parent / "Data" / "OfflineMode" / "OfflineLevel" / "OffLevel.xml").write_text(OFF_LEVEL)


def stored(db, name, columns):
    return psql(db, f"SELECT {columns} FROM vyronline.Character WHERE Name = '{name}'")


@pytest.fixture
def world(tmp_path, database, programs):
    world = start_world(tmp_path, database, programs, before_start=one_minute_of_automatic_attack)
    world["db"] = database
    return world


def notice(client, text):
    got = client.expect("notice", where=lambda m: m["text"] == text, timeout=10.0)
    assert got["frame"] == msg.notice_frame(text, 1), got["frame"].hex()


def leave_the_wizard_fighting(world):
    """The wizard among the hounds starts the automatic attack and goes offline; his client is closed."""
    x, y = open_cell_near(world["terrain"], HOUNDS)
    psql(world["db"], f"UPDATE vyronline.Character SET cLevel = 60, Energy = 400, Vitality = 300, MapNumber = 0, "
                      f"MapPosX = {x}, MapPosY = {y}, Experience = 0, "
                      f"MagicList = decode('{stored_skills(ENERGY_BALL)}', 'hex') WHERE Name = '{WIZARD[1]}'")
    player, _ = enter_world(world, *WIZARD, 0)
    with player:
        player.say("/autoattack", wait=False)
        notice(player, "Automatic attack on.")
        notice(player, "The automatic attack stops after 1 minute(s).")
        player.say("/offlevel", wait=False)
        kick = player.expect("kick", timeout=10.0)
        assert kick["frame"][:4] == bytes([0xC1, 0x68, 0xFA, 0xA5]) and len(kick["frame"]) == 104, kick
        assert player.wait_closed(timeout=10.0)


CLOSED = f"({WIZARD[0]})({WIZARD[1]}) Character closed"


def test_an_offline_character_keeps_fighting_until_its_time_is_over(world):
    db, valdor = world["db"], world["valdor"]
    leave_the_wizard_fighting(world)
    left = time.monotonic()
    closed = CLOSED
    # The character is still in the world while its minute runs: it leaves only once the time is over.
    assert not valdor.wait_for(closed, timeout=30.0), valdor.output()
    assert valdor.wait_for(closed, timeout=90.0), valdor.output()
    assert time.monotonic() - left >= 30.0
    deadline = time.time() + 30
    while time.time() < deadline and int(stored(db, WIZARD[1], "Experience")) == 0:
        time.sleep(0.2)
    assert int(stored(db, WIZARD[1], "Experience")) > 0, valdor.output()


def test_an_offline_character_makes_room_only_for_a_log_in_with_its_password(world):
    valdor = world["valdor"]
    leave_the_wizard_fighting(world)
    intruder = ValdorClient(world["port"], settings=world["settings"], timeout=10.0)
    with intruder:
        intruder.read_greeting()
        answer = intruder.login(WIZARD[0], "not-his-password")
        assert answer["frame"] == bytes([0xC1, 0x05, 0xF1, 0x01, 0x00]), answer  # wrong password
    time.sleep(1.0)
    assert valdor.count(CLOSED) == 0, "a wrong password released the offline character\n" + valdor.output()

    owner, _ = enter_again(world, *WIZARD)
    with owner:
        assert valdor.wait_for(CLOSED, timeout=10.0), valdor.output()
        assert valdor.count(CLOSED) == 1, valdor.output()
        # The account stays on this server: the login service is not told that it left, and keeps it online.
        assert valdor.wait_for(f"[LogOut] the held log-out of ({WIZARD[0]}) goes unsent: the account logs in here "
                               "again", timeout=10.0), valdor.output()
        time.sleep(1.0)
        online = f"SELECT ConnectStat FROM vyronline.MEMB_STAT WHERE memb___id = '{WIZARD[0]}'"
        assert psql(world["db"], online) == "1", valdor.output()


def test_the_hunting_record_counts_the_kills_of_a_helper_macro_and_stores_them(world):
    db, valdor = world["db"], world["valdor"]
    player, _ = enter_world(world, *KNIGHT, 0)
    with player:
        player.send(msg.helper_start_stop(False))
        state = player.expect("helper_state", timeout=10.0)
        assert state["frame"] == bytes([0xC1, 0x10, 0xBF, 0x51]) + bytes(12), state["frame"].hex()
        assert valdor.wait_for(f"[HuntingRecord - MacroStart][{KNIGHT[0]}][{KNIGHT[1]}] : Macro START"), valdor.output()
        time.sleep(1.0)  # the storage's answer starts the record
        strike_a_hound_until(player, world["terrain"], lambda messages: [m for m in messages if m["name"] == "death"], 1)
        summary = player.expect("hunting_summary", where=lambda m: m["kills"] >= 1, timeout=10.0)
        assert summary["frame"][:4] == bytes([0xC1, 0x28, 0xEC, 0x55]), summary
        player.send(msg.helper_start_stop(True))
        state = player.expect("helper_state", timeout=10.0)
        assert state["frame"] == bytes([0xC1, 0x10, 0xBF, 0x51, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0]), state["frame"].hex()
    kills = "0"
    deadline = time.time() + 30
    while time.time() < deadline and kills in ("", "0"):
        kills = psql(db, f"SELECT MonsterKillCount FROM vyronline.T_HuntingRecord WHERE Name = '{KNIGHT[1]}' "
                         f"AND MapIndex = 0")
        time.sleep(0.2)
    assert int(kills or 0) >= 1, valdor.output()
