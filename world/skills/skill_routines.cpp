#include "world/skills/skill_routines.h"

#include "world/frame/config_ardo.h"
#include "world/objects/object_data.h"
#include "world/objects/object_queries.h"
#include "world/objects/object_table.h"
#include "world/protocol/combat_senders.h"
#include "world/skills/buff_operations.h"
#include "world/skills/magic_inf.h"
#include "world/skills/skill_targeting.h"
#include "world/social/party.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int kSwellLifeBuff = 8;
constexpr int kAddLifeEffect = 4;

struct RoutineRange
{
    int first;
    int last;
    SkillRoutine routine;
};

// Skill numbers of the target road and their routines; numbers not listed are plain skill hits.
const RoutineRange kTargetRoutines[] = {
    {16, 16, SkillRoutinePending},   {18, 18, SkillRoutinePending},   {26, 28, SkillRoutinePending},
    {30, 36, SkillRoutinePending},   {40, 40, SkillRoutinePending},   {43, 46, SkillRoutinePending},
    {48, 48, SkillSwellLife},        {55, 55, SkillRoutinePending},   {57, 57, SkillRoutinePending},
    {60, 64, SkillRoutinePending},   {68, 75, SkillRoutinePending},   {77, 77, SkillRoutinePending},
    {200, 202, SkillRoutinePending}, {217, 219, SkillRoutinePending}, {233, 234, SkillRoutinePending},
    {260, 262, SkillRoutinePending}, {266, 268, SkillRoutinePending}, {271, 274, SkillRoutinePending},
    {276, 278, SkillRoutinePending}, {721, 724, SkillRoutinePending}, {726, 740, SkillRoutinePending},
};

// Skill numbers with a routine on the duration road.
const RoutineRange kDurationRoutines[] = {
    {38, 39, SkillRoutinePending},   {41, 42, SkillRoutinePending},   {56, 56, SkillRoutinePending},
    {62, 62, SkillRoutinePending},   {65, 65, SkillRoutinePending},   {67, 67, SkillRoutinePending},
    {76, 76, SkillRoutinePending},   {214, 215, SkillRoutinePending}, {221, 225, SkillRoutinePending},
    {230, 230, SkillRoutinePending}, {232, 239, SkillRoutinePending}, {263, 264, SkillRoutinePending},
    {270, 270, SkillRoutinePending}, {279, 279, SkillRoutinePending}, {622, 622, SkillRoutinePending},
    {723, 739, SkillRoutinePending},
};

template <size_t N> SkillRoutine Find(const RoutineRange (&table)[N], int skill)
{
    for (const RoutineRange& r : table)
        if (skill >= r.first && skill <= r.last)
            return r.routine;
    return nullptr;
}

} // namespace

bool RunTargetRoutine(const SkillCall& call, int& answer)
{
    const SkillRoutine routine = Find(kTargetRoutines, call.skill->m_Skill);
    if (routine == nullptr)
        return false;
    answer = routine(call);
    return true;
}

bool RunDurationRoutine(const SkillCall& call)
{
    const SkillRoutine routine = Find(kDurationRoutines, call.skill->m_Skill);
    if (routine == nullptr)
        return false;
    routine(call);
    return true;
}

int SkillSwellLife(const SkillCall& call)
{
    if (!gObjIndexInRange(call.caster))
        return 0;
    OBJECT_DATA& k = gObj[call.caster];
    if ((k.Type != OBJ_USER && !gObjIndexInRange(k.SummonIndex)) || (k.Class != 1 && k.Class != 3))
        return 0;
    const std::vector<OBJECT_DATA*> members = PartyMembersNear(k, 10);
    const int n = static_cast<int>(members.size());
    const KnightSkillSettings& s = gConfigArdo.KnightSkill;
    const int bonus = n < 2 ? 0 : n - 1;
    float percent = static_cast<float>(bonus + (k.Energy + k.AddEnergy) / 5000 +
                                       (k.Vitality + k.AddVitality) / s.SwellLifeEffectDiv1 + s.SwellLifeEffectStart);
    if (s.SwellLifeEffectMax != 0)
        percent = std::min(percent, static_cast<float>(s.SwellLifeEffectMax));
    const int duration = (k.Energy + k.AddEnergy) / s.SwellLifeTimeDiv + s.SwellLifeTimeStart;
    for (OBJECT_DATA* m : members)
    {
        const int value = static_cast<int>(percent * static_cast<float>(m->MaxLife) / 100.0f);
        gObjAddBuffEffect(m, kSwellLifeBuff, kAddLifeEffect, value, 0, 0, duration, 0, -1);
        GCMagicAttackSend(&k, call.skill->m_Skill, m->m_Index, 1);
    }
    return 1;
}
