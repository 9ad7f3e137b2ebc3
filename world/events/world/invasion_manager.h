#pragma once
// The invasions (Events\\NewInvasionManager.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>
#include <cstdint>

struct OBJECT_DATA;

class CInvasionManager
{
public:
    virtual ~CInvasionManager() = default;

    // "Events\\NewInvasionManager.xml"
    void LoadData(const std::string& path);
    void Init();
    uint8_t Enable = 0; // the invasion manager file's Enable
    // the kill hook of a dying monster
    void MonsterDie(OBJECT_DATA* monster, OBJECT_DATA* killer);
};

extern CInvasionManager g_InvasionManager;
