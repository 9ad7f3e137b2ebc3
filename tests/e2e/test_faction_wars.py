"""The faction wars end to end on a set clock. A server group of two Valdors (the castle-siege world, code 0, and an
ordinary world, code 1) beside one Kestrin: a crywolf defence runs from its start to its result while Brenna, an
elf of level 260, stands on an altar of the fortress (map 34) and contracts it; she sees every state message, the
contract answer, her rank and the hero list, and Corvin on the other world sees the defence's state through the
storage relay. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

from support import enter_world, monsters_seen, needs_postgres, psql, set_keys, start_server_group
from test_scheduled_events import clocked, notice
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

ALTAR = (110, 110)  # altar class 205 of the sample spawns

CRYWOLF = """<CryWolf Enable="1">
    <Schedule><Start Mode="0" State="1" Month="-1" Day="-1" DayOfWeek="-1" Hour="20" Minute="0" /></Schedule>
    <CycleSettings>
        <Cycle State="1" Hours="0" Minutes="0" Seconds="2" />
        <Cycle State="2" Hours="0" Minutes="0" Seconds="2" />
        <Cycle State="3" Hours="0" Minutes="0" Seconds="12" />
        <Cycle State="4" Hours="0" Minutes="0" Seconds="8" />
        <Cycle State="5" Hours="0" Minutes="0" Seconds="3" />
        <Cycle State="6" Hours="0" Minutes="0" Seconds="3" />
    </CycleSettings>
    <MonsterGroupSettings BalgassAIGroup="19" BalgassTurnUpTime="600" MonsterAIChangeTime="600" />
    <MvP_ScoreKillReward Contractor="1000" />
    <MvP_RankScoreReward RankD="0" RankC="1000" RankB="3000" RankA="6000" RankS="10000" />
    <MvP_RankExpReward RankD="100" RankC="500" RankB="1000" RankA="2000" RankS="4000" />
    <Benefit Enable="1" PlusChaosRate="5" MonsterHPRate="90" KundunHPRefill="1" />
    <Penalty Enable="1" GemDropPenaltyRate="50" GettingExpPenaltyRate="90" />
</CryWolf>"""


def castle_world(work):
    """The first Valdor is the castle-siege world; the defence's file of the shared data folder is the test's."""
    set_keys(work / "Valdor.ini", {"ServerType": 1})
    (work.parent / "Data" / "Events" / "CryWolf.xml").write_text(CRYWOLF)


def state_frame(player, occupation, state, timeout):
    got = player.expect("crywolf_state", where=lambda m: (m["occupation"], m["state"]) == (occupation, state),
                        timeout=timeout)
    assert got["frame"] == msg.crywolf_state_frame(occupation, state), got["frame"].hex(" ")
    return got


def test_a_crywolf_defence_runs_to_its_result_and_its_state_reaches_the_group(tmp_path, database, programs):
    psql(database, "UPDATE vyronline.Character SET cLevel = 260, MapNumber = 34, "
                   f"MapPosX = {ALTAR[0]}, MapPosY = {ALTAR[1]} WHERE Name = 'Brenna';")
    castle, ordinary = start_server_group(tmp_path, database, clocked(programs, "2026-12-27 19:59:35"), 2,
                                          before_start=castle_world)
    valdor = castle["valdor"]
    assert valdor.wait_for("[Crywolf Main Job] - "), valdor.output()
    elf, info = enter_world(castle, "test1", "Brenna", 34)
    corvin, _ = enter_world(ordinary, "test2", "Corvin", 0)
    with elf, corvin:
        assert (info["x"], info["y"]) == ALTAR, info
        altar = next(r for r in monsters_seen(elf, 205)[205] if (r["x"], r["y"]) == ALTAR)

        state_frame(elf, 0, 1, timeout=40.0)
        state_frame(elf, 2, 2, timeout=5.0)
        state_frame(elf, 2, 3, timeout=5.0)
        assert valdor.has("[ Crywolf ] State (1) -> NOTIFY_2"), valdor.output()

        elf.send(msg.crywolf_altar_contract(altar["index"]))
        got = elf.expect("crywolf_contract", timeout=5.0)
        assert got["frame"] == msg.crywolf_contract_frame(1, 0, altar["index"]), got["frame"].hex(" ")
        assert valdor.wait_for("Set Valid Contract Altar[0]", timeout=10.0), valdor.output()

        # The war starts on the castle-siege world; the other world of the group hears it from the storage relay.
        state_frame(elf, 2, 4, timeout=10.0)
        notice(corvin, "The battle for the crywolf fortress has begun!", timeout=5.0)
        deadline = time.monotonic() + 6.0
        while True:
            corvin.send(msg.crywolf_state_request())
            try:
                relayed = corvin.expect("crywolf_state", where=lambda m: m["state"] == 4, timeout=0.5)
                break
            except NoFrame:
                assert time.monotonic() < deadline, "the ordinary world never heard of the running war"
        assert relayed["frame"] == msg.crywolf_state_frame(2, 4), relayed["frame"].hex(" ")

        # No Balgass came before the time ran out: the fortress is defended and the contractor rewarded.
        state_frame(elf, 0, 5, timeout=12.0)
        rank = elf.expect("crywolf_rank", timeout=5.0)
        assert rank["frame"] == msg.crywolf_rank_frame(1, 500), rank["frame"].hex(" ")
        state_frame(elf, 0, 6, timeout=6.0)
        heroes = elf.expect("crywolf_heroes", timeout=5.0)
        assert heroes["frame"] == msg.crywolf_hero_frame([("Brenna", 1000, 2)]), heroes["frame"].hex(" ")
        assert valdor.has("[ Crywolf ][MVP] SUCCESS.......!!"), valdor.output()

        deadline = time.monotonic() + 6.0
        while True:
            corvin.send(msg.crywolf_state_request())
            try:
                after = corvin.expect("crywolf_state", where=lambda m: m["occupation"] == 0, timeout=0.5)
                break
            except NoFrame:
                assert time.monotonic() < deadline, "the ordinary world never heard of the defended fortress"
        assert after["frame"][:5] == msg.crywolf_state_frame(0, after["state"])[:5], after["frame"].hex(" ")

    # The occupation is stored for the group: a restart applies it again.
    stored = psql(database, "SELECT CRYWOLF_OCCUFY FROM vyronline.CrywolfInfo")
    assert stored.split() and stored.split()[0] == "0", stored
