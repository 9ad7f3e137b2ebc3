"""The illusion temple as the sample world ships it, on a test schedule: Valdor starts at 10:59:35 (its start may
take a while on a loaded machine: the temples' schedule is read once it is up, still before 11:00); the temples
open for registration at 11:00 and start a minute after Valdor is up (the sample's temples, stones and rewards;
the test's start time, and registration only in the temples' last minute). The temple asks no ticket: a party registers
through its leader. Two parties of two (level 200, on the battlefield market) register, agree and are moved into
the first temple; at its start each team goes to its base and the temple tells every player it is ready. Kestrin
on a database of its own and Valdor on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST,
PGPORT, PGUSER)."""
from sample_events import attributes, schedule, timing
from support import clocked, enter_world, needs_postgres, start_world
from test_illusion_temple import ALLIED, ILLUSION, MARKET, REPLY, TEMPLE, parties_enter, ready, wait

pytestmark = needs_postgres

TIMING = timing("Events/IllusionTemple_Renewal/IllusionTemple_Renewal.xml",
                schedule("EventSchedule", ['<Start Hour="11" Minute="0" />']), attributes("Time", StartIn=0))


def test_two_parties_register_for_the_first_temple_and_it_starts(tmp_path, database, programs):
    ready(database)
    world = start_world(tmp_path, database, clocked(programs, "2026-12-28 10:59:35"), before_start=TIMING)
    valdor = world["valdor"]
    clients = {}
    try:
        for account, name, _ in ALLIED + ILLUSION:
            clients[name], _ = enter_world(world, account, name, MARKET)
        aldric, corvin, dara, elin = (clients[n] for n in ("Aldric", "Corvin", "Dara", "Elin"))
        everyone = list(clients.values())
        parties_enter(aldric, corvin, dara, elin)

        for client, (low, high) in ((aldric, (134, 137)), (corvin, (134, 137)), (dara, (143, 146)),
                                    (elin, (143, 146))):
            base = wait(client, everyone, "teleport", timeout=90.0)
            assert base["map"] == TEMPLE and low <= base["x"] <= high, base
            client.map_loaded()
            started = client.expect("temple_state", where=lambda m: m["state"] == 1, timeout=REPLY)
            assert started["frame"] == bytes([0xC1, 0x06, 0xBF, 0x60, 0, 1]), started["frame"].hex()
        assert valdor.wait_for("[IllusionTempleRenewal] (1) IllusionTempleRenewal Quest Start (UserCount:4)"), \
            valdor.output()
    finally:
        for client in clients.values():
            client.close()
