#pragma once
// The skill rules attack resolution asks: the safe-zone rule and the skill specialisation bonus.
#include "world/skills/skill_safe_zone_use.h"
#include "world/skills/skill_bonus_script.h"
