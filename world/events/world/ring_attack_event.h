#pragma once
// The white wizard's ring attack (\\Events\\WhiteWizardAttack.xml): the herd invasion led by the White Wizard.
#include "world/events/world/herd_invasion.h"

class CRingMonsterHerd : public MonsterHerd
{
public:
    void AttackHook(OBJECT_DATA* member, OBJECT_DATA* target) override;
    // The wizard leaves a ring box to the player who hurt it most; his guards leave zen or a ring.
    void MemberDied(OBJECT_DATA* member) override;
};

class CRingAttackEvent : public HerdInvasionEvent
{
public:
    CRingAttackEvent();
};

extern CRingAttackEvent g_RingAttackEvent;
