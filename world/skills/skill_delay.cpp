#include "world/data/skills/skill_delay.h"

#include "platform/ticks.h"
#include "world/data/skills/magic_damage.h"

bool CSkillDelay::Check(int skill)
{
    const auto number = static_cast<uint16_t>(skill);
    if (number >= MAX_SKILL)
        return true;
    const int delay = gMagicDamage.Row(number).Delay;
    // A negative delay in the table is no delay.
    if (delay <= 0)
        return true;
    const uint64_t now = GetTickCount64();
    uint64_t& last = lastUse_[number];
    if (last + static_cast<uint64_t>(delay) >= now)
        return false;
    last = now;
    return true;
}
