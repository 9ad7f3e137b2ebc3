#pragma once
// The invasions (Events\\NewInvasionManager.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CInvasionManager
{
public:
    virtual ~CInvasionManager() = default;

    // "Events\\NewInvasionManager.xml"
    void LoadData(const std::string& path);
    void Init();
};

extern CInvasionManager g_InvasionManager;
