"""The devil square tournament's final on the battlefield world (ServerType 3), on a set clock, seen through two
players' clients: a party of two enters, the match runs a round to its break and ends, the result reaches both,
the final's points are saved and ranked, the winners are recorded and the reward answer arrives. Kestrin on a
database of its own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh."""
import struct
import time

from support import clocked, enter_world, event_files, needs_postgres, notice, psql, set_keys, start_world, wait_until
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres


FINAL_DAY = 28
TOURNAMENT = f"""<TormentedSquare Enable="1" MinUserInParty="2" MinLevel="10" MinTeamsToStart="1" MinUserToStart="2"
    MaxEnterCount="5" MonsterUnitNumber="10">
  <Time StartIn="1" WaitingArea="0" Round="1" AfterRound="4" AfterBossRound="4" TownSpawn="1" />
  <TournamentCycleDay EliminationOne="3" SemiFinalOne="17" Final="{FINAL_DAY}" />
  <RewardDayRange From="{FINAL_DAY}" To="30" />
  <EventSchedule><Start Hour="21" Minute="0" StageType="1" /><Start Hour="20" Minute="0" StageType="3" />
  </EventSchedule>
  <RoundExtraPointReward><Round Number="1" PointCount="3" /></RoundExtraPointReward>
</TormentedSquare>"""
ARENA_MAP = 102
MARKET_MAP = 79
TOWN_WARP = 0


