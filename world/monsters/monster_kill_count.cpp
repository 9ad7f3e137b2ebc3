#include "world/monsters/monster_kill_count.h"

void LoadMonsterKillCount(const std::string& /*path*/)
{
    // TODO(build): LoadMonsterKillCount comes with the monsters and monster AI.
}
