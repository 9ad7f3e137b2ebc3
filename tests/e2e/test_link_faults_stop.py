"""A stop of a world server whose storage link drops under its last saves: with the link stalled, the stop saves
everyone and the link is cut a second later. Back, the stop sends again what was not confirmed, every player's last
step is stored and Valdor exits 0; away for the stop's whole bound, Valdor exits 3, counts the saves the storage
server did not confirm and names their characters, whose records are as before. Kestrin on a database of its own
and Valdor on copies of the sample data, on free loopback ports, its storage link through a proxy of the test's.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import re
import signal
import time

import pytest

from support import enter_world, needs_postgres, start_server_group
from test_link_faults import DARA, ELIN, RESENT, add_characters, step_aside, stored_row
from test_save_order import through_proxy
from test_trade import GIVER, TAKER

pytestmark = needs_postgres


def not_confirmed(valdor):
    """The characters the stop names as not confirmed."""
    named = set()
    for line in valdor.text().splitlines():
        if "[Stop] not confirmed: " in line:
            named.update(line.split("[Stop] not confirmed: ", 1)[1].split(", "))
    return named


@pytest.mark.parametrize("back", [True, False], ids=["the_link_comes_back", "the_link_stays_away"])
def test_a_stop_whose_link_drops_under_its_last_saves_stores_them_or_says_it_did_not(tmp_path, database, programs,
                                                                                   proxies, back):
    add_characters(database, DARA, ELIN)
    players = (GIVER, TAKER, DARA, ELIN)
    before = {name: stored_row(database, name) for _, name in players}
    world = start_server_group(tmp_path, database, programs, 1,
                               before_start=lambda work: through_proxy(work, proxies))[0]
    proxy, valdor = proxies[0], world["valdor"]
    clients = [enter_world(world, *player, 0)[0] for player in players]
    try:
        cells = {client.character: step_aside(client, world["terrain"]) for client in clients}

        # The storage server takes nothing; the stop saves everyone, and the link drops under those saves.
        proxy.hold()
        valdor.proc.send_signal(signal.SIGTERM)
        assert valdor.wait_for(f"[Stop] SIGTERM: Valdor stops; {len(players)} character(s) saved, waiting for the "
                               "storage server"), valdor.output()
        time.sleep(1.0)
        proxy.cut()
        assert valdor.wait_for(RESENT), valdor.output()
        if back:
            proxy.restore()
            proxy.release()
        code = valdor.wait(timeout=90)
        if back:
            # Connected again, the stop sends what was not confirmed and ends cleanly once it is stored.
            assert code == 0, valdor.output()
            assert valdor.has("[Stop] every save was confirmed (") and \
                valdor.has("[Stop] the storage server stored everything sent ("), valdor.output()
            for name, cell in cells.items():
                assert stored_row(database, name) == (before[name][0], 0, *cell), (name, valdor.output())
        else:
            # Away for the whole bound: the stop says what it could not store and fails.
            assert code == 3, valdor.output()
            counted = re.search(r"\[Stop\] (\d+) save\(s\) were not confirmed by the storage server in 60 s",
                                valdor.text())
            assert counted and int(counted.group(1)) >= len(players), valdor.output()
            assert not valdor.has("[Stop] the storage server stored everything sent"), valdor.output()
            assert not_confirmed(valdor) == set(cells), valdor.output()
            for name in cells:
                assert stored_row(database, name) == before[name], name
    finally:
        for client in clients:
            client.close()
