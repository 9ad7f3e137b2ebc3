#include "world/skills/skill_brands.h"

#include "common/log.h"
#include "world/skills/magic_damage.h"

namespace
{
constexpr int kBrandSteps = 4;
constexpr int kNoBrand = 0xFFFF;
} // namespace

bool gObjIsSkillUsableByWeapon(OBJECT_DATA* /*lpObj*/, int /*skill*/)
{
    // TODO(build): the weapon skill rule comes with the master passive skills.
    return true;
}

int GetNormalBrandOfSkill(int skill)
{
    if (skill < 0 || skill >= MAX_SKILL)
        return kNoBrand;
    int current = skill;
    for (int step = 0; step < kBrandSteps; ++step)
    {
        const int next = current < MAX_SKILL ? static_cast<uint16_t>(gMagicDamage.Row(current).Brand) : kNoBrand;
        if (next >= MAX_SKILL || !gMagicDamage.IsMasterSkill(next))
        {
            if (next == 0)
                return gMagicDamage.IsMasterSkill(current) ? current : 0;
            return next;
        }
        current = next;
    }
    gLog.LogAdd("[GetNormalBrandOfSkill] fail!!! - %d", skill);
    return skill;
}

int GetItemSkill(const CItem& /*item*/)
{
    // TODO(build): the skill of an item comes with the master passive skills.
    return 0;
}
