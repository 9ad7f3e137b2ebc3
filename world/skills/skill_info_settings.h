#pragma once
// The skill settings of section "SkillInfo".
// TODO(build): the reader comes with the skills subsystem; until then the defaults hold.
#include <cstdint>

struct SkillInfoSettings
{
    int32_t FireScreamSkill = 1;                     // the special hit of skill 78
    int32_t CanDarkWizardUseSkillsWhileTeleport = 0; // skills pass while their user teleports
};

extern SkillInfoSettings gSkillInfoSettings;
