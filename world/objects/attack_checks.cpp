#include "world/objects/attack_checks.h"

#include "common/log.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_read.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/viewport.h"
#include "world/data/skills/magic_damage.h"

#include <cstdlib>

namespace
{
// Any bit but the occupied one forbids the attack: a standing object marks its own cell, a walking one the
// cell it walks to, and both stand in the same safe zone.
bool CellForbidsAttack(const OBJECT_DATA& o)
{
    const uint8_t attr = MapC[o.MapNumber].GetCellAttribute(o.X, o.Y);
    return (attr & static_cast<uint8_t>(~MAP_ATTR_OCCUPIED)) != 0;
}
} // namespace

int gObjValidateAttackPosition(int attacker, int target)
{
    if (!gObjIndexInRange(attacker) || !gObjIndexInRange(target))
        return 1;
    if (gObjIsInViewport(attacker, target) == 0)
        return 1;
    const OBJECT_DATA& a = gObj[attacker];
    const OBJECT_DATA& t = gObj[target];
    if (!IsValidMapNumber(a.MapNumber))
        return 2;
    if (!IsValidMapNumber(t.MapNumber))
        return 3;
    if (a.MapNumber != t.MapNumber)
        return 4;
    if (!rules::IsCastleSiegeServer() && CellForbidsAttack(t))
        return 5;
    if (CellForbidsAttack(a))
        return 6;
    return 0;
}

int gObjIsSkillInReach(int attacker, int target, int skill)
{
    if (gSkillDistanceCheck == 0 || skill == 40 || skill == 392)
        return 1;
    if (skill > 799 || !gObjIndexInRange(attacker) || !gObjIndexInRange(target))
        return 0;
    const OBJECT_DATA& a = gObj[attacker];
    const OBJECT_DATA& t = gObj[target];
    const int reach = gMagicDamage.GetSkillDistance(skill) + gSkillDistanceCheckTemp;
    if (std::abs(a.X - t.X) <= reach && std::abs(a.Y - t.Y) <= reach)
        return 1;
    gLog.LogAdd("[SKILL DISTANCE CHECK] [%s][%s] Invalid Skill attacker(%d, %d), defender(%d, %d), skillnum:%d "
                "skilldistance:%d",
                a.AccountID, a.Name, a.X.Value(), a.Y.Value(), t.X.Value(), t.Y.Value(), skill, reach);
    return 0;
}
