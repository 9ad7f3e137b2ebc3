#include "world/events/world/nixies_lake.h"

bool CNixiesLakeBossZone::IsAnyUserInZone()
{
    // TODO(build): CNixiesLakeBossZone::IsAnyUserInZone comes with the boss zones and scheduled events.
    return false;
}

void CNixiesLakeBossZone::CheckUsersInZone()
{
    // TODO(build): the zone's user check at the boss's placement comes with the boss zones.
}

void CNixiesLakeBossZone::RemoveRestrictStone()
{
    // TODO(build): the restrict stone's removal comes with the boss zones and scheduled events.
}

void CNixiesLakeBossZone::BossDie(int /*index*/)
{
    // TODO(build): the Nixie lake boss's death comes with the boss zones and scheduled events.
}

void CNixiesLakeBoss::Attack(int /*bossIndex*/, int /*targetIndex*/)
{
    // TODO(build): the Nixie lake boss's attack comes with the boss zones and scheduled events.
}

void CNixiesLakeBoss::MessageProc(int /*bossIndex*/, int /*sender*/, int /*parameter*/)
{
    // TODO(build): monster message 74 comes with the boss zones and scheduled events.
}

void CNixiesLakeBoss::ApplyDebuffInstanceDeath(int /*bossIndex*/, int /*targetIndex*/)
{
    // TODO(build): CNixiesLakeBoss::ApplyDebuffInstanceDeath comes with the boss zones and scheduled events.
}
