"""A kick closes the connection. The operator's disconnect of a character or of an account (with a ban) sends the
kick message and says so; a client that ignores it and stays connected is closed by the server after a short
grace, its character is saved as at any close, the disconnection is said then, and the status line stops counting
it. While the grace runs the kicked connection takes nothing but its leave (a trade request and a chat line are
refused), and a client that keeps earning kicks is closed when the first one's grace ends. A ban of an account
whose character runs an offline shop or offline levelling blocks that account. With the client file check on, a
client that has not reported its files 30 seconds after its character entered the world is kicked, one that
reported them stays, and one that reports other files is closed at once. Kestrin on a database of its own and
Valdor (its console on stdin) on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server
of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import struct
import time

import pytest

from support import BIN_DIR, WAIT_TIMEOUT, enter_world, hop_to, join, needs_postgres, open_neighbour, psql, sees
from support import set_ini, start_world, wait_until
from test_offline_levelling import WIZARD, leave_the_wizard_fighting, one_minute_of_automatic_attack
from test_personal_shop import SELLER, SHOP_POSITION, SWORD, open_shop, set_inventory
from tests.client import kestrin_peer as ks
from tests.client import messages as msg
from tests.client.frames import c1

pytestmark = needs_postgres

ACCOUNT, CHARACTER = "test1", "Aldric"


def console_world(tmp_path, database, programs, before_start=None):
    def with_console(name, workdir, headless=True, **kw):
        if name == "Valdor":
            kw["command"] = [os.path.join(BIN_DIR, name), "--workdir", str(workdir), "--headless", "--commands"]
        return programs(name, workdir, headless, **kw)

    world = start_world(tmp_path, database, with_console, before_start=before_start)
    world["db"] = database
    return world


@pytest.fixture
def world(tmp_path, database, programs):
    return console_world(tmp_path, database, programs)


def players_counted(valdor):
    """The player count of the status line printed last, after asking for a new one."""
    before = valdor.count("[status] Players: ")
    valdor.command("status")
    assert valdor.wait_for("[status] Players: ", times=before + 1), valdor.output()
    line = [l for l in valdor.text().splitlines() if "[status] Players: " in l][-1]
    return int(line.split("[status] Players: ")[1].split("/")[0])


@pytest.mark.parametrize("command, said", [
    (f"disconnect_player character {CHARACTER}", f"[Valdor] Character({CHARACTER})"),
    (f"disconnect_player account {ACCOUNT} ban", f"[Valdor] Account({ACCOUNT})"),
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
        valdor.expect(f"{said} kicked")
        kick = player.expect("kick", timeout=10.0)
        assert len(kick["frame"]) == 104 and kick["frame"][:4] == bytes([0xC1, 0x68, 0xFA, 0xA5]), kick
        # The kick only asked the client to go: it is not disconnected yet.
        assert not valdor.has(f"{said} disconnected"), valdor.output()
        # The client reads on and never closes: the server does, well before an idle client's 60 s.
        assert player.wait_closed(timeout=WAIT_TIMEOUT), valdor.output()
        valdor.expect(f"({ACCOUNT})({CHARACTER}) Character closed")
        valdor.expect(f"Disconnected : {ACCOUNT} [127.0.0.1]")
        valdor.expect(f"{said} disconnected")
    assert valdor.has("still connected: the server closes the connection"), valdor.output()
    lines = valdor.text().splitlines()
    kicked = next(i for i, l in enumerate(lines) if f"{said} kicked" in l)
    freed = next(i for i, l in enumerate(lines) if f"Disconnected : {ACCOUNT} [127.0.0.1]" in l)
    told = next(i for i, l in enumerate(lines) if f"{said} disconnected" in l)
    assert kicked < freed < told, (kicked, freed, told)

    def saved():
        return psql(world["db"], f"SELECT MapPosX || ',' || MapPosY FROM vyronline.Character "
                                 f"WHERE Name = '{CHARACTER}'") == f"{cell[0]},{cell[1]}"
    assert wait_until(saved, interval=0.5), valdor.output()
    assert wait_until(lambda: players_counted(valdor) == 0, interval=0.5), valdor.output()


FRIEND = ("test2", "Corvin")
REFUSED = "refused: kicked, the slot takes only its leave"


def test_a_kicked_connection_takes_no_trade_and_no_chat_while_its_grace_runs(world):
    valdor = world["valdor"]
    player, _ = enter_world(world, ACCOUNT, CHARACTER, 0)
    friend, _ = enter_world(world, *FRIEND, 0)
    with player, friend:
        join(friend, player)
        friend_index = sees(player, FRIEND[1])
        sees(friend, CHARACTER)

        valdor.command(f"disconnect_player character {CHARACTER} ban")
        player.expect("kick", timeout=10.0)
        kicked = time.monotonic()
        # At once, well within the grace: the trade request and a chat line, both refused.
        player.send(msg.trade_request(friend_index))
        valdor.expect(f"[ProtocolCore] [{ACCOUNT}][{CHARACTER}] CGTradeRequestSend (36) {REFUSED}")
        line = "the sabre is yours"
        player.send(msg.chat(CHARACTER, line))
        valdor.expect(f"[ProtocolCore] [{ACCOUNT}][{CHARACTER}] PChatProc (00) {REFUSED}")
        assert time.monotonic() - kicked < 5.0

        def told(m):
            return m["name"] == "trade_request" or m["name"] == "trade_response" or \
                (m["name"] == "chat" and m["text"] == line)
        heard = [m for m in friend.drain(quiet=1.0) + list(friend.backlog) if told(m)]
        assert not heard, heard
        assert not [m for m in list(player.backlog) if told(m)]
        assert player.wait_closed(timeout=WAIT_TIMEOUT), valdor.output()


def test_a_client_that_keeps_earning_kicks_is_closed_when_the_first_grace_ends(world):
    valdor = world["valdor"]
    player, _ = enter_world(world, ACCOUNT, CHARACTER, 0)
    invalid = c1(0x04, b"\x01\x02")  # a head without a row: logged, and kicked for
    with player:
        player.send(invalid)
        player.expect("kick", timeout=10.0)
        kicked = time.monotonic()
        # Another kick every 2 s, each well inside a fresh 5 s grace: the first kick's grace still ends it.
        closed = False
        while not closed and time.monotonic() - kicked < 15.0:
            try:
                player.send(invalid)
            except OSError:  # the server closed the connection meanwhile
                break
            closed = player.wait_closed(timeout=2.0)
        closed = closed or player.wait_closed(timeout=2.0)
        assert closed, valdor.output()
        # The first grace (5 s) and the per-second pass that sees it end; a restarted grace would not end at all.
        assert time.monotonic() - kicked < 10.0, time.monotonic() - kicked
        assert valdor.count("Invalid packet received OP: 4") >= 3, valdor.output()
    assert valdor.has("still connected: the server closes the connection"), valdor.output()


def leave_an_offline_shop(world):
    """Aldric opens his shop with the sword in it and turns it into an offline shop; his client is closed."""
    set_inventory(world["db"], SELLER[1], {SHOP_POSITION: ks.stored_item(SWORD, durability=20, serial=0x5151)})
    seller, _ = enter_world(world, *SELLER, 0)
    with seller:
        open_shop(seller)
        seller.say("/offtrade zen", wait=False)
        seller.expect("notice", where=lambda m: m["text"] == "Offline trade started.", timeout=10.0)
        assert seller.wait_closed(timeout=10.0)
    return SELLER[0]


def leave_offline_levelling(world):
    leave_the_wizard_fighting(world)
    return WIZARD[0]


@pytest.mark.parametrize("leave", [leave_an_offline_shop, leave_offline_levelling],
                         ids=["offline shop", "offline levelling"])
def test_a_ban_of_an_account_in_an_offline_mode_blocks_that_account(tmp_path, database, programs, leave):
    world = console_world(tmp_path, database, programs, before_start=one_minute_of_automatic_attack)
    valdor, db = world["valdor"], world["db"]
    account = leave(world)
    blocked = f"SELECT bloc_code FROM vyronline.MEMB_INFO WHERE memb___id = '{account}'"
    assert psql(db, blocked) == "0"

    valdor.command(f"disconnect_player account {account} ban")
    valdor.expect(f"[Valdor] Account({account}) kicked")
    # The end of the offline mode frees the slot; the ban still names the account it was asked for.
    valdor.expect(f"[Valdor] Account({account}) disconnected")
    assert wait_until(lambda: psql(db, blocked) == "1", interval=0.2), valdor.output()
    assert not valdor.has("not sent: the name is empty"), valdor.output()


FILE_CHECKSUMS = {"MainExeCRC": "0x1A2B3C4D", "DLLCRC": "0x11", "PlayerBmdCRC": "0x22", "LangMprCRC": "0x33"}
FILE_REPORT_WAIT = 30.0  # seconds within which a client must report its files once its character is in the world


def file_report(main_exe, dll, player_bmd, lang_mpr):
    """FA 0D: the checksums of the client's main program, library, player model (16 is not read) and language."""
    return c1(0xFA, bytes([0x0D]) + struct.pack("<5I", main_exe, dll, player_bmd, 0, lang_mpr))


