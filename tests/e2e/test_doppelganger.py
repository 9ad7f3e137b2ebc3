"""A doppelganger room on a set clock, seen through the players' clients: Valdor starts at 20:54:50, the rooms open
for registration at 20:55 and play from 20:56. Two parties of two (Aldric with Corvin, Dara with Elin; levels of the
first room) register with the leaders' tickets: every member hears that entry follows, five seconds later the
ticket is gone and the leader hears he is in, each party stands in its slot's waiting zone of map 82, and at the
start the room tells every member it plays, with the magic-circle count and the play information. A minute into
the game a reaper comes down Aldric's path; Aldric strikes it down, three mirror chests stand where it fell, and
the chest he opens pays out: an item into his reward storage or the larvae that come out of it. Kestrin on a
database of its own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT,
PGUSER)."""
import re
import time

from support import POSITION_HOP, WALK_BLOCKED, enter_world, monsters_seen, needs_postgres, open_neighbour, psql, \
    sees, start_world, terrain_cell
from test_scheduled_events import clocked
from tests.client import kestrin_peer as ks
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

TICKET = 14 * 512 + 111
BAG_CELL = 12
ROOM_MAP = 82
WAITING = [(3, 30 + 50 * slot, 9, 50 + 50 * slot) for slot in range(2)]
REAPER = 530
MIDDLE_CHEST = 541
LARVA = 532
JEWELS = (14 * 512 + 13, 14 * 512 + 14)
PLAYERS = [("test1", "Aldric"), ("test2", "Corvin"), ("test3", "Dara"), ("test4", "Elin")]

EVENT = """<DoppelGangerRenewal EnableEvent="1">
  <EventReward><DoppelGanger GensLevelCalcValue="20" GensBaseContributePoint="10" /></EventReward>
  <EventInfo><Monster RoomIndex="0" MonsterLevel="1" MonsterHp="1" MonsterAttack="0" MonsterDefense="0"
    MiddleRewardItemDropCnt="1" MiddleItemBagIndex1="1" MiddleItemBagDropRate1="1000000" MiddleItemBagIndex2="1"
    MiddleItemBagDropRate2="1000000" MiddleItemBagIndex3="1" MiddleItemBagDropRate3="1000000" RewardExp="1000" />
  </EventInfo>
  <EntryLevel><Room Number="0" NormalEnterLevelMin="10" NormalEnterLevelMax="99" /></EntryLevel>
  <Schedule><Time NotifyHour="20" NotifyMin="54" ReadyHour="20" ReadyMin="55" StartHour="20" StartMin="56" /></Schedule>
</DoppelGangerRenewal>"""


def positions():
    """The sample lanes, with every slot's magic circle (zone 22) left empty: no party fails here."""
    lines = ["<DoppelGanger><PositionInfo>"]
    for slot in range(4):
        y0 = 30 + 50 * slot
        lines.append(f'<Party Number="{slot}">')
        for n in range(22):
            lines.append(f'<Pos StartX="{10 + n * 10}" StartY="{y0}" EndX="{20 + n * 10}" EndY="{y0 + 20}" />')
        lines.append('<Pos StartX="0" StartY="0" EndX="0" EndY="0" /></Party>')
    lines.append("</PositionInfo><WaitingZones>")
    for slot in range(4):
        y0 = 30 + 50 * slot
        lines.append(f'<Party Number="{slot}" StartX="3" StartY="{y0}" EndX="9" EndY="{y0 + 20}" />')
    lines.append("</WaitingZones></DoppelGanger>")
    return "".join(lines)


def prepare(work):
    """The test's event files; a reaper that stands where it comes, and no wave monsters (a class the monster list
    lacks spawns nothing)."""
    folder = work.parent / "Data" / "Events" / "DoppelGanger_Renewal"
    (folder / "DoppelgangerRenewal_EventInfo.xml").write_text(EVENT)
    (folder / "DoppelgangerRenewal_PositionInfo.xml").write_text(positions())
    monsters = work.parent / "Data" / "Monsters" / "MonsterList.xml"
    text = monsters.read_text()
    reaper = re.search(r'<Monster Index="530"[^>]*/>', text).group(0)
    calm = re.sub(r'HP="\d+"', 'HP="60"', re.sub(r'MoveRange="\d+"', 'MoveRange="0"', reaper))
    text = re.sub(r'\s*<Monster Index="53[3-9]"[^>]*/>', "", text.replace(reaper, calm))
    monsters.write_text(text)


