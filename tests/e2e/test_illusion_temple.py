"""An illusion temple game on a set clock, seen through four players' clients: Valdor starts at 19:59:10 (its start
may take a while on a loaded machine: the temple's schedule is read once it is up, still before 20:00) with the
first temple's registration open until its start two minutes later. Two parties of two (level 200, on the
market map) register, agree and are moved into the temple; a second registration of the first party answers 22.
At the start both teams go to their bases and play begins; Aldric takes the relics from the cursed stone, picks
them up, registers them at an occupied stone (a round break follows), and when the minute of play is over every
player receives the result: the allied team wins by one stone. Aldric's reward box reaches his reward storage,
a loser's claim gives nothing. Kestrin on a database of its own and Valdor on free loopback ports. Needs the
PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import struct
import time

from support import enter_world, hop_to, monsters_seen, needs_postgres, psql, sees, start_world
from test_scheduled_events import clocked, event_files
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

# What must come is waited for this long at most: a loaded machine answers late, and the temple's own minutes, not
# these limits, set the pace.
REPLY = 30.0

MARKET = 79
TEMPLE = 45
CURSED, FIRST_OCCUPIED = 658, 659
ALLIED = [("test1", "Aldric", 1), ("test2", "Corvin", 0)]  # the class byte of the result (stored class 16: 1)
ILLUSION = [("test3", "Dara", 0), ("test4", "Elin", 0)]

SETTINGS = """<IllusionTempleRenewal Enable="1" TypeReward="0">
  <Time StartIn="1" WaitingArea="0" Duration="1" TownSpawn="1" />
  <EventSchedule><Start Hour="20" Minute="0" /></EventSchedule>
</IllusionTempleRenewal>"""


def ready(database):
    """Four characters of level 200 on the market map, in four accounts, with their day's counts stored as 0."""
    psql(database, f"UPDATE vyronline.Character SET cLevel = 200, MapNumber = {MARKET}, MapPosX = 130, "
                   "MapPosY = 130, Inventory = NULL WHERE Name IN ('Aldric', 'Corvin')")
    psql(database, "INSERT INTO vyronline.Character (Name, AccountID, cLevel, Class, Strength, Dexterity, Vitality, "
                   "Energy, Money, Life, MaxLife, Mana, MaxMana, MapNumber, MapPosX, MapPosY) VALUES "
                   f"('Dara', 'test3', 200, 0, 18, 18, 15, 30, 0, 60, 60, 60, 60, {MARKET}, 131, 130), "
                   f"('Elin', 'test4', 200, 0, 18, 18, 15, 30, 0, 60, 60, 60, 60, {MARKET}, 132, 130)")
    psql(database, "INSERT INTO vyronline.AccountCharacter (Id, GameID1) VALUES ('test3', 'Dara'), ('test4', 'Elin')")
    psql(database, "INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code) SELECT 'test4', memb__pwd, "
                   "bloc_code FROM vyronline.MEMB_INFO WHERE memb___id = 'test3'")
    for name in ("Aldric", "Corvin", "Dara", "Elin"):
        psql(database, f"INSERT INTO vyronline.T_EventMapEnterLimit VALUES ('{name}', 0, 0, 0, 0, 0, 0) "
                       "ON CONFLICT (Name) DO NOTHING")


def open_maps(work):
    """The market and the first temple on the open field terrain (the sample set seals them)."""
    maps = work.parent / "Data" / "Maps" / "MapList.xml"
    text = maps.read_text()
    for number in (TEMPLE, MARKET):
        text = text.replace(f'<Map Number="{number}" File="Null.att" />', f'<Map Number="{number}" File="Field.att" />')
    maps.write_text(text)


def pause(clients, seconds):
    """Waits, with the live reports every client sends meanwhile."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for client in clients:
            client.live_report()
        time.sleep(min(3.0, max(deadline - time.monotonic(), 0.0)))


def wait(client, clients, name, where=None, timeout=REPLY):
    """The message, waited for with live reports from every client."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return client.expect(name, where=where, timeout=min(3.0, max(deadline - time.monotonic(), 0.1)))
        except NoFrame:
            if time.monotonic() >= deadline:
                raise
            for other in clients:
                other.live_report()


def answer(code, name):
    return bytes([code]) + msg.fixed(name, 10) + bytes(1)


