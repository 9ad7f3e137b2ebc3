"""tools/set_game_master.py, end to end: Kestrin on a database of its own and Valdor on a copy of the sample data. The
sample has no game master, so Aldric's move command is refused; the tool makes him an administrator, and at his
next entry the same command moves Corvin across the town. The tool refuses a character that is not there, and its
--remove leaves neither control bit nor record. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import subprocess
import sys

from support import ROOT, enter_again, enter_world, needs_postgres, psql, start_world
from test_chat_commands import REFUSED, notice, open_cell_near  # noqa: E402

pytestmark = needs_postgres

GM = ("test1", "Aldric")
PLAYER = ("test2", "Corvin")


def set_game_master(world_dir, *args):
    return subprocess.run([sys.executable, os.path.join(ROOT, "tools", "set_game_master.py"), *args, "--workdir",
                           str(world_dir / "Kestrin")], capture_output=True, text=True, timeout=60)


def move_command(gm, player, world):
    x, y = open_cell_near(world["terrain"], player.x, player.y)
    gm.say(f"/move {PLAYER[1]} 0 {x} {y}", wait=False)
    return x, y


def test_the_tool_makes_a_character_a_game_master_whose_move_command_works(tmp_path, database, programs):
    world = start_world(tmp_path, database, programs)
    gm, _ = enter_world(world, *GM, 0)
    player, _ = enter_world(world, *PLAYER, 0)
    with gm, player:
        move_command(gm, player, world)
        notice(gm, REFUSED)

    made = set_game_master(tmp_path, GM[1])
    assert made.returncode == 0, made.stdout + made.stderr
    assert made.stdout.startswith(f"set_game_master: {GM[1]} is an administrator (authority 2) with the mask 0x20C "
                                  "until "), made.stdout
    assert psql(database, f"SELECT CtlCode, AuthorityMask, Expiry > CURRENT_DATE FROM vyronline.Character "
                          f"JOIN vyronline.T_GMSystem USING (Name) WHERE Name = '{GM[1]}'") == "8|524|t"

    # From his next entry he is one: the world server says so, and his move command moves the player.
    gm, _ = enter_again(world, *GM)
    player, _ = enter_again(world, *PLAYER)
    with gm, player:
        world["valdor"].expect(f"[{GM[0]}][{GM[1]}] Administrator setting")
        x, y = move_command(gm, player, world)
        moved = player.expect("teleport", timeout=10.0)
        assert (moved["map"], moved["x"], moved["y"]) == (0, x, y), moved
        assert not any(m["name"] == "notice" and m["text"] == REFUSED for m in gm.backlog)

    missing = set_game_master(tmp_path, "Nobody")
    assert missing.returncode != 0 and "has no character Nobody" in missing.stderr, missing.stdout + missing.stderr

    removed = set_game_master(tmp_path, GM[1], "--remove")
    assert removed.returncode == 0 and f"{GM[1]} is an ordinary player again" in removed.stdout, removed.stderr
    assert psql(database, f"SELECT CtlCode FROM vyronline.Character WHERE Name = '{GM[1]}'") == "0"
    assert psql(database, f"SELECT count(*) FROM vyronline.T_GMSystem WHERE Name = '{GM[1]}'") == "0"
