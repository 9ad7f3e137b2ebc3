#include "world/events/siege/siege_npcs.h"

void CMercenary::Act(int /*index*/)
{
    // TODO(build): the mercenary act comes with the castle siege and faction wars.
}

bool CWeapon::QueueHit(int /*weaponIndex*/, int /*targetIndex*/, uint32_t /*dueTick*/)
{
    // TODO(build): the siege weapon hit queue comes with the castle siege and faction wars.
    return false;
}

int CCastleCrown::RegisteringUserIndex()
{
    // TODO(build): the crown's registering player comes with the castle siege and faction wars.
    return -1;
}
