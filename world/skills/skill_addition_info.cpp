#include "world/skills/skill_addition_info.h"

#include "common/log.h"
#include "world/base/config_read.h"
#include "world/base/settings/ini_group.h"

CSkillAdditionInfo gSkillAdditionInfo;

namespace
{
std::vector<IniSetting> SkillInfoKeys(SkillAdditionSettings& t)
{
    const char* s = "SkillInfo";
    return {
        IniInt(s, "InfinityArrowSkillTime", t.InfinityArrowSkillTime, 600),
        IniInt(s, "InfinityArrowUseLevel", t.InfinityArrowUseLevel, 220),
        IniInt(s, "InfinityArraowMPConsumptionPlus0", t.InfinityArraowMPConsumptionPlus0, 0),
        IniInt(s, "InfinityArraowMPConsumptionPlus1", t.InfinityArraowMPConsumptionPlus1, 0),
        IniInt(s, "InfinityArraowMPConsumptionPlus2", t.InfinityArraowMPConsumptionPlus2, 0),
        IniInt(s, "InfinityArraowMPConsumptionPlus3", t.InfinityArraowMPConsumptionPlus3, 0),
        IniInt(s, "FireScreamSkill", t.FireScreamSkill, 1),
        IniInt(s, "FireScreamExplosionAttackDistance", t.FireScreamExplosionAttackDistance, 1),
        IniInt(s, "FireScreamExplosionRate", t.FireScreamExplosionRate, 3000),
        IniInt(s, "FireScreamMaxAttackCountSameSerial", t.FireScreamMaxAttackCountSameSerial, 3),
        IniInt(s, "FireScreamSerialInitCount", t.FireScreamSerialInitCount, 50),
        IniInt(s, "CheckFireScreamSerial", t.CheckFireScreamSerial, 1),
    };
}
} // namespace

int CSkillAdditionInfo::Load()
{
    LoadIniGroup<SkillAdditionSettings>(*this, gConfigread.BuildDataPath("\\Character\\Skills\\SkillSettings.ini"),
                                        SkillInfoKeys);
    gLog.LogAdd("[Skill Addition Info] [Infinity Arrow] Skill Time[%d], UseLevel[%d], Arrow MP Consumption +0[%d] "
                "+1[%d] +2[%d] +3[%d]",
                InfinityArrowSkillTime, InfinityArrowUseLevel, InfinityArraowMPConsumptionPlus0,
                InfinityArraowMPConsumptionPlus1, InfinityArraowMPConsumptionPlus2, InfinityArraowMPConsumptionPlus3);
    gLog.LogAdd("[Skill Addition Info] [Fire Scream] Use(%d) : Explosion Distance(%d) - Rate(%d), "
                "MaxAttack_SameSerial(%d), SerialInitCount(%d), Check Serial(%d)",
                FireScreamSkill, FireScreamExplosionAttackDistance, FireScreamExplosionRate,
                FireScreamMaxAttackCountSameSerial, FireScreamSerialInitCount, CheckFireScreamSerial);
    return 1;
}

int CSkillAdditionInfo::ArrowManaPlus(int level) const
{
    switch (level)
    {
    case 0:
        return InfinityArraowMPConsumptionPlus0;
    case 1:
        return InfinityArraowMPConsumptionPlus1;
    case 2:
        return InfinityArraowMPConsumptionPlus2;
    case 3:
        return InfinityArraowMPConsumptionPlus3;
    default:
        return 0;
    }
}
