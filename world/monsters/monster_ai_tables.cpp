#include "world/monsters/monster_ai_tables.h"

void TMonsterSkillElement::LoadData(const std::string& /*path*/)
{
    // TODO(build): TMonsterSkillElement::LoadData comes with the monsters and monster AI.
}

void TMonsterSkillUnit::LoadData(const std::string& /*path*/)
{
    // TODO(build): TMonsterSkillUnit::LoadData comes with the monsters and monster AI.
}

void TMonsterSkillManager::LoadData(const std::string& /*path*/)
{
    // TODO(build): TMonsterSkillManager::LoadData comes with the monsters and monster AI.
}

void TMonsterAIElement::LoadData(const std::string& /*path*/)
{
    // TODO(build): TMonsterAIElement::LoadData comes with the monsters and monster AI.
}

void TMonsterAIAutomata::LoadData(const std::string& /*path*/)
{
    // TODO(build): TMonsterAIAutomata::LoadData comes with the monsters and monster AI.
}

void TMonsterAIUnit::LoadData(const std::string& /*path*/)
{
    // TODO(build): TMonsterAIUnit::LoadData comes with the monsters and monster AI.
}

void TMonsterAIRule::LoadData(const std::string& /*path*/)
{
    // TODO(build): TMonsterAIRule::LoadData comes with the monsters and monster AI.
}

void TMonsterAIGroup::LoadData(const std::string& /*path*/)
{
    // TODO(build): TMonsterAIGroup::LoadData comes with the monsters and monster AI.
}
