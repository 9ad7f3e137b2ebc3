#pragma once
// The event monster spawns with day and hour windows (MonsterSpawn_Event.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CEventMonSetBase
{
public:
    virtual ~CEventMonSetBase() = default;

    // MonsterSpawn_Event.xml at the path of MonsterSpawnEvent_Locate
    void LoadData(const std::string& path);
    // whether the monster belongs to the event spawn set, how far it may roam, and its respawn (or its
    // deletion at the end of its window)
    bool IsEventMonster(int index) const;
    int GetMoveDistance(int index) const;
    void RegenMonster(int index);
};

extern CEventMonSetBase g_EventMonSetBase;
