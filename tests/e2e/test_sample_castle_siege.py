"""The castle siege's registration window as the sample world ships it, on a test schedule: a castle-siege Valdor
(ServerType 1) starts with the sample's cycle begun today and the registration fixed to open at the coming minute
(the sample's siege but for that fixed start); until then the castle waits. Aldric, master of the guild Lions, is
told the registration opened and registers his guild; a second try is told it is registered already. Kestrin on
a database of its own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST,
PGPORT, PGUSER)."""
import time

from sample_events import attributes, language_text, timing
from support import enter_world, needs_postgres, notice, psql, set_keys, start_world
from test_castle_siege import register_twice

pytestmark = needs_postgres

GUILD = "Lions"
REGSIEGE = 1


def opening():
    """The next whole minute of the local clock, or the one after it when the next is less than ten seconds away (a
    fixed start must still lie ahead when the siege's file is loaded)."""
    now = time.time()
    start = now - now % 60 + 60
    return time.localtime(start + 60 if start - now < 10 else start)


def test_the_registration_window_opens_and_a_guild_master_registers_his_guild(tmp_path, database, programs):
    psql(database, f"INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('{GUILD}', 'Aldric');"
                   f"INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES ('Aldric', '{GUILD}', 128);")
    at = opening()
    today = time.localtime()
    fix = timing("Events/CastleSiege.xml",
                 attributes("CycleSettings", StartYear=today.tm_year, StartMonth=today.tm_mon, StartDay=today.tm_mday),
                 attributes("CycleCorrection", State=REGSIEGE, Year=at.tm_year, Month=at.tm_mon, Day=at.tm_mday,
                            Hour=at.tm_hour, Minute=at.tm_min))
    world = start_world(tmp_path, database, programs,
                        before_start=lambda work: (set_keys(work / "Valdor.ini", {"ServerType": 1}), fix(work)))
    valdor = world["valdor"]
    assert valdor.wait_for("SET SetState_IDLE_1()", timeout=30.0), valdor.output()
    with enter_world(world, "test1", "Aldric", 0)[0] as master:
        assert valdor.wait_for(f"GuildName: {GUILD}"), valdor.output()
        notice(master, language_text(tmp_path / "Data", 157), timeout=90.0)
        assert valdor.wait_for("SET SetState_REGSIEGE()"), valdor.output()
        register_twice(master, GUILD)
