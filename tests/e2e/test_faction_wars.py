"""The faction wars end to end on a set clock. A server group of two Valdors (the castle-siege world, code 0, and an
ordinary world, code 1) beside one Kestrin: a crywolf defence runs from its start to its result while Brenna, an
elf of level 260, stands on an altar of the fortress (map 34) and contracts it; she sees every state message, the
contract answer, her rank and the hero list, and Corvin on the other world sees the defence's state through the
storage relay. A team-versus-team round on the meadow takes two registrations at the arena keeper, draws the
teams, plays out and sends both home; a battle-soccer guild war takes the ground of map 6 and moves both guilds
onto it. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

from support import enter_world, monsters_seen, needs_postgres, psql, set_keys, start_server_group, walk_to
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


def group_notice(player, text):
    """A notice relayed to the server group: type 0 shown once, in the group notices' colour and speed."""
    got = player.expect("notice", where=lambda m: m["text"] == text, timeout=5.0)
    shown = bytes([1, 0, 0, 0]) + struct.pack("<I", 0xFF50C8FF) + bytes([20])
    expected = msg.notice_frame(text, 0)
    assert got["frame"] == expected[:4] + shown + expected[13:], got["frame"].hex(" ")


def asked_state(player, wanted, timeout=6.0):
    """The state answer (BD 00) that the relayed values give, asked for again until it comes."""
    deadline = time.monotonic() + timeout
    while True:
        player.send(msg.crywolf_state_request())
        try:
            return player.expect("crywolf_state", where=wanted, timeout=0.5)
        except NoFrame:
            assert time.monotonic() < deadline, "the other world never heard the relayed state"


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
        assert valdor.wait_for("[ Crywolf ] State (1) -> NOTIFY_2"), valdor.output()

        elf.send(msg.crywolf_altar_contract(altar["index"]))
        got = elf.expect("crywolf_contract", timeout=5.0)
        assert got["frame"] == msg.crywolf_contract_frame(1, 0, altar["index"]), got["frame"].hex(" ")
        assert valdor.wait_for("Set Valid Contract Altar[0]", timeout=10.0), valdor.output()

        # The war starts on the castle-siege world; the other world of the group hears it from the storage relay.
        state_frame(elf, 2, 4, timeout=10.0)
        group_notice(corvin, "The battle for the crywolf fortress has begun!")
        relayed = asked_state(corvin, lambda m: m["state"] == 4)
        assert relayed["frame"] == msg.crywolf_state_frame(2, 4), relayed["frame"].hex(" ")

        # No Balgass came before the time ran out: the fortress is defended and the contractor rewarded.
        state_frame(elf, 0, 5, timeout=12.0)
        rank = elf.expect("crywolf_rank", timeout=5.0)
        assert rank["frame"] == msg.crywolf_rank_frame(1, 500), rank["frame"].hex(" ")
        state_frame(elf, 0, 6, timeout=6.0)
        heroes = elf.expect("crywolf_heroes", timeout=5.0)
        assert heroes["frame"] == msg.crywolf_hero_frame([("Brenna", 1000, 2)]), heroes["frame"].hex(" ")
        assert valdor.wait_for("[ Crywolf ][MVP] SUCCESS.......!!"), valdor.output()

        after = asked_state(corvin, lambda m: m["occupation"] == 0)
        assert after["frame"][:5] == msg.crywolf_state_frame(0, after["state"])[:5], after["frame"].hex(" ")

    # The occupation is stored for the group: a restart applies it again.
    stored = psql(database, "SELECT CRYWOLF_OCCUFY FROM vyronline.CrywolfInfo")
    assert stored.split() and stored.split()[0] == "0", stored


ARENA = """<TvTEvent Enable="1" UseEventItemBag="0" TypeRewardPlayer="0">
    <NPC NpcID="258"><Info Map="0" CoordX="127" CoordY="125" Dir="1" UseBlockZone="0" /></NPC>
    <Schedule><Time Index="0" Year="-1" Month="-1" Day="-1" DayOfWeek="-1" Hour="20" Minute="0" Second="0" /></Schedule>
    <Reward><Info Index="0" RewardQuellC="10" RewardQuellP="5" RewardQuellG="0" /></Reward>
    <Event><Info Index="0" Name="Meadow Arena" AlarmTime="1" StandTime="0" EventTime="0" CloseTime="0" EventMap="1"
        WaitingGate="540" BluTeamGate="541" RedTeamGate="542" /></Event>
    <Requirement ReqItemID="0" ReqItemLvl="0" ReqItemCount="0" />
</TvTEvent>"""


def arena_world(work):
    (work.parent / "Data" / "Events" / "TvTEvent.xml").write_text(ARENA)


GATES = {540: (1, 140, 140, 143, 143), 541: (1, 130, 150, 133, 153), 542: (1, 150, 150, 153, 153),
         17: (0, 130, 116, 151, 137)}


