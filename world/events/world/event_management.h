#pragma once
// The dated-event table (\\Events\\InvasionManager.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

class CEventManagement
{
public:
    virtual ~CEventManagement() = default;

    // "\\Events\\InvasionManager.xml"
    void LoadData(const std::string& path);
    // 0 red dragon, 1 monster attack, 2 golden invasion, 3 ring attack, 4 Christmas attack
    void RegEvent(int kind, void* eventObject);
    void Init();
};

extern CEventManagement g_EventManager;
