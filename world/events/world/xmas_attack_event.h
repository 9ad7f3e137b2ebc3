#pragma once
// The Christmas attack (\\Events\\XMasAttack.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

class CXMasAttackEvent
{
public:
    virtual ~CXMasAttackEvent() = default;

    // "\\Events\\XMasAttack.xml"
    void LoadData(const std::string& path);
    void Init();
    // the start of a row of the dated event table
    void StartByTable();

    int32_t TableFlag = 0; // set by the dated event table while it holds rows of this event
};

extern CXMasAttackEvent g_XMasAttackEvent;
