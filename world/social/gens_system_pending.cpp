#include "world/social/gens_system.h"

bool GensSystem::IsPkEnableInBattleZone(OBJECT_DATA* /*user*/, OBJECT_DATA* /*target*/)
{
    // TODO(build): the faction battle rules come with the social systems and chat.
    return true;
}