def ready(database):
    """Four characters of level 50 in the town; the leaders Aldric and Dara carry a ticket in the bag."""
    psql(database, "INSERT INTO vyronline.Character (Name, AccountID, cLevel, Class, Strength, Dexterity, Vitality, "
                   "Energy, Money, Life, MaxLife, Mana, MaxMana, MapNumber, MapPosX, MapPosY) VALUES "
                   "('Dara', 'test3', 50, 16, 200, 60, 60, 20, 0, 900, 900, 60, 60, 0, 127, 127), "
                   "('Elin', 'test4', 50, 16, 200, 60, 60, 20, 0, 900, 900, 60, 60, 0, 128, 128) "
                   "ON CONFLICT (Name) DO NOTHING")
    psql(database, "INSERT INTO vyronline.AccountCharacter (Id, GameID1) VALUES ('test3', 'Dara'), ('test4', 'Elin') "
                   "ON CONFLICT DO NOTHING")
    psql(database, "INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code) SELECT 'test4', memb__pwd, "
                   "bloc_code FROM vyronline.MEMB_INFO WHERE memb___id = 'test3' ON CONFLICT DO NOTHING")
    ticket = ks.inventory({BAG_CELL: ks.stored_item(TICKET, durability=1, serial=0x6161)}).hex()
    psql(database, "UPDATE vyronline.Character SET cLevel = 50, Strength = 400, Life = 900, MaxLife = 900, "
                   "MapNumber = 0, MapPosX = 125, MapPosY = 125 WHERE Name IN ('Aldric', 'Corvin')")
    psql(database, f"UPDATE vyronline.Character SET Inventory = decode('{ticket}', 'hex') "
                   "WHERE Name IN ('Aldric', 'Dara')")


def form_party(leader, member, member_index):
    """The leader asks, the member accepts; both see a party of two."""
    leader.send(msg.party_request(member_index))
    member.expect("party_request", timeout=10.0)
    time.sleep(0.5)
    member.send(msg.party_answer(True, leader.index))
    for client in (leader, member):
        client.expect("party_list", where=lambda m: len(m["members"]) == 2, timeout=10.0)


def alive_until(clients, probe, timeout, valdor=None):
    """Asks probe (a short wait that raises NoFrame or gives a false value while not yet) until it gives something,
    sending every client's live report every few seconds, as running clients do; the probe's answer."""
    deadline = time.monotonic() + timeout
    reported = 0.0
    while True:
        if time.monotonic() - reported > 4.0:
            for client in clients:
                client.live_report()
            reported = time.monotonic()
        try:
            got = probe()
            if got:
                return got
        except NoFrame:
            pass
        if time.monotonic() >= deadline:
            raise AssertionError("the awaited message did not come" + (valdor.output() if valdor else ""))


def entry_answer(result):
    return bytes([0xC1, 0x10, 0xBF, 0x0E, result]) + bytes(11)


def hop_near(player, terrain, target, timeout=30.0):
    """Hops towards the cell as hop_to does; the group members and the reaper wander and strike, so a hop that
    lands elsewhere (a push back, an occupied cell) goes on from where the server put the character."""
    deadline = time.monotonic() + timeout
    while (player.x, player.y) != target:
        assert time.monotonic() < deadline, f"({player.x}, {player.y}) never reached {target}"
        axis = 0 if player.x != target[0] else 1
        step = max(-POSITION_HOP, min(POSITION_HOP, target[axis] - (player.x, player.y)[axis]))
        nx, ny = (player.x + step, player.y) if axis == 0 else (player.x, player.y + step)
        assert not terrain_cell(terrain, nx, ny) & WALK_BLOCKED, f"({nx}, {ny}) is not open"
        time.sleep(0.35)  # the server takes one position set in 300 ms
        player.set_position(nx, ny)
        answer = player.expect("position", where=lambda m: m["index"] == player.index, timeout=10.0)
        player.x, player.y = answer["x"], answer["y"]


def strike_down(clients, player, terrain, target, timeout=60.0):
    """From a cell next to the standing monster, strikes it until it dies; the killers' blows push the striker
    back, so he steps next to it again now and then."""
    deadline = time.monotonic() + timeout
    blows = 0
    while time.monotonic() < deadline:
        if blows % 3 == 0:
            for client in clients:
                client.live_report()
            cell = open_neighbour(terrain, (target["x"], target["y"]), (player.x, player.y))
            time.sleep(0.35)
            player.set_position(*cell)
            player.x, player.y = cell
        player.attack(target["index"])
        blows += 1
        try:
            player.expect("death", where=lambda m: m["index"] == target["index"], timeout=1.0)
            return
        except NoFrame:
            continue
    raise AssertionError("the reaper did not fall")