def moved(player, gate, timeout=10.0):
    """The teleport answer of a move through the gate, onto a cell of its area (a refused move would name the
    cell the player stands on), followed by the client's report that the place is loaded."""
    map_number, x1, y1, x2, y2 = GATES[gate]
    got = player.expect("teleport", where=lambda m: m["gate"] == gate, timeout=timeout)
    assert got["map"] == map_number and x1 <= got["x"] <= x2 and y1 <= got["y"] <= y2, got
    assert got["frame"] == msg.teleport_answer(gate, map_number, got["x"], got["y"], got["dir"]), got["frame"].hex()
    player.map_loaded()
    return got


def test_a_team_versus_team_round_registers_splits_and_sends_its_players_home(tmp_path, database, programs):
    world = start_server_group(tmp_path, database, clocked(programs, "2026-12-26 19:58:45"), 1,
                               before_start=arena_world)[0]
    aldric, _ = enter_world(world, "test1", "Aldric", 0)
    corvin, _ = enter_world(world, "test2", "Corvin", 0)
    with aldric, corvin:
        for player in (aldric, corvin):
            notice(player, "[Meadow Arena] registration closes in 1 minute(s).", timeout=40.0)
        for player in (aldric, corvin):
            keeper = walk_to(player, world["terrain"], (127, 125), 258)
            time.sleep(0.35)
            player.send(msg.npc_talk(keeper["index"]))
            moved(player, 540)
        notice(aldric, "[Meadow Arena] registration is closed.", timeout=60.0)
        got = aldric.expect("notice", where=lambda m: m["text"].startswith("[Meadow Arena] the teams"), timeout=5.0)
        assert got["frame"] == msg.notice_frame("[Meadow Arena] the teams are drawn in 0 minute(s).", 1), got["text"]
        # The first registered plays blue, the second red; the match plays, runs out and nobody wins.
        moved(aldric, 541)
        moved(corvin, 542)
        notice(aldric, "[Meadow Arena] blue 0 : 0 red.", timeout=5.0)
        notice(corvin, "[Meadow Arena] red 0 : 0 blue.", timeout=5.0)
        for player in (aldric, corvin):
            notice(player, "[Meadow Arena] the match begins!", timeout=5.0)
            notice(player, "[Meadow Arena] time is up.", timeout=5.0)
            moved(player, 17)


def test_a_battle_soccer_war_takes_the_ground_and_moves_both_guilds_onto_it(tmp_path, database, programs):
    psql(database, "UPDATE vyronline.Character SET cLevel = 150 WHERE Name IN ('Aldric', 'Corvin');"
                   "INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('Wolves', 'Aldric'), ('Ravens', 'Corvin');"
                   "INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES ('Aldric', 'Wolves', 128), "
                   "('Corvin', 'Ravens', 128);")
    world = start_server_group(tmp_path, database, programs, 1)[0]
    valdor = world["valdor"]
    aldric, _ = enter_world(world, "test1", "Aldric", 0)
    assert valdor.wait_for("GuildName: Wolves"), valdor.output()
    corvin, _ = enter_world(world, "test2", "Corvin", 0)
    assert valdor.wait_for("GuildName: Ravens"), valdor.output()
    with aldric, corvin:
        time.sleep(0.35)
        aldric.say("/battlesoccer Ravens", wait=False)
        declared = aldric.expect("guild_war_result", timeout=10.0)
        assert declared["frame"] == bytes([0xC1, 0x04, 0x60, 0x01]), declared
        question = corvin.expect("guild_war_question", timeout=10.0)
        assert question["frame"] == bytes([0xC1, 0x0C, 0x61]) + msg.fixed("Wolves", 8) + bytes([1]), question
        time.sleep(0.35)
        corvin.send(msg.guild_war_answer(True))
        for client, enemy, team, cell in ((corvin, "Wolves", 0, (60, 153)), (aldric, "Ravens", 1, (59, 164))):
            started = client.expect("guild_war_start", timeout=10.0)
            assert started["frame"] == bytes([0xC1, 0x0D, 0x62]) + msg.fixed(enemy, 8) + bytes([1, team]), started
            score = client.expect("guild_war_score", timeout=10.0)
            assert score["frame"] == bytes([0xC1, 0x06, 0x64, 0, 0, 0]), score
            arrived = client.expect("teleport", where=lambda m: m["map"] == 6, timeout=10.0)
            assert (arrived["x"], arrived["y"]) == cell, arrived
            told = client.expect("notice", where=lambda m: m["text"].startswith("The battle-soccer"), timeout=5.0)
            assert told["frame"] == msg.notice_frame("The battle-soccer match begins in 10 seconds.", 1), told
        assert valdor.wait_for("Declared guild war against Wolves"), valdor.output()
