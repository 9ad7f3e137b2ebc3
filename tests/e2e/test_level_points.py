"""A character spends its level-up points through the running world server: each point raises its stat by one,
a point on vitality raises the maximum life by the class's life per vitality point, and a request without points
left is refused with an answer of zeros. Kestrin on a database of its own (the points set there before the
character enters) and Valdor on a copy of the sample data. Needs the PostgreSQL server of ./test.sh."""
import xml.etree.ElementTree as ET

import pytest

from support import DATA_DIR, enter_world, needs_postgres, psql, start_world

pytestmark = needs_postgres

ACCOUNT, CHARACTER = "test1", "Aldric"  # class byte 16: class 1
STRENGTH, DEXTERITY, VITALITY = 0, 1, 2


def life_per_vitality(character_class):
    classes = ET.parse(f"{DATA_DIR}/Data/Character/DefaultClassType.xml").getroot()
    row = next(c for c in classes.iter("Class") if int(c.get("Index")) == character_class)
    return float(row.get("VitalityToLife"))


def stats_after(client):
    """The stat figures as the last EC 25 after an answer gives them (the recalculation sends them too)."""
    messages = list(client.backlog) + client.drain(quiet=0.5)
    client.backlog.clear()
    figures = [m for m in messages if m["name"] == "stat_points"]
    assert figures, [m["name"] for m in messages]
    return figures[-1]


@pytest.fixture
def world(tmp_path, database, programs):
    psql(database, f"UPDATE vyronline.Character SET LevelUpPoint = 2 WHERE Name = '{CHARACTER}'")
    return start_world(tmp_path, database, programs)


def test_points_go_to_their_stats_until_none_is_left(world):
    client, before = enter_world(world, ACCOUNT, CHARACTER, 0)
    with client:
        assert before["level_up_points"] == 2, before
        client.backlog.clear()  # the figures of the entry: only the answers to the points count below
        max_life = before["max_life32"]

        answer = client.spend_point(VITALITY)
        grown = max_life + int(life_per_vitality(1))
        assert answer["result"] == 0x10 + VITALITY, answer
        assert (answer["maximum16"], answer["maximum"]) == (grown, grown), answer
        stats = stats_after(client)
        assert stats["vitality"] == before["vitality"] + 1, stats

        answer = client.spend_point(STRENGTH)
        assert answer["result"] == 0x10 + STRENGTH, answer
        assert answer["maximum"] == 0, "only vitality and energy name a maximum"
        assert stats_after(client)["strength"] == before["strength"] + 1

        refused = client.spend_point(DEXTERITY)
        assert refused["frame"] == bytes([0xC1, 0x10, 0xF3, 0x06]) + bytes(12), refused["frame"].hex()
        assert stats_after(client)["dexterity"] == before["dexterity"]