def test_two_parties_enter_a_room_and_a_fallen_reaper_leaves_a_chest_that_pays_out(tmp_path, database, programs):
    ready(database)
    world = start_world(tmp_path, database, clocked(programs, "2026-12-26 20:54:50"), before_start=prepare)
    valdor = world["valdor"]
    terrain = (world["work"].parent / "Data" / "Maps" / "MapTerrains" / "Doppelganger.att").read_bytes()
    clients = [enter_world(world, account, name, 0)[0] for account, name in PLAYERS]
    aldric, corvin, dara, elin = clients
    try:
        form_party(aldric, corvin, sees(aldric, "Corvin"))
        form_party(dara, elin, sees(dara, "Elin"))
        alive_until(clients, lambda: valdor.wait_for("[DoppelgangerRenewal] State READY [ROOM_INDEX]:0", timeout=1.0),
                    30.0)

        for leader, member in ((aldric, corvin), (dara, elin)):
            leader.send(msg.doppelganger_enter(BAG_CELL - 12))
            for client in (leader, member):
                registered = client.expect("doppelganger_enter", timeout=5.0)
                assert registered["frame"] == entry_answer(9), registered["frame"].hex()

        for slot, (leader, member) in enumerate(((aldric, corvin), (dara, elin))):
            deleted = leader.expect("item_deleted", timeout=10.0)
            assert deleted["frame"] == bytes([0xC1, 0x05, 0x28, BAG_CELL, 0]), deleted["frame"].hex()
            entered = leader.expect("doppelganger_enter", timeout=5.0)
            assert entered["frame"] == entry_answer(0), entered["frame"].hex()
            for client in (leader, member):
                moved = client.expect("teleport", timeout=5.0)
                assert moved["map"] == ROOM_MAP and moved["gate"] == 345 + slot, moved
                zone = client.expect("zone_attribute", where=lambda m: m["mode"] == 4, timeout=5.0)
                assert zone["frame"] == bytes([0xC1, 0x0B, 0x46, 0, 4, 4, 1, *WAITING[slot]]), zone["frame"].hex()
                client.map_loaded()

        for slot, client in enumerate(clients):
            circle = alive_until(clients, lambda: client.expect("doppelganger_circle", timeout=1.0), 75.0)
            assert circle["frame"] == bytes([0xC1, 0x06, 0xBF, 0x14, 3, 0]), circle["frame"].hex()
            zone = client.expect("zone_attribute", where=lambda m: m["mode"] == 1, timeout=5.0)
            assert zone["frame"] == bytes([0xC1, 0x0B, 0x46, 0, 4, 1, 1, *WAITING[slot // 2]]), zone["frame"].hex()
            playing = client.expect("doppelganger_state", where=lambda m: m["code"] == 2, timeout=5.0)
            assert playing["frame"] == bytes([0xC1, 0x05, 0xBF, 0x10, 2]), playing["frame"].hex()

        info = aldric.expect("doppelganger_play", timeout=5.0)
        f = info["frame"]
        assert f[:4] == bytes([0xC1, 8 + 4 * 2, 0xBF, 0x12]) and 590 <= info["seconds"] <= 600, f.hex()
        assert [m["index"] for m in info["members"]] == [aldric.index, corvin.index], info

        alive_until(clients, lambda: valdor.wait_for("[DoppelgangerRenewal] Killer monster Regen [82]", timeout=1.0),
                    90.0)
        line = next(l for l in valdor.text().splitlines() if "Killer monster Regen [82]" in l)
        x, y = (int(v) for v in re.search(r"\[82\]\[(\d+), (\d+)\]", line).groups())
        hop_near(aldric, terrain, open_neighbour(terrain, (x, y), (aldric.x, aldric.y)))
        reaper = alive_until(clients, lambda: monsters_seen(aldric, REAPER, timeout=1.0)[REAPER][0], 20.0, valdor)
        strike_down(clients, aldric, terrain, reaper)
        chests = alive_until(clients, lambda: monsters_seen(aldric, MIDDLE_CHEST, timeout=1.0)[MIDDLE_CHEST], 10.0,
                             valdor)
        chest = min(chests, key=lambda r: abs(r["x"] - aldric.x) + abs(r["y"] - aldric.y))
        hop_near(aldric, terrain, open_neighbour(terrain, (chest["x"], chest["y"]), (aldric.x, aldric.y)))
        aldric.send(msg.npc_talk(chest["index"]))
        assert valdor.wait_for("[DoppelgangerRenewal] MiddleTreasureBox Open [82]", timeout=10.0), valdor.output()
        if valdor.wait_for("[DoppelgangerRenewal] MiddleTreasureBox ItemDrop [82]", timeout=2.0):
            deadline = time.monotonic() + 10.0
            stored = ""
            while time.monotonic() < deadline and not stored:
                stored = psql(database, "SELECT ItemID FROM vyronline.T_VuziruvCase WHERE Name = 'Aldric' "
                                        "AND RewardSource = 4").strip()
                time.sleep(0.2)
            assert stored and int(stored.splitlines()[0]) in JEWELS, stored
        else:
            assert alive_until(clients, lambda: monsters_seen(aldric, LARVA, timeout=1.0)[LARVA], 10.0, valdor)
        foremost = aldric.expect("doppelganger_foremost", timeout=5.0)
        assert foremost["frame"] == bytes([0xC1, 0x05, 0xBF, 0x0F, foremost["zone"]]) and foremost["zone"] <= 22, \
            foremost["frame"].hex()
    finally:
        for client in clients:
            client.close()
