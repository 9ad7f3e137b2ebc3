"""The login service of the real Kestrin on a database of its own: a test peer registers as world servers and
asks for account checks and a move, and every answer is compared byte for byte with the message tables.
Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import os
import subprocess
import sys

import pytest

from support import ROOT, TWO_SERVER_MAP_INFO, free_ports, kestrin_folder, needs_postgres, psql
from tests.client import pellam_peer as pn

pytestmark = needs_postgres

SEED_PASSWORD = "test1234"


def write_workdir(tmp_path, db, ports):
    (tmp_path / "Data").mkdir()
    (tmp_path / "Data" / "MapServerInfo.xml").write_text(TWO_SERVER_MAP_INFO)
    return kestrin_folder(tmp_path, db, ports, sample=False, settings={
        "MAX_SERVER": 4, "KestrinOnlyMode": 0, "UsePellam": 1, "UseKestrin": 0, "UseExKestrin": 0,
        "MachineIDConnectionLimitPerGroup": 3, "DisplayAllQueries": 1, "MembStatSync": 0,
        "MapServerInfoPath": "..\\Data\\MapServerInfo.xml",
    }, sql={
        "PasswordEncryptType": 3, "PasswordHashIterations": 100000, "VyrOnlineDB": "VyrOnline",
        "MeVyrOnlineDB": "VyrOnline", "SqlDialect": "postgresql", "SQLDriver": "PostgreSQL Unicode",
    })


def test_world_servers_register_check_accounts_and_move_between_them(tmp_path, database, programs):
    ports = free_ports(3)
    work = write_workdir(tmp_path, database, ports)
    # An account made the operator's way.
    tool = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "hash_password.py"), "--account", "opnew",
                           "--sql", "--iterations", "20000"], input="N3wPass8\n", capture_output=True, text=True,
                          timeout=60)
    assert tool.returncode == 0, tool.stderr
    assert "N3wPass8" not in tool.stdout
    psql(database, tool.stdout)
    guid = {a: int(psql(database, f"SELECT memb_guid FROM vyronline.MEMB_INFO WHERE memb___id = '{a}'"))
            for a in ("test1", "test2", "opnew")}
    k = programs("Kestrin", work, headless=False)
    peers = []
    try:
        assert k.wait_for("[SUCCESS] - PELLAM CONNECT MSSQL SUCCESS"), k.output()
        assert k.wait_for(f"[IOCP] ST_PELLAM Start! PORT [ {ports[0]} ]"), k.output()
        a = pn.PellamPeer(ports[0])
        b = pn.PellamPeer(ports[0])
        peers += [a, b]

        # Registration. A server that registers its code again on a newer connection is served there, and its older
        # connection of the code is closed first.
        older = pn.PellamPeer(ports[0])
        peers.append(older)
        assert older.ask(pn.server_login(55901, "Valdor-0", 0)) == pn.server_login_result(1)
        assert a.ask(pn.server_login(55901, "Valdor-0", 0)) == pn.server_login_result(1)
        with pytest.raises(ConnectionError):
            older.recv_frame(5.0)
        assert k.wait_for("[Pellam] Valdor Valdor-0 registers again with ServerCode 0"), k.output()
        assert b.ask(pn.server_login(55902, "Valdor-1", 1)) == pn.server_login_result(1)
        b.send(pn.user_counts(1, 100, 0))
        assert k.wait_for("[Pellam] Valdor connected Valdor-1 PORT : 55902 CODE : 1 VIP : 0 HWIDCount : 3")

        # Account checks: right, wrong, unknown.
        answer = a.ask(pn.account_request("test1", SEED_PASSWORD, 5, "MACHINE-A", "10.1.1.1"))
        assert answer == pn.account_answer(1, 5, "test1", 1, guid["test1"], SEED_PASSWORD), answer.hex()
        answer = a.ask(pn.account_request("test2", "nope", 6, "MACHINE-A", "10.1.1.1"))
        assert answer == pn.account_answer(0, 6, "test2", 2, guid["test2"], "nope"), answer.hex()
        answer = a.ask(pn.account_request("ghost", SEED_PASSWORD, 7, "MACHINE-A", "10.1.1.1"))
        assert answer == pn.account_answer(2, 7, "ghost", 0, 0, SEED_PASSWORD), answer.hex()
        answer = a.ask(pn.account_request("opnew", "N3wPass8", 8, "MACHINE-A", "10.1.1.1"))
        assert answer == pn.account_answer(1, 8, "opnew", 3, guid["opnew"], "N3wPass8"), answer.hex()
        # Made with less work than the setting: renewed on the way in.
        assert psql(database, "SELECT split_part(convert_from(memb__pwd, 'UTF8'), '$', 2) FROM vyronline.MEMB_INFO "
                              "WHERE memb___id = 'opnew'") == "100000"
        a.send(pn.user_close("opnew", "Newbie"))

        # The account is on server 0: server 1 is told of the other log-in first, then refused.
        b.send(pn.account_request("test1", SEED_PASSWORD, 9, "MACHINE-B", "10.1.1.2"))
        assert b.recv_frame() == pn.other_join("test1")
        assert b.recv_frame() == pn.account_answer(3, 9, "test1", 4, guid["test1"], SEED_PASSWORD)

        # VIP state of an account without VIP time.
        assert a.ask(pn.vip_state_request("test1", 5)) == pn.vip_state("test1", 5, 5)

        # A move from server 0 to server 1, confirmed there with the ticket's keys.
        moved = a.ask(pn.map_server_move(5, "test1", "Hero", SEED_PASSWORD, 1, 77, 0, 1, 3, 130, 121))
        grant = pn.parse_map_server_move(moved)
        assert grant["result"] == 0
        assert moved == pn.map_server_move_answer(5, "test1", "Hero", 0, 1, 3, 130, 121, 0, grant["tick"],
                                                  grant["codes"])
        assert all(0 <= c - grant["tick"] < n for c, n in zip(grant["codes"], (10000, 777, 8911)))
        user_number = 0  # test1 took the first entry of the online table
        auth = b.ask(pn.map_server_auth(21, "test1", "Hero", 1, grant["tick"], grant["codes"]))
        assert auth == pn.map_server_auth_answer(21, "test1", "Hero", 0, SEED_PASSWORD, 1, 77, 0, 3, 130, 121,
                                                 user_number, guid["test1"], 0), auth.hex()

        # A second move: an arrival with a wrong key is refused, and the move stays for the mover's own arrival.
        grant = pn.parse_map_server_move(
            b.ask(pn.map_server_move(21, "test1", "Hero", SEED_PASSWORD, 0, 0, 1, 0, 0, 10, 10)))
        assert grant["result"] == 3  # server 0 has announced no room yet
        b.send(pn.user_counts(0, 100, 0))
        grant = pn.parse_map_server_move(
            b.ask(pn.map_server_move(21, "test1", "Hero", SEED_PASSWORD, 0, 0, 1, 0, 0, 10, 10)))
        assert grant["result"] == 0
        wrong = [grant["codes"][0] + 1] + grant["codes"][1:]
        assert a.ask(pn.map_server_auth(4, "test1", "Hero", 0, grant["tick"], wrong)) == \
            pn.map_server_auth_answer(4, "test1", "Hero", 2)
        assert k.wait_for("[Pellam] GJReqMapSvrAuth() -> User(test1) Character(Hero) fResult(2)")
        assert k.has("[Pellam] GJReqMapSvrAuth() -> arrival of (test1)(Hero) at server 0 refused: its move codes "
                     "differ; the move stays pending"), k.output()
        auth = a.ask(pn.map_server_auth(4, "test1", "Hero", 0, grant["tick"], grant["codes"]))
        assert auth == pn.map_server_auth_answer(4, "test1", "Hero", 0, SEED_PASSWORD, 0, 0, 1, 0, 10, 10,
                                                 user_number, guid["test1"], 0), auth.hex()

        # The operator's disconnect reaches the server that holds the account.
        answer = b.ask(pn.account_request("test2", SEED_PASSWORD, 12, "MACHINE-B", "10.1.1.2"))
        assert answer[3] == 1
        k.command("disconnect test2")
        assert b.recv_frame() == pn.user_kill("test2", 12, 1)
        assert k.wait_for("[Pellam] Account(test2) disconnected")

        # A short frame is refused and answered with nothing.
        a.send(pn.account_request("test2", SEED_PASSWORD, 13, "M", "1.2.3.4")[:-1].replace(b"\xc1\x9a", b"\xc1\x99", 1))
        assert k.wait_for("error-L2 : [Pellam] CLoginServerProtocol::JGPAccountRequest frame of 153 bytes refused")
        assert a.silent()

        # Server 1 goes away with the accounts it holds.
        b.send(pn.account_request("test2", SEED_PASSWORD, 14, "MACHINE-B", "10.1.1.2"))
        assert b.recv_frame()[3] == 1
        b.close()
        assert k.wait_for("[Pellam] Delete User From Server (Code:1) (Group:0)"), k.output()
        answer = a.ask(pn.account_request("test2", SEED_PASSWORD, 15, "MACHINE-A", "10.1.1.1"))
        assert answer[3] == 1
        history = psql(database, "SELECT string_agg(AccountID || ':' || State, ',' ORDER BY Id) "
                                 "FROM vyronline.ConnectionHistory")
        assert history == "test1:Connect,opnew:Connect,opnew:Disconnect,test2:Connect,test2:Connect,test2:Connect"
    finally:
        for p in peers:
            p.close()
        code = k.stop()
    assert code == 0, k.output()
    # No password in what the program showed or wrote.
    assert SEED_PASSWORD not in k.text()
    for folder in ("Log", "SQL_LOG"):
        for f in (work / folder).iterdir():
            assert SEED_PASSWORD not in f.read_text(errors="replace"), f
