#pragma once
// The Infinity Arrow and Fire Scream settings of section "SkillInfo" in "\\Character\\Skills\\SkillSettings.ini".
#include <cstdint>

struct SkillAdditionSettings
{
    int32_t InfinityArrowSkillTime = 600;
    int32_t InfinityArrowUseLevel = 220;
    int32_t InfinityArraowMPConsumptionPlus0 = 0;
    int32_t InfinityArraowMPConsumptionPlus1 = 0;
    int32_t InfinityArraowMPConsumptionPlus2 = 0;
    int32_t InfinityArraowMPConsumptionPlus3 = 0;
    int32_t FireScreamSkill = 1; // 0 switches the explosion off
    int32_t FireScreamExplosionAttackDistance = 1;
    int32_t FireScreamExplosionRate = 3000; // out of 10000
    int32_t FireScreamMaxAttackCountSameSerial = 3;
    int32_t FireScreamSerialInitCount = 50;
    int32_t CheckFireScreamSerial = 1;
};

class CSkillAdditionInfo : public SkillAdditionSettings
{
public:
    virtual ~CSkillAdditionInfo() = default;

    // A missing file is reported and every key takes its default. Answers 1.
    int Load();
    // The extra mana of an arrow skill with ammunition of level 0-3.
    int ArrowManaPlus(int level) const;
};

extern CSkillAdditionInfo gSkillAdditionInfo;
