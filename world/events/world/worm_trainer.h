#pragma once
// The worm trainer (Events\\WormTrainer.xml): at each start time one training monster per spawn row for
// EventTime minutes; a row's monster inside the row's lock box cannot be hurt by players.
#include "world/objects/scheduled_event.h"

#include <cstdint>
#include <string>
#include <vector>

struct WormTrainerSpawn
{
    int32_t MobID = 0;
    int32_t MapNumber = 0;
    int32_t MobX = 0;
    int32_t MobY = 0;
    int32_t LockX = 0; // the lock box, bounds included
    int32_t LockY = 0;
    int32_t LockX2 = 0;
    int32_t LockY2 = 0;
};

class CWormTrainer : public ScheduledEventFrame
{
public:
    virtual ~CWormTrainer() = default;

    // "Events\\WormTrainer.xml"
    void LoadData(const std::string& path);
    void Init();
    void Run();
    void ProcState_Waiting();
    void ProcState_Running();
    void SyncStartTime();
    void SpawnMonsters();
    // the run's monsters deleted, the next start computed
    void ClearMonsters();
    // true when a monster of the class stands inside one of the event's lock boxes of the map
    bool IsProtectedMonster(int monsterClass, int map, int x, int y) const;

    std::vector<WormTrainerSpawn> Spawns;
    std::vector<HeldObject> MonsterIndexes; // the current run's monsters
};

extern CWormTrainer g_WormTrainer;
