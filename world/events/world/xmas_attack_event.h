#pragma once
// The Christmas attack (\\Events\\XMasAttack.xml): the herd invasion led by Santa, whose death gives the players
// around him one of three buffs.
#include "world/events/world/herd_invasion.h"

class CXMasMonsterHerd : public MonsterHerd
{
public:
    void AttackHook(OBJECT_DATA* member, OBJECT_DATA* target) override;
    void MemberDied(OBJECT_DATA* member) override;
};

class CXMasAttackEvent : public HerdInvasionEvent
{
public:
    CXMasAttackEvent();

    int32_t DropRate = 0;
    int32_t SantaBuffDuration = 0;
    int32_t RestBuffDuration = 0;

protected:
    void ReadExtra(const pugi::xml_node& root) override;
};

extern CXMasAttackEvent g_XMasAttackEvent;
