#include "world/social/gens_system.h"

bool GensSystem::IsMapAccessible(OBJECT_DATA* /*obj*/, int /*map*/)
{
    // TODO(build): GensSystem::IsMapAccessible comes with the gens factions of the social systems and chat.
    return false;
}

void GensSystem::LeavePartyInBattleZone(OBJECT_DATA* /*obj*/)
{
    // TODO(build): GensSystem::LeavePartyInBattleZone comes with the gens factions of the social systems and chat.
}

bool GensSystem::IsBattleZoneWarp(int /*warp*/) const
{
    // TODO(build): the battle-zone warp list of the gens file comes with the social systems and chat.
    return false;
}

bool GensSystem::IsPkEnableInBattleZone(OBJECT_DATA* /*user*/, OBJECT_DATA* /*target*/)
{
    // TODO(build): the faction battle rules come with the social systems and chat.
    return true;
}
