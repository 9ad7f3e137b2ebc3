#pragma once
// The Christmas attack (\\Events\\XMasAttack.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CXMasAttackEvent
{
public:
    virtual ~CXMasAttackEvent() = default;

    // "\\Events\\XMasAttack.xml"
    void LoadData(const std::string& path);
    void Init();
};

extern CXMasAttackEvent g_XMasAttackEvent;
