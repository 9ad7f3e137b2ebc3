#pragma once
// The settings of the summon skill 63 per map ("Warps\\SummonSkill.xml"): whether the skill works there, the
// level a party member needs to be called, and the two notices of a member whose level is too low.
#include <array>
#include <cstdint>

constexpr int SUMMON_SKILL_MAPS = 117;
constexpr int SUMMON_SKILL_TEXT = 100;

struct SummonSkillSettings
{
    uint8_t EnableSkill = 0;
    int32_t MinLvlSkillMove = 0;
    uint8_t EnableUseML = 0; // the master level counts with the level
    char MessageSendToDL[SUMMON_SKILL_TEXT] = {};
    char MessageSendToMemberParty[SUMMON_SKILL_TEXT] = {};
};

// One record per map 0-116.
extern std::array<SummonSkillSettings, SUMMON_SKILL_MAPS> gSummonSkillSettings;
