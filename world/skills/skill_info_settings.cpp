#include "world/skills/skill_info_settings.h"

SkillInfoSettings gSkillInfoSettings;
