"""A bomb-hunt round through a client: Aldric's stored event inventory holds a bomb-hunt card; at his world entry
the storage service finds no stored board and the client hears how long the game runs. He starts a game (the card
leaves his event inventory), opens the corner tile, which never holds a bomb and opens its area, and the stored
board holds the opened tiles; the window shows the same tiles and score. Each answer on its bytes. Kestrin on a
database of its own and Valdor on a copy of the sample data, on free loopback ports. Needs the PostgreSQL server
of ./test.sh (PGHOST, PGPORT, PGUSER)."""
from support import enter_world, needs_postgres, psql, start_world, wait_until
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

CARD = 14 * 512 + 216  # data/Data/Items/ItemList.xml: Bomb Hunt Card, an event item


def test_a_bomb_hunt_round_opens_the_first_area_and_stores_the_board(tmp_path, database, programs):
    blob = b"".join(ks.stored_item(CARD, durability=1, serial=0x7811) if k == 0 else ks.EMPTY_ITEM
                    for k in range(32)).hex()
    psql(database, "INSERT INTO vyronline.T_Event_Inventory (AccountID, Name, Inventory) "
                   f"VALUES ('test1', 'Aldric', decode('{blob}', 'hex'))")
    world = start_world(tmp_path, database, programs)
    player, _ = enter_world(world, "test1", "Aldric", 0)
    with player:
        clock = player.expect("bomb_hunt_time", timeout=10.0)
        assert clock["frame"][8:] == bytes([8, 6, 11]) and clock["seconds"] > 0, clock["frame"].hex()

        player.send(msg.bomb_hunt(0x23))
        emptied = player.expect("event_slot_emptied", timeout=5.0)
        assert emptied["frame"] == bytes([0xC1, 0x06, 0x4D, 0x04, 0, 1]), emptied["frame"].hex()
        started = player.expect("bomb_hunt_started", timeout=5.0)
        assert started["frame"] == bytes([0xC1, 0x05, 0x4D, 0x23, 0]), started["frame"].hex()

        player.send(msg.bomb_hunt(0x24, 0))
        opened = player.expect("bomb_hunt_opened", timeout=5.0)
        tiles = opened["tiles"]
        assert (0, 0) in tiles and len(tiles) >= 4, opened
        points = sum(value for _, value in tiles) * 10
        body = bytes([0, points >> 8, points & 0xFF, len(tiles)]) + b"".join(bytes(t) for t in sorted(tiles))
        assert opened["frame"] == bytes([0xC1, 8 + 2 * len(tiles), 0x4D, 0x24]) + body, opened["frame"].hex()

        def stored():
            rows = psql(database, "SELECT GameState, Score, TileState FROM vyronline.T_BombHunt "
                                  "WHERE Name = 'Aldric'").split()
            return rows if rows and rows[0].startswith("2|") else None
        assert wait_until(stored, timeout=10.0), "no stored board"
        state, score, board = stored()[0].split("|")
        assert int(score) == points, stored()
        assert all(board[t] == "2" for t, _ in tiles) and board.count("2") == len(tiles), board

        player.send(msg.bomb_hunt(0x27))
        window = player.expect("bomb_hunt_window", timeout=5.0)
        assert window["frame"][:12] == bytes([0xC1, 12 + 2 * len(tiles), 0x4D, 0x27, 2, 11, len(tiles), 0]) + \
            points.to_bytes(4, "little"), window["frame"].hex()
        assert window["tiles"] == sorted(tiles), window
