"""A player with a pickaxe mines a twinkle of the sample start fields: the mine answer names the stage reached and
its jewel count, the pickaxe loses durability, the reward answer says the reward was given, and the reward item
reaches the bag through the storage server. Kestrin on a database of its own and Valdor on a copy of the sample
data, on free loopback ports. Needs the PostgreSQL server of ./test.sh (PGHOST, PGPORT, PGUSER)."""
import re
import struct

import pytest

from support import enter_world, needs_postgres, psql, start_world
from tests.client import kestrin_peer as ks
from tests.client import messages as msg

pytestmark = needs_postgres

PLAYER = ("test1", "Aldric")
PICKAXE = 41              # (0,41), worn in position 0
TWINKLE_TYPE = 605        # stands at (112, 162) of map 0 in the sample spots
STAND = (113, 161)        # one cell from it
DURABILITY = 200
DURABILITY_DEC = 5
JEWELS = 3

# Every stage of type 605 succeeds; the first stage pays one Jewel of Grace.
RULES = f"""<?xml version="1.0" encoding="utf-8"?>
<MiningSystem>
    <SuccessInfo ChanceStartValue="100">
        <Twinkle Type="605" DurabilityDec="{DURABILITY_DEC}" Rate1="100" Rate2="100" Rate3="100" Rate4="100" Rate5="100" />
    </SuccessInfo>
    <RewardInfo>
        <Twinkle Type="605" Stage="1" NotifyItemCat="14" NotifyItemIndex="13" JewelCount="{JEWELS}">
            <Reward ItemCat="14" ItemIndex="13" ItemLevel="0" ItemCount="1" />
        </Twinkle>
    </RewardInfo>
    <Spot>
        <Spawn Index="605" MapNumber="0" Distance="0" StartX="112" StartY="162" Dir="3" />
    </Spot>
</MiningSystem>
"""


@pytest.fixture
def world(tmp_path, database, programs):
    """Kestrin and Valdor, started and always stopped; the knight stands beside the twinkle with a pickaxe."""
    blob = ks.inventory({0: ks.stored_item(PICKAXE, durability=DURABILITY, serial=0x5151)}).hex()
    psql(database, f"UPDATE vyronline.Character SET Inventory = decode('{blob}', 'hex'), MapNumber = 0, "
                   f"MapPosX = {STAND[0]}, MapPosY = {STAND[1]} WHERE Name = '{PLAYER[1]}'")
    world = start_world(tmp_path, database, programs,
                        lambda work: (work.parent / "Data" / "MiningSystem.xml").write_text(RULES))
    world["db"] = database
    return world


def twinkle_index(valdor):
    line = f"[MineSystem][SetTwinkleInfo][SUCCESS][Type:{TWINKLE_TYPE}][Index:"
    assert valdor.wait_for(line), valdor.output()
    found = re.search(re.escape(line) + r"(\d+)\]", valdor.text())
    return int(found.group(1))


def test_a_player_mines_a_twinkle_and_takes_the_reward(world):
    valdor = world["valdor"]
    twinkle = twinkle_index(valdor)
    client, info = enter_world(world, *PLAYER, 0)
    with client:
        me = client.index
        client.send(msg.mine_twinkle(me, twinkle, TWINKLE_TYPE, 0))
        # The pickaxe in position 0 wears by the type's decrement.
        worn = client.expect("durability", timeout=10.0)
        assert worn["frame"] == bytes([0xC1, 0x06, 0x2A, 0x00, DURABILITY - DURABILITY_DEC, 0x00]), worn
        # Stage 1 reached, the jewel count of the stage-1 reward, result 0 (mining goes on).
        answer = client.expect("mine_answer", timeout=10.0)
        twinkle_part = struct.pack("<HHHBB", me, twinkle, TWINKLE_TYPE, 0, 1)
        assert answer["frame"] == bytes([0xC1, 20, 0x4C, 0x00]) + twinkle_part + struct.pack("<ii", JEWELS, 0), \
            answer

        client.send(msg.reward_mine_twinkle(me, twinkle, TWINKLE_TYPE, 0, 1))
        # Result 3: the reward was given.
        reward = client.expect("mine_reward", timeout=10.0)
        assert reward["frame"] == bytes([0xC1, 16, 0x4C, 0x01]) + twinkle_part + struct.pack("<i", 3), reward
        # The jewel is born through the storage server and lands in the bag.
        item = client.expect("inventory_item", timeout=15.0)
        assert 12 <= item["position"] < 204, item
    assert valdor.wait_for(f"[MineSystem][RewardMineTwinkle][GiveRewardItem][END][{PLAYER[0]}][{PLAYER[1]}]"
                           f"[Type:{TWINKLE_TYPE}][Index:{twinkle}][Stage:1]"), valdor.output()
    assert valdor.wait_for("[MineSystem][ItemSerialCreateRecv][SUCCESS]"), valdor.output()