def form_party(leader, member):
    member.set_position(leader.x, leader.y)
    member_index = sees(leader, member.character)
    leader_index = sees(member, leader.character)
    time.sleep(0.6)
    leader.send(msg.party_request(member_index))
    member.expect("party_request", timeout=REPLY)
    time.sleep(0.6)
    member.send(msg.party_answer(True, leader_index))
    for client in (leader, member):
        client.expect("party_list", where=lambda m: len(m["members"]) == 2, timeout=REPLY)


def register(leader, member):
    """The leader registers his party once the registration opened (asked again each second until then, for as long
    as the temple's last minute before its start lasts); both are asked to agree."""
    deadline = time.monotonic() + 90.0
    while True:
        leader.send(msg.temple_entry_request())
        got = leader.expect("temple_entry", timeout=REPLY)
        if got["frame"][4] != 8 or time.monotonic() > deadline:
            break
        time.sleep(1.0)
    invitation = bytes([0xC1, 0x10, 0xBF, 0x70]) + answer(0, leader.character)
    assert got["frame"] == invitation, got["frame"].hex()
    assert member.expect("temple_entry", timeout=REPLY)["frame"] == invitation


def agree_and_enter(party):
    """Both members agree; at the second agreement each enters the temple and is moved to its entrance."""
    for client in party:
        client.send(msg.temple_agreement())
    for client in party:
        state = client.expect("temple_state", timeout=REPLY)
        assert state["frame"] == bytes([0xC1, 0x06, 0xBF, 0x60, 0, 0]), state["frame"].hex()
        entered = client.expect("temple_agreement", timeout=REPLY)
        assert entered["frame"] == bytes([0xC1, 0x10, 0xBF, 0x71]) + answer(0, client.character), entered
        moved = client.expect("teleport", timeout=REPLY)
        assert moved["map"] == TEMPLE and 138 <= moved["x"] <= 142 and 120 <= moved["y"] <= 123, moved
        client.map_loaded()


def parties_enter(aldric, corvin, dara, elin):
    """Aldric with Corvin and Dara with Elin form their parties, register once the registration opened, agree and
    are moved into the temple."""
    form_party(aldric, corvin)
    form_party(dara, elin)
    register(aldric, corvin)
    register(dara, elin)
    agree_and_enter((aldric, corvin))
    agree_and_enter((dara, elin))


def relic_answer(stone, stone_class, act):
    return bytes([0xC1, 0x0C, 0xBF, 0x6A, 0]) + struct.pack(">H", stone) + bytes(1) + \
        struct.pack("<H", stone_class) + bytes([act, 0])


def relic_step(player, clients, stone, stone_class, action, act_started, act_done):
    """Starts the action, waits its ten seconds and completes it; both answers byte for byte."""
    player.send(msg.temple_relic_action(stone, stone_class, 0, action))
    started = player.expect("temple_relic", timeout=REPLY)
    assert started["frame"] == relic_answer(stone, stone_class, act_started), started["frame"].hex()
    pause(clients, 10.5)
    player.send(msg.temple_relic_action(stone, stone_class, 1, action))
    done = player.expect("temple_relic", timeout=REPLY)
    assert done["frame"] == relic_answer(stone, stone_class, act_done), done["frame"].hex()


