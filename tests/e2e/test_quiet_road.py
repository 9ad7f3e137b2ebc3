"""A healthy road writes no error. Kestrin, Tavish and Valdor start on free loopback ports; a player logs in, selects
a character, walks and talks, and is still in the world when the three stop. Their output holds no line marked as an
error, a warning or an invalid state, except the few kept below, which the programs write for a normal case. Needs
the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import re

import pytest

from support import enter_world, hop_to, needs_postgres, open_neighbour, start_trio

pytestmark = needs_postgres

ACCOUNT, CHARACTER = "test1", "Aldric"
MARKED = re.compile(r"error|warning|invalid", re.IGNORECASE)

# (program, text): the marked lines a healthy road may write.
KEPT = [
    # The character's buy-back list was never stored (its first log-in): the storage service finds no row, which
    # the world server takes as an empty list.
    ("Kestrin", "error-L3 : [RestoreItem] - SelectRestoreItem #5 [test1][Aldric] "),
]


def test_start_select_play_and_stop_write_no_error(tmp_path, database, programs):
    trio = start_trio(tmp_path, database, programs)
    valdor = trio["valdor"]
    world = {"port": trio["ports"]["valdor"], "settings": trio["settings"]}
    player, _ = enter_world(world, ACCOUNT, CHARACTER, 0)
    with player:
        # The extended storage service's answers to the entry have come (they are dropped for a user who is leaving).
        valdor.expect(f"[GensSystem] Get DB GensInfo [{ACCOUNT}][{CHARACTER}]")
        terrain = (tmp_path / "Data" / "Maps" / "MapTerrains" / "Town.att").read_bytes()
        hop_to(player, terrain, open_neighbour(terrain, (player.x, player.y), (player.x + 3, player.y)))
        player.say("a quiet day")
        for program in (valdor, trio["tavish"], trio["kestrin"]):
            assert program.stop() == 0, program.output()
    valdor.expect(f"({ACCOUNT})({CHARACTER}) Character closed")

    marked = [(p.name, line) for p in (trio["kestrin"], trio["tavish"], valdor) for line in p.text().splitlines()
              if MARKED.search(line) and not any(p.name == name and kept in line for name, kept in KEPT)]
    assert not marked, "\n".join(f"{name}: {line}" for name, line in marked)
