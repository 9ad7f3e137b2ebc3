#include "world/skills/skill_hit_effects.h"

#include "platform/crt_random.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/wire/client/combat_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"

namespace
{
constexpr int kSleepBuff = 72;
constexpr int kSleepEffect = 25;
constexpr int kStunBuff = 61;

bool IsStunSkill(int skill)
{
    return skill == 394 || skill == 431 || skill == 514 || skill == 516 || skill == 566;
}

void SendMiss(const OBJECT_DATA& attacker, const OBJECT_DATA& target)
{
    GCDamageSend(attacker.m_Index, target.m_Index, 0, 0, 0, 0, 0);
}

// The user's stun resistance in percent points; other objects have none.
int StunResistance(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER ? static_cast<int>(o.StatStunResistance) : 0;
}

void Sleep(OBJECT_DATA& attacker, OBJECT_DATA& target, int skill, float masterValue)
{
    const int c = attacker.Energy;
    // The summoner's curse bonus is the curse power of the book she holds.
    const int s = attacker.BookCursePower;
    int chance = 0;
    if (target.Type == OBJ_MONSTER)
        chance = c / 30 + s / 6 + 20;
    else if (target.Type == OBJ_USER)
        chance = c / 37 + s / 6 + 15;
    if (skill == 454)
        chance = static_cast<int>(static_cast<float>(chance) + masterValue);
    if (chance < platform::rand() % 100)
    {
        SendMiss(attacker, target);
        return;
    }
    int seconds = 0;
    if (target.Type == OBJ_MONSTER)
        seconds = c / 100 - target.Level / 20 + 5;
    else if (target.Type == OBJ_USER)
        seconds = (attacker.Level - target.Level) / 100 + c / 250 + 4;
    if (seconds < 1)
    {
        SendMiss(attacker, target);
        return;
    }
    // A longer sleep already on the target stays: the caster sees the skill fail.
    if (gObjHasBuffWithValue(&target, kSleepBuff, seconds))
    {
        GCMagicAttackSend(&attacker, 219, target.m_Index, 0);
        return;
    }
    gObjAddBuffEffect(&target, kSleepBuff, kSleepEffect, seconds, 0, 0, seconds, 0, -1);
}

void Stun(OBJECT_DATA& attacker, OBJECT_DATA& target, float masterValue)
{
    const float roll = static_cast<float>(platform::rand() % 10000);
    if ((masterValue - static_cast<float>(StunResistance(target))) * 100 <= roll)
        return;
    const bool resists = target.MasterEffects.StrongMindRate > 0 &&
                         gMasterLevelSkillTreeSystem.CheckStrongMindResist(&attacker, &target) != 0;
    if (!resists)
        gObjAddBuffEffect(&target, kStunBuff, 0, 0, 0, 0, 2, 0, attacker.m_Index);
    gObjRelocate(target.m_Index, target.X, target.Y);
}
} // namespace

void gObjApplySkillHitEffects(OBJECT_DATA* attacker, OBJECT_DATA* target, CMagicInf* skill)
{
    if (attacker == nullptr || target == nullptr || skill == nullptr || skill->m_Skill < 0 ||
        skill->m_Skill >= MAX_SKILL)
        return;
    if (gObjHasBuffEffect(target, 134) || gObjHasBuffEffect(target, 165))
        return;
    const int number = skill->m_Skill;
    float x = 0;
    if (gMagicDamage.IsMasterSkill(number))
        x = gMasterLevelSkillTreeSystem.GetMasterSkillValue(gMagicDamage.Row(number).Damage, skill->m_Level);
    if (number == 219 || number == 454)
        Sleep(*attacker, *target, number, x);
    else if (IsStunSkill(number) && x > 0)
        Stun(*attacker, *target, x);
}
