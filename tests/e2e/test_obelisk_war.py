"""The guild obelisk war end to end on a set clock, on a world of role 2 beside one Kestrin: Aldric, master of the
Wolves, whose guild marks put it first in the ranking, registers the guild in the guild registration, stands on
the aura cells of the obelisks when the fight opens (his guild holds them), strikes an obelisk down and occupies
it; when the war ends he gets his result and his guild the winner's buff. Every answer is compared byte for byte.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import time

from support import enter_world, meadow_open_row, needs_postgres, psql, set_keys, start_server_group
from test_scheduled_events import clocked
from tests.client import messages as msg
from tests.client.frames import NoFrame

pytestmark = needs_postgres

WAR_FILE = """<ArcaBattleEvent Enable="1" MinGuildMember="1" MasterRegTime="1" MemberRegTime="0" ProgressWait="0"
    PartyWait="0" Duration="1" ChannelClose="0">
    <ActiveDay Sun="0" Mon="0" Tue="0" Wed="0" Thu="0" Fri="0" Sat="1" />
    <Schedule><Start Hour="20" Minute="0" Unk="0" /></Schedule>
    <ObeliskInformation>{obelisks}</ObeliskInformation>
    <AuraPositionSettings>{auras}</AuraPositionSettings>
</ArcaBattleEvent>"""


def obelisk_world(cell):
    """The world is the obelisk-war world; three obelisks of one life stand east of the cell, and each has its
    three aura cells on the cell itself (one of the three may be left out of a war)."""
    x, y = cell
    obelisks = "".join(f'<Obelisk Index="{i}" MapNumber="1" Type="{i}" PosX="{x + 1}" PosY="{y}" HP="1" '
                       f'OccupyHP="1" RegenTime="600000" />' for i in (1, 2, 3))
    auras = "".join(f'<Aura Index="{i}" MapNumber="1" PosX="{x}" PosY="{y}" />' for i in (1, 2, 3) for _ in range(3))

    def write(work):
        set_keys(work / "Valdor.ini", {"ServerType": 2})
        (work.parent / "Data" / "Events" / "ArcaBattle" / "ArcaBattle.xml").write_text(
            WAR_FILE.format(obelisks=obelisks, auras=auras))
    return write


def waiting(player, name, where, timeout):
    """The message, waited for as a client waits: with a live report every few seconds."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return player.expect(name, where=where, timeout=min(4.0, max(deadline - time.monotonic(), 0.1)))
        except NoFrame:
            if time.monotonic() >= deadline:
                raise
            player.live_report()


def state(player, number, timeout):
    got = waiting(player, "arca_state", lambda m: m["result"] == number, timeout)
    assert got["frame"] == msg.arca_state_frame(number), got["frame"].hex(" ")


def answer(player, name, frame, timeout=10.0):
    got = waiting(player, name, lambda m: m["frame"] == frame, timeout)
    assert got["frame"] == frame, got["frame"].hex(" ")
    return got


def first_obelisk(player, timeout=15.0):
    """The create record of the first obelisk (classes 598-602) the viewport sends."""
    found = []

    def take(m):
        found.extend(r for r in m["records"] if 598 <= r["class"] <= 602)
        return bool(found)

    for m in [m for m in player.backlog if m["name"] == "monsters"]:
        take(m)
    if not found:
        player.expect("monsters", where=take, timeout=timeout)
    return found[0]


def test_a_guild_registers_occupies_an_obelisk_and_wins_the_buff(tmp_path, database, programs):
    cell = meadow_open_row(2)
    psql(database, "UPDATE vyronline.Character SET cLevel = 150, Strength = 600, MapNumber = 1, "
                   f"MapPosX = {cell[0]}, MapPosY = {cell[1]} WHERE Name = 'Aldric';"
                   "INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('Wolves', 'Aldric');"
                   "INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES ('Aldric', 'Wolves', 128);"
                   "INSERT INTO vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG (G_Number, G_Name, MarkCnt) "
                   "SELECT Number, G_Name, 40 FROM vyronline.Guild WHERE G_Name = 'Wolves';")
    number = int(psql(database, "SELECT Number FROM vyronline.Guild WHERE G_Name = 'Wolves'").split()[0])
    world = start_server_group(tmp_path, database, clocked(programs, "2026-12-26 19:59:45"), 1,
                               before_start=obelisk_world(cell))[0]
    valdor = world["valdor"]
    aldric, info = enter_world(world, "test1", "Aldric", 1)
    with aldric:
        assert (info["x"], info["y"]) == cell, info
        assert valdor.wait_for("[ArcaBattle] Sync Start Time."), valdor.output()

        # The guild registration opens at 20:00; the master registers the guild, which the ranking lets in.
        state(aldric, 3, timeout=30.0)
        time.sleep(0.35)
        aldric.send(msg.arca_guild_join())
        answer(aldric, "arca_guild_join", msg.arca_result_frame(0x31, 0))
        time.sleep(0.35)
        aldric.send(msg.arca_member_join())
        answer(aldric, "arca_member_join", msg.arca_result_frame(0x33, 13))  # the master is registered with it

        # The fight opens: the obelisks go up, and the Wolves stand on all the aura cells.
        for number_of_state in (4, 5, 6, 7):
            state(aldric, number_of_state, timeout=75.0)
        obelisk = first_obelisk(aldric)
        attribute = obelisk["class"] - 597
        answer(aldric, "arca_notice", msg.arca_notice_frame(2, 0))
        # Whichever obelisk the war left out, the one the client sees is held: its group is one of the three.
        held = waiting(aldric, "arca_occupy", lambda m: m["attribute"] == attribute, 10.0)
        group = held["group"]
        assert group in (1, 2, 3), held
        assert held["frame"] == msg.arca_occupy_frame(group, attribute, 1, number, "Wolves"), held["frame"].hex(" ")

        # Struck down by a Wolf, the obelisk is the Wolves'.
        for _ in range(20):
            aldric.attack(obelisk["index"], action=120, direction=3)
            try:
                aldric.expect("death", where=lambda m: m["index"] == obelisk["index"], timeout=1.2)
                break
            except NoFrame:
                continue
        else:
            raise AssertionError("the obelisk never fell\n" + valdor.output())
        answer(aldric, "arca_notice", msg.arca_notice_frame(4, 0))
        answer(aldric, "arca_occupy", msg.arca_occupy_frame(group, attribute, 2, number, "Wolves"))
        assert valdor.wait_for("[ArcaBattle] Obelisk Occupy Add KillPoints"), valdor.output()

        # The fight ends; thirty seconds later every player gets his result and the winners their buff.
        state(aldric, 8, timeout=75.0)
        result = waiting(aldric, "arca_play_result", None, 40.0)
        assert result["frame"] == msg.arca_play_result_frame(1, 0, 50, 500000, 0, [(attribute, "Wolves")]), \
            result["frame"].hex(" ")
        buff = waiting(aldric, "buff_effect", lambda m: m["buff"] == 178 + attribute, 15.0)
        assert buff["operation"] == 0 and 604790 <= buff["time"] <= 604800, buff
        state(aldric, 9, timeout=10.0)
        assert valdor.wait_for(f"[ArcaBattle] Reward GuildBuff GuildName[Wolves] BuffIndex[{178 + attribute}]"), \
            valdor.output()

    stored = psql(database, "SELECT G_Name, OuccupyObelisk FROM vyronline.Zolt_ARCA_BATTLE_WIN_GUILD")
    assert stored.split() == [f"Wolves|{attribute}"], stored
