#pragma once
// The monster skill and AI tables of \\Monsters\\Skills and \\Monsters\\AI.
#include "world/monsters/monster_ai.h"
#include "world/monsters/monster_skill.h"
