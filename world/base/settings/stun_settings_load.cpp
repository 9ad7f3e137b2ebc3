#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/settings/ini_group.h"

namespace
{
std::vector<IniSetting> StunKeys(StunSettings& t)
{
    const char* s = "StunnEffect";
    return {
        IniInt(s, "StunMeteorMastery", t.StunMeteorMastery, 0),
        IniInt(s, "StunMultiShotMastery", t.StunMultiShotMastery, 0),
        IniInt(s, "StunBlindStrenghter", t.StunBlindStrenghter, 0),
        IniInt(s, "StunFireBurstMastery", t.StunFireBurstMastery, 0),
        IniInt(s, "StunChaoticDieser", t.StunChaoticDieser, 0),
        IniInt(s, "StunDarkHorse", t.StunDarkHorse, 0),
        IniInt(s, "StunDragonSlayerMastery", t.StunDragonSlayerMastery, 0),
        IniInt(s, "StunSkillSlash", t.StunSkillSlash, 0),
        IniInt(s, "StunAttrElement5", t.StunAttrElement5, 0),
        IniInt(s, "StunMaceEffect", t.StunMaceEffect, 0),
        IniInt(s, "StunGrowLancerSkill", t.StunGrowLancerSkill, 0),
        IniInt(s, "StunSkillNormal", t.StunSkillNormal, 0),
    };
}
}

void CConfigArdo::LoadStunnEffect()
{
    LoadIniGroup<StunSettings>(*this, gConfigread.BuildDataPath("\\Custom\\StunnEffect.ini"), StunKeys);
    gLog.LogAdd("[StunnEffect] Load successfull");
}
