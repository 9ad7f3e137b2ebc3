#include "world/skills/stun.h"

#include "world/objects/object_moves.h"
#include "world/data/object_predicates.h"
#include "world/objects/buff_operations.h"
#include "world/skills/master_skill_tree.h"

namespace attack
{
using rules::IsUser;

int StunResistanceOf(const OBJECT_DATA& target)
{
    return IsUser(target) ? static_cast<int>(target.StatStunResistance) : 0;
}

bool StrongMindResists(OBJECT_DATA& attacker, OBJECT_DATA& target)
{
    return target.MasterEffects.StrongMindRate > 0 &&
           gMasterLevelSkillTreeSystem.CheckStrongMindResist(&attacker, &target) != 0;
}

void StunUnlessResisted(OBJECT_DATA& attacker, OBJECT_DATA& target, int seconds, int caster)
{
    if (!StrongMindResists(attacker, target))
        gObjAddBuffEffect(&target, kStunBuff, 0, 0, 0, 0, seconds, 0, caster);
    gObjRelocate(target.m_Index, target.X, target.Y);
}
}
