"""The golden invasion on a set clock, seen through a player's client: Valdor starts at 20:59:45 with the dated
event table switched on and a golden invasion row for 21:00 every day; Aldric stands among the hounds east of the
start town. At 21:00 every player hears where the golden Dercon came, the players of that map are told a Dercon is
there, and the golden monsters come into Aldric's sight in their box. Each answer on its bytes. Kestrin on a
database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server
of ./test.sh (PGHOST, PGPORT, PGUSER)."""
from support import enter_world, monsters_seen, needs_postgres, psql, start_world
from test_offline_levelling import HOUNDS, open_cell_near
from test_scheduled_events import clocked, event_files, notice

pytestmark = needs_postgres

GOBLIN = 78   # data/Data/Monsters/MonsterList.xml: Golden Goblin
DERCON = 79   # Golden Dercon
TOWN = 0

TABLE = """<InvasionManager Enable="1">
    <Invasion Type="2"><Start DayOfWeek="-1" Hour="21" Minute="0" /></Invasion>
</InvasionManager>"""

ROW = 'MapNumber1="0" MapNumber2="255" MapNumber3="255" MapNumber4="255" Distance="2" ' \
      'StartX="182" StartY="122" EndX="190" EndY="130" Dir="-1"'
GOLDEN = f"""<GoldenInvasion><Spot>
    <Spawn Index="{GOBLIN}" {ROW} Count="1" />
    <Spawn Index="{DERCON}" {ROW} Count="1" />
</Spot></GoldenInvasion>"""


def test_the_golden_invasion_announces_its_dercon_and_puts_its_monsters_on_the_listed_map(tmp_path, database,
                                                                                          programs):
    files = event_files({"InvasionManager.xml": TABLE, "GoldenInvasion.xml": GOLDEN})
    world = start_world(tmp_path, database, clocked(programs, "2026-12-26 20:59:45"), before_start=files)
    x, y = open_cell_near(world["terrain"], HOUNDS)
    psql(database, f"UPDATE vyronline.Character SET MapNumber = {TOWN}, MapPosX = {x}, MapPosY = {y} "
                   f"WHERE Name = 'Aldric'")
    player, _ = enter_world(world, "test1", "Aldric", TOWN)
    with player:
        notice(player, "A golden Dercon has appeared in Town!", timeout=40.0)
        state = player.expect("map_event_state", where=lambda m: m["state"] == 3, timeout=5.0)
        assert state["frame"] == bytes([0xC1, 0x05, 0x0B, 0x01, 0x03]), state["frame"].hex()
        seen = monsters_seen(player, GOBLIN, DERCON, timeout=15.0)
        for cls in (GOBLIN, DERCON):
            record = seen[cls][0]
            assert 182 <= record["x"] < 190 and 122 <= record["y"] < 130, record
    assert world["valdor"].wait_for("[Event Management] [Start] Eledorado Event!"), world["valdor"].output()
