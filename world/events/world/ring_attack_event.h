#pragma once
// The white wizard's ring attack (\\Events\\WhiteWizardAttack.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CRingAttackEvent
{
public:
    virtual ~CRingAttackEvent() = default;

    // "\\Events\\WhiteWizardAttack.xml"
    void LoadData(const std::string& path);
    void Init();
};

extern CRingAttackEvent g_RingAttackEvent;
