"""The imperial guardian as the sample world ships it, with a test stand-by: on a Monday, Aldric (level 200) buys a
festival pass (the weekday paper) from the event merchant, leads a party of two with Corvin and enters zone 1: he
is moved in and loses the paper, the stand-by counts down (three seconds instead of the sample's three minutes),
and the time attack begins against the sample's Monday monsters of zone 1. Kestrin on a database of its own and
Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import re

from sample_events import DATA_DIR_EVENTS, FESTIVAL_PASS, buy, ready, timing
from support import needs_postgres
from test_imperial_guardian import MONDAY, enter_first_zone, form_party, monday_world
from tests.client import messages as msg

pytestmark = needs_postgres

STAND_BY = 3
TIMING = timing("Events/ImperialGuardian/ImperialGuardian.ini", (r"StandByTime=\d+", f"StandByTime={STAND_BY}"))


def sample_settings():
    """The sample's loot and round seconds and the ordinary monsters of Monday's zone 1 (the trap 523 and the gates
    and the statue, classes 524-528, are no part of the time attack's count)."""
    ini = (DATA_DIR_EVENTS / "ImperialGuardian" / "ImperialGuardian.ini").read_text()
    loot, rounds = (int(re.search(rf"^{key}=(\d+)", ini, re.M).group(1)) for key in ("LootTime", "RoundDurationTime"))
    spawns = (DATA_DIR_EVENTS / "ImperialGuardian" / "ImperialGuardian_Monster_Spawn.xml").read_text()
    zone = re.search(r'<Map Number="69" Day="1">(.*?)</Map>', spawns, re.S).group(1)
    ordinary = [c for c in map(int, re.findall(r'Index="(\d+)"', zone)) if not 523 <= c <= 528]
    return loot, rounds, len(ordinary)


def test_a_party_with_a_bought_pass_enters_the_first_zone_and_its_time_attack_begins(tmp_path, database, programs):
    loot, rounds, monsters = sample_settings()
    ready(database, ["Aldric", "Corvin"], 200)
    world, dn, player, member = monday_world(tmp_path, database, programs, "2026-12-28 11:00:00", TIMING)
    valdor = world["valdor"]
    with player, member:
        paper = buy(player, world["terrain"], FESTIVAL_PASS)
        form_party(player, member)
        enter_first_zone(player, dn, (STAND_BY + rounds + loot) * 1000, paper, valdor)

        waiting = player.expect("imperial_guardian_time", where=lambda m: m["phase"] == 1, timeout=5.0)
        assert waiting["frame"] == msg.imperial_guardian_time_frame(1, MONDAY, 0, STAND_BY * 1000, 0), \
            waiting["frame"].hex()
        attack = player.expect("imperial_guardian_time", where=lambda m: m["phase"] == 2, timeout=10.0)
        assert attack["frame"] == msg.imperial_guardian_time_frame(2, MONDAY, 0, rounds * 1000, monsters), \
            attack["frame"].hex()
        assert valdor.wait_for("[IMPERIALGUARDIAN] BEGIN TIMEATTACK -> [ZONE]:1"), valdor.output()
