#include "world/monsters/monster_ai_agro.h"

void TMonsterAIAgro::AddAggro(int /*index*/, int /*value*/)
{
    // TODO(build): TMonsterAIAgro::AddAggro comes with the monster AI.
}
