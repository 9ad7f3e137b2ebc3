#include "world/data/skills/skill_brand.h"

#include "common/log.h"
#include "world/data/skills/magic_damage.h"

namespace
{
constexpr int kBrandSteps = 4;
constexpr int kNoBrand = 0xFFFF;
} // namespace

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
