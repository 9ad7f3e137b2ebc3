"""Settings of Valdor.ini that a running world server must honour: a packet cipher key and a frame XOR table
of the operator's own. A client with the same values logs in and enters the world; a client with the
built-in values is not understood. Kestrin on a database of its own and Valdor on a copy of the sample data,
on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import pytest

from support import needs_postgres, set_ini, start_world, wait_listening
from tests.client.frames import CipherSettings, Closed, NoFrame
from tests.client.valdor_client import ClientSettings, ValdorClient

pytestmark = needs_postgres

KEY = bytes(range(0x40, 0x60))
TABLE = bytes((7 * i + 3) & 0xFF for i in range(32))


def test_an_own_cipher_key_and_xor_table_are_used(tmp_path, database, programs):
    world = start_world(tmp_path, database, programs, before_start=lambda work: set_ini(
        work / "Valdor.ini", {"ValdorInfo": {"PacketCipherKey": KEY.hex(), "FrameXorTable": TABLE.hex()}}))
    wait_listening(world["port"], world["valdor"])
    own = world["settings"]
    assert (own.cipher.key, own.cipher.xor_table) == (KEY, TABLE)
    port = world["port"]

    with ValdorClient(port, settings=own, timeout=10.0) as client:
        client.read_greeting()
        answer = client.login("test1", "test1234")
        assert answer["frame"] == bytes([0xC1, 0x05, 0xF1, 0x01, 0x01]), answer
        client.character_list()
        client.select_character("Aldric")
        entry = client.wait_world_entry(timeout=15.0)  # a C3 message of the server, deciphered with KEY
        assert entry["character"]["enciphered"]

    builtin = ClientSettings.from_files(tmp_path / "none.ini", tmp_path / "Data" / "MapServerInfo.xml")
    assert builtin.cipher == CipherSettings()
    with ValdorClient(port, settings=builtin, timeout=10.0) as client:
        client.read_greeting()  # plain C1: every client reads it
        with pytest.raises((NoFrame, Closed)):
            client.login("test2", "test1234")
    # Only the log-in of the client with the operator's values reached the login handler.
    assert world["valdor"].count("Attempt to Login : ") == 1, world["valdor"].output()
