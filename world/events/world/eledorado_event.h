#pragma once
// The golden invasion (\\Events\\GoldenInvasion.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.

class CEledoradoEvent
{
public:
    virtual ~CEledoradoEvent() = default;

    void LoadData();
    // C1 05 0B to the playing users of the map: whether the golden monster is on it
    void SendGoldDerconMapState(int map);
    // whether the monster belongs to the event, and how far it may roam from its start cell
    bool IsEventMonster(int index) const;
    int GetMoveDistance(int index) const;
    // the golden-invasion slot that names the dying monster of class 79 becomes free
    void ReleaseGoldDercon(int monsterIndex);
};

extern CEledoradoEvent gEledoradoEvent;