def long_wait(clients, name, timeout, where=None):
    """The first client's next message of that name; every client sends its live reports while it waits."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return clients[0].expect(name, where=where, timeout=min(5.0, max(deadline - time.monotonic(), 0.1)))
        except NoFrame:
            if time.monotonic() >= deadline:
                raise
            for client in clients:
                client.live_report()


def state_frame(state):
    return bytes([0xC1, 0x05, 0xDB, 0x04, state])


def finalists(database, leader, member):
    """Both characters joined to the battlefield and on its market map under their own names (home server 0), and
    saved as a semi-final pair: the start-up renewal makes them the semi-final standings the final admits."""
    psql(database, "INSERT INTO vyronline.Zolt_BattleCore_Join (AccountID, Name, ServerGroup) VALUES "
                   f"('{leader[0]}', '{leader[1]}', 0), ('{member[0]}', '{member[1]}', 0) ON CONFLICT DO NOTHING")
    psql(database, f"UPDATE vyronline.Character SET cLevel = 60, MapNumber = {MARKET_MAP}, MapPosX = 140, "
                   f"MapPosY = 126 WHERE Name IN ('{leader[1]}', '{member[1]}')")
    psql(database, "INSERT INTO vyronline.Zolt_BattleCore_RealName (Name, RealName, ServerCode) VALUES "
                   f"('{leader[1]}', '{leader[1]}', 0), ('{member[1]}', '{member[1]}', 0) ON CONFLICT DO NOTHING")
    psql(database, "INSERT INTO vyronline.T_DevilSquareFinal_Party (Account1, Name1, Level1, Account2, Name2, "
                   f"Level2, TournamentType, Points) VALUES ('{leader[0]}', '{leader[1]}', 60, '{member[0]}', "
                   f"'{member[1]}', 60, 3, 5)")


def test_a_party_plays_the_tournament_final_and_its_winners_take_the_reward(tmp_path, database, programs):
    """The final day of the devil square tournament on the battlefield world, on a set clock: the match of 20:00
    is scheduled at 19:59 and its doors open. Aldric and Corvin, a semi-final pair, ask for the schedule, enter as
    a party and agree, and are moved into the arena. The match starts: the team list, round 1 with its break and
    the extra points, round 2; both warp out to town, the match ends and the result reaches them. The final's
    points are saved and ranked, both are recorded as winners with their reward days, and Aldric takes the reward
    once: the second request is told it was taken already."""
    from test_party_duel_gens import LEADER, MEMBER, form_party, side_by_side

    finalists(database, LEADER, MEMBER)

    def prepare(work):
        set_keys(work / "Valdor.ini", {"ServerType": 3})
        event_files({"Tormented Square/TormentedSquare.xml": TOURNAMENT})(work)

    world = start_world(tmp_path, database, clocked(programs, f"2026-12-{FINAL_DAY} 19:58:35"), before_start=prepare)
    valdor = world["valdor"]
    leader, _ = enter_world(world, *LEADER, MARKET_MAP)
    member, _ = enter_world(world, *MEMBER, MARKET_MAP)
    with leader, member:
        leader_index, member_index = side_by_side(leader, member)
        form_party(leader, member, leader_index, member_index)

        leader.send(msg.dsf_schedule_request())
        schedule = leader.expect("dsf_schedule", timeout=5.0)
        expected = (bytes([0xC1, 56, 0xDB, 0x00, 3, 0, 0, 0, 17, 0, FINAL_DAY, 3, 21]) + bytes([255] * 9) +
                    bytes([0]) + bytes([255] * 9) + bytes([255] * 20) + bytes([20, 0, FINAL_DAY, 30]))
        assert schedule["frame"] == expected, schedule["frame"].hex()

        notice(leader, "Tormented Square will close doors after 1 minutes", timeout=40.0)
        assert valdor.wait_for("[DSF] Event has been opened."), valdor.output()
        leader.send(msg.dsf_party_enter())
        for client in (leader, member):
            asked = client.expect("dsf_enter", timeout=10.0)
            assert asked["frame"] == bytes([0xC1, 0x11, 0xDB, 0x01, 0]) + msg.fixed(LEADER[1], 12), \
                (asked["frame"].hex(), "\n".join(l for l in valdor.output().splitlines() if "DSF" in l))
        for client in (leader, member):
            client.send(msg.dsf_accept())
        for client, name in ((leader, LEADER[1]), (member, MEMBER[1])):
            assert client.expect("dsf_state", timeout=10.0)["frame"] == state_frame(0)
            entered = client.expect("dsf_accept", timeout=10.0)
            assert entered["frame"] == bytes([0xC1, 0x10, 0xDB, 0x02, 0]) + msg.fixed(name, 11), entered["frame"].hex()
            moved = client.expect("teleport", timeout=10.0)
            assert moved["gate"] == 474 and moved["map"] == ARENA_MAP, moved
            client.map_loaded()

        # The start: the team list, the final's point for every team, then round 1.
        ready = long_wait([leader, member], "dsf_state", 75.0)
        assert ready["frame"] == state_frame(1), (ready["frame"].hex(), valdor.output())
        team_list = leader.expect("dsf_team_list", timeout=5.0)
        assert team_list["frame"] == (bytes([0xC2, 0, 48, 0xDB, 0x07, 0, 0, 0]) + struct.pack("<i", 1) + bytes(4) +
                                      struct.pack("<i", 0) + msg.fixed(LEADER[1], 11) + msg.fixed(MEMBER[1], 11) +
                                      bytes(2) + struct.pack("<i", 120)), team_list["frame"].hex()
        first = leader.expect("dsf_score", timeout=5.0)
        assert first["frame"] == (bytes([0xC1, 92, 0xDB, 0x05, 0, 0, 0, 0]) + struct.pack("<10i", 1, *[0] * 9) +
                                  bytes(44)), first["frame"].hex()
        assert leader.expect("dsf_state", timeout=5.0)["frame"] == state_frame(2)
        score = leader.expect("dsf_score", where=lambda m: m["seconds"] > 0, timeout=5.0)
        assert score["team"] == 0 and 50 <= score["seconds"] <= 60 and score["points"][0] == 1, score

        # Round 1 runs out: the break adds 3 points for each of the two users.
        pause = long_wait([leader, member], "dsf_state", 75.0)
        assert pause["frame"] == state_frame(4), pause["frame"].hex()
        assert long_wait([leader, member], "dsf_state", 15.0)["frame"] == state_frame(2)
        for client in (leader, member):
            answer = client.warp(TOWN_WARP)
            assert answer["result"] == 0, (answer, valdor.output())
            client.expect("teleport", timeout=10.0)
            client.map_loaded()

        # Nobody left in the arena: the end, its result, and back to none.
        for client in (leader, member):
            assert client.expect("dsf_state", where=lambda m: m["state"] == 3, timeout=10.0)["frame"] == \
                state_frame(3)
            result = client.expect("dsf_result", timeout=10.0)
            assert result["frame"] == bytes([0xC1, 84, 0xDB, 0x06]) + struct.pack("<10i", 7, *[0] * 9) + bytes(40), \
                result["frame"].hex()
        assert valdor.wait_for("[DSF][SaveWinnerPartyPoint] 1stTeam:0, 2ndTeam:-1, 3rdTeam:-1, 4thTeam:-1"), \
            valdor.output()
        assert valdor.wait_for("DSF Final Result - DSFType:4, Point:7, TeamIndex:0"), valdor.output()
        assert valdor.wait_for("[DSF] SetState NONE"), valdor.output()

        ranked = wait_until(lambda: psql(database, "SELECT mUserName1, mUserName2, mPoint FROM "
                                                   "vyronline.T_DevilSquareFinal_Rank WHERE TournamentType = 4")
                            .strip(), timeout=10.0)
        assert ranked == f"{LEADER[1]}|{MEMBER[1]}|7", ranked
        winners = wait_until(lambda: psql(database, "SELECT count(*) FROM vyronline.Zolt_BattleCore_Reward "
                                                    "WHERE Kind = 2 AND Stage = 3").strip() == "2", timeout=10.0)
        assert winners

        # The reward of the final: taken once, on a day of its range.
        leader.send(msg.dsf_reward_request())
        taken = leader.expect("dsf_reward", timeout=10.0)
        assert taken["frame"] == bytes([0xC1, 0x05, 0xDB, 0x09, 0]), (taken["frame"].hex(), valdor.output())
        assert valdor.wait_for(f"[DSF][DG_DSF_GetReward] [{LEADER[0]}][{LEADER[1]}][{LEADER[1]}][0] "
                               "Can Get Reward Success!!! "), valdor.output()
        leader.send(msg.dsf_reward_request())
        again = leader.expect("dsf_reward", timeout=10.0)
        assert again["frame"] == bytes([0xC1, 0x05, 0xDB, 0x09, 2]), again["frame"].hex()
