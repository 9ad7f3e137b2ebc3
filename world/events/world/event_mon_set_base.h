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
};

extern CEventMonSetBase g_EventMonSetBase;