def test_two_parties_play_an_illusion_temple_from_entry_to_the_reward(tmp_path, database, programs):
    ready(database)
    files = event_files({"IllusionTemple_Renewal/IllusionTemple_Renewal.xml": SETTINGS})
    world = start_world(tmp_path, database, clocked(programs, "2026-12-26 19:59:10"),
                        before_start=lambda work: (files(work), open_maps(work)))
    valdor = world["valdor"]
    assert valdor.wait_for("[ ITR ] (1) Sync Open Time. [1]min remain"), valdor.output()
    terrain = (world["work"].parent / "Data" / "Maps" / "MapTerrains" / "Field.att").read_bytes()
    clients = {}
    for account, name, _ in ALLIED + ILLUSION:
        clients[name], _ = enter_world(world, account, name, MARKET)
        clients[name].expect("event_map_counts", where=lambda m: m["mode"] == 1, timeout=REPLY)
    aldric, corvin, dara, elin = (clients[n] for n in ("Aldric", "Corvin", "Dara", "Elin"))
    everyone = list(clients.values())
    try:
        parties_enter(aldric, corvin, dara, elin)
        aldric.send(msg.temple_entry_request())
        again = aldric.expect("temple_entry", timeout=REPLY)
        assert again["frame"] == bytes([0xC1, 0x10, 0xBF, 0x70]) + answer(22, "Aldric"), again["frame"].hex()

        # The start: each team to its base, then play (no waiting time).
        for client, (low, high) in ((aldric, (134, 137)), (corvin, (134, 137)), (dara, (143, 146)),
                                    (elin, (143, 146))):
            base = wait(client, everyone, "teleport", timeout=150.0)
            assert base["map"] == TEMPLE and low <= base["x"] <= high, base
            client.map_loaded()
            for state in (1, 2):
                got = client.expect("temple_state", where=lambda m: m["state"] == state, timeout=REPLY)
                assert got["frame"] == bytes([0xC1, 0x06, 0xBF, 0x60, 0, state]), got["frame"].hex()
        score = aldric.expect("temple_score", timeout=REPLY)
        assert score["frame"][:4] == bytes([0xC1, 0x0A, 0xBF, 0x62]) and score["frame"][6:9] == bytes([0, 0, 0])

        # The relics from the cursed stone, picked up, and registered at the first occupied stone.
        seen = monsters_seen(aldric, CURSED, FIRST_OCCUPIED, timeout=REPLY)
        cursed = seen[CURSED][0]["index"]
        occupied = seen[FIRST_OCCUPIED][0]["index"]
        hop_to(aldric, terrain, (141, 101))
        relic_step(aldric, everyone, cursed, CURSED, 0, 1, 2)
        dropped = aldric.expect("map_items", where=lambda m: any(r["x"] == 140 and r["y"] == 100
                                                                  for r in m["records"]), timeout=REPLY)
        slot = next(r["slot"] for r in dropped["records"] if r["x"] == 140 and r["y"] == 100)
        hop_to(aldric, terrain, (140, 100))
        time.sleep(0.4)
        aldric.send(msg.item_pickup(slot))
        picked = aldric.expect("pickup", timeout=REPLY)
        position = picked["result"]
        assert position < 0xFD, picked
        carrier = aldric.expect("temple_carrier", timeout=REPLY)
        assert carrier["frame"] == (bytes([0xC1, 0x12, 0xBF, 0x61]) + struct.pack("<H", aldric.index) +
                                    msg.fixed("Aldric", 10) + bytes([0, 0])), carrier["frame"].hex()
        hop_to(aldric, terrain, (131, 91))
        relic_step(aldric, everyone, occupied, FIRST_OCCUPIED, 1, 3, 4)
        removed = aldric.expect("item_deleted", timeout=REPLY)
        assert removed["frame"] == bytes([0xC1, 0x05, 0x28, position, 0]), removed["frame"].hex()
        pause = dara.expect("temple_state", where=lambda m: m["state"] == 4, timeout=REPLY)
        assert pause["frame"] == bytes([0xC1, 0x06, 0xBF, 0x60, 0, 4])
        resumed = wait(dara, everyone, "temple_state", where=lambda m: m["state"] == 2)
        assert resumed["frame"] == bytes([0xC1, 0x06, 0xBF, 0x60, 0, 2])

        # The end of play and the result: one stone for the allied team.
        entries = b"".join(msg.fixed(name, 10) + bytes([TEMPLE, team, cls, 0])
                           for team, party in ((0, ALLIED), (1, ILLUSION)) for _, name, cls in party)
        expected = bytes([0xC1, 8 + 14 * 4, 0xBF, 0x04, 1, 0, 4, 0]) + entries
        for client in clients.values():
            ended = wait(client, everyone, "temple_state", where=lambda m: m["state"] == 3, timeout=75.0)
            assert ended["frame"] == bytes([0xC1, 0x06, 0xBF, 0x60, 0, 3])
            result = client.expect("temple_result", timeout=REPLY)
            assert result["frame"] == expected, result["frame"].hex()

        aldric.send(msg.temple_reward_request())
        dara.send(msg.temple_reward_request())
        assert valdor.wait_for("[ ITR ][DropITR_RewardBox]Index:%d,Name:Aldric" % aldric.index), valdor.output()
    except Exception as exc:
        raise AssertionError(valdor.output(200)) from exc
    finally:
        for client in clients.values():
            client.close()

    deadline = time.monotonic() + 10.0
    while time.monotonic() < deadline:
        stored = psql(database, "SELECT Name, RewardSource, ItemID FROM vyronline.T_VuziruvCase "
                                "ORDER BY Name").strip()
        if stored:
            break
        time.sleep(0.2)
    assert stored == f"Aldric|3|{13 * 512 + 8}", stored
    assert not valdor.has("[ ITR ][DropITR_RewardBox]Index:%d,Name:Dara" % dara.index)
