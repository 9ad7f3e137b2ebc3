#pragma once
// The worm trainer event (Events\\WormTrainer.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

class CWormTrainer
{
public:
    virtual ~CWormTrainer() = default;

    // "Events\\WormTrainer.xml"
    void LoadData(const std::string& path);
    void Init();

    uint8_t Enable = 0;
    int32_t State = 0; // 0 off, 1 waiting for its start
    int32_t NpcIndex = -1; // its NPC, -1 none
    // computes the next start
    void SyncStartTime();
    // true when a monster of the class stands inside one of the event's protected zones of the map
    bool IsProtectedMonster(int monsterClass, int map, int x, int y) const;
};

extern CWormTrainer g_WormTrainer;
