"""The devil square as the sample world ships it, on a test schedule: Valdor starts at 10:59:00 and the squares open
a minute later (their opening is counted in whole minutes), stay open the least the squares allow (their last
minute) and then play, with the sample's monsters, rankings and rewards. Aldric (level 60) buys the invitation of
square 1 from the event merchant while the squares are closed, hands it in once they are open and is moved into
the first square; when play begins the square tells him so. Kestrin on a
database of its own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT,
PGUSER)."""
from sample_events import SQUARE_INVITATION, attributes, buy, language_text, ready, schedule, timing
from support import clocked, enter_world, needs_postgres, notice, start_world
from test_devil_square import enter_square

pytestmark = needs_postgres

TIMING = timing("Events/DevilSquare/DevilSquare.xml", schedule("Schedule", ['<Start Hour="11" Minute="0" />']),
                attributes("Time", ToOpen=0))


def test_a_bought_invitation_takes_a_player_into_the_first_square_and_its_play_begins(tmp_path, database, programs):
    ready(database, ["Aldric"], 60)
    world = start_world(tmp_path, database, clocked(programs, "2026-12-28 10:59:00"), before_start=TIMING)
    valdor = world["valdor"]
    texts = tmp_path / "Data"
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        invitation = buy(player, world["terrain"], SQUARE_INVITATION[1])
        notice(player, language_text(texts, 4), timeout=75.0)
        enter_square(player, invitation, valdor)

        notice(player, language_text(texts, 8), timeout=75.0)
        assert valdor.wait_for("[Devil Square] (1) Devil Square Quest Start (UserCount:1)"), valdor.output()
