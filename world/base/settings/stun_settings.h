#pragma once
// The stun group (data folder + "\\Custom\\StunnEffect.ini"): non-zero switches that stun off.
#include <cstdint>

struct StunSettings
{
    int32_t StunMeteorMastery = 0;
    int32_t StunMultiShotMastery = 0;
    int32_t StunBlindStrenghter = 0;
    int32_t StunFireBurstMastery = 0;
    int32_t StunChaoticDieser = 0;
    int32_t StunDarkHorse = 0;
    int32_t StunDragonSlayerMastery = 0;
    int32_t StunSkillSlash = 0;
    int32_t StunAttrElement5 = 0;
    int32_t StunMaceEffect = 0;
    int32_t StunGrowLancerSkill = 0;
    int32_t StunSkillNormal = 0;
};
