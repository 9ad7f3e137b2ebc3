"""A kick closes the connection. The operator's disconnect of a character or of an account (with a ban) sends the
kick message; a client that ignores it and stays connected is closed by the server after a short grace, its
character is saved as at any close, and the status line stops counting it. Kestrin on a database of its own and
Valdor (its console on stdin) on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server of
./test.sh (PGHOST, PGPORT, PGUSER)."""
import os

import pytest

from support import BIN_DIR, WAIT_TIMEOUT, enter_world, hop_to, needs_postgres, open_neighbour, psql, start_world
from support import wait_until

pytestmark = needs_postgres

ACCOUNT, CHARACTER = "test1", "Aldric"


@pytest.fixture
def world(tmp_path, database, programs):
    def with_console(name, workdir, headless=True, **kw):
        if name == "Valdor":
            kw["command"] = [os.path.join(BIN_DIR, name), "--workdir", str(workdir), "--headless", "--commands"]
        return programs(name, workdir, headless, **kw)

    world = start_world(tmp_path, database, with_console)
    world["db"] = database
    return world


def players_counted(valdor):
    """The player count of the status line printed last, after asking for a new one."""
    before = valdor.count("[status] Players: ")
    valdor.command("status")
    assert valdor.wait_for("[status] Players: ", times=before + 1), valdor.output()
    line = [l for l in valdor.text().splitlines() if "[status] Players: " in l][-1]
    return int(line.split("[status] Players: ")[1].split("/")[0])


@pytest.mark.parametrize("command, said", [
    (f"disconnect_player character {CHARACTER}", f"[Valdor] Character({CHARACTER}) disconnected"),
    (f"disconnect_player account {ACCOUNT} ban", f"[Valdor] Account({ACCOUNT}) disconnected"),
], ids=["character", "account with a ban"])
def test_a_client_that_ignores_the_kick_is_closed_and_its_character_saved(world, command, said):
    valdor, terrain = world["valdor"], world["terrain"]
    player, _ = enter_world(world, ACCOUNT, CHARACTER, 0)
    with player:
        # A step, so that the save at the close has something to store.
        cell = open_neighbour(terrain, (player.x, player.y), (player.x + 3, player.y))
        hop_to(player, terrain, cell)
        assert wait_until(lambda: players_counted(valdor) == 1, interval=0.5), valdor.output()

        valdor.command(command)
        valdor.expect(said)
        kick = player.expect("kick", timeout=10.0)
        assert len(kick["frame"]) == 104 and kick["frame"][:4] == bytes([0xC1, 0x68, 0xFA, 0xA5]), kick
        # The client reads on and never closes: the server does, well before an idle client's 60 s.
        assert player.wait_closed(timeout=WAIT_TIMEOUT), valdor.output()
        valdor.expect(f"({ACCOUNT})({CHARACTER}) Character closed")
        valdor.expect(f"Disconnected : {ACCOUNT} [127.0.0.1]")
    assert valdor.has("still connected: the server closes the connection"), valdor.output()

    def saved():
        return psql(world["db"], f"SELECT MapPosX || ',' || MapPosY FROM vyronline.Character "
                                 f"WHERE Name = '{CHARACTER}'") == f"{cell[0]},{cell[1]}"
    assert wait_until(saved, interval=0.5), valdor.output()
    assert wait_until(lambda: players_counted(valdor) == 0, interval=0.5), valdor.output()
