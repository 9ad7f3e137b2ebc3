#include "world/events/siege/arca_battle.h"

bool CArcaBattle::CanAttackUser(int /*attacker*/, int /*target*/)
{
    // TODO(build): the obelisk war rules come with the castle siege and faction wars.
    return true;
}

bool CArcaBattle::CanAttackObelisk(int /*attacker*/, int /*monsterClass*/)
{
    // TODO(build): the obelisk war rules come with the castle siege and faction wars.
    return true;
}