def test_a_client_that_never_reports_its_files_is_kicked_after_thirty_seconds(tmp_path, database, programs):
    def file_check_on(work):
        set_ini(work.parent / "Data" / "AntiHack.ini", {"AntiHack": FILE_CHECKSUMS})

    world = console_world(tmp_path, database, programs, before_start=file_check_on)
    valdor = world["valdor"]
    silent, _ = enter_world(world, ACCOUNT, CHARACTER, 0)
    entered = time.monotonic()
    honest, _ = enter_world(world, *FRIEND, 0)
    with silent, honest:
        honest.send(file_report(*(int(FILE_CHECKSUMS[k], 16) for k in
                                  ("MainExeCRC", "DLLCRC", "PlayerBmdCRC", "LangMprCRC"))))
        kick = silent.expect("kick", timeout=FILE_REPORT_WAIT + 15.0)
        waited = time.monotonic() - entered
        assert len(kick["frame"]) == 104 and kick["frame"][:4] == bytes([0xC1, 0x68, 0xFA, 0xA5]), kick
        assert waited >= FILE_REPORT_WAIT - 1.0, waited
        valdor.expect(f"[CRC] [{ACCOUNT}][{CHARACTER}] No response - DC")
        # The client that reported matching files stays; a second report of other files closes it at once.
        assert not [m for m in honest.drain(quiet=1.0) + list(honest.backlog) if m["name"] == "kick"]
        assert not valdor.has(f"[CRC] [{FRIEND[0]}][{FRIEND[1]}]"), valdor.output()
        honest.send(file_report(0x1A2B3C4D, 0x11, 0x22, 0x34))
        valdor.expect(f"[ANTI-HACK] ({FRIEND[0]})({FRIEND[1]})(127.0.0.1) Invalid Game-Client files (Recv/Valid) "
                      "(Main:1A2B3C4D/1A2B3C4D) (Zolt:11/11) (Player:22/22) (LangMprCRC: 34/33)")
        assert honest.wait_closed(timeout=WAIT_TIMEOUT), valdor.output()
