#include "world/events/siege/arca_battle.h"

void CArcaBattle::SetState(int /*state*/)
{
    // TODO(build): the obelisk war's state steps come with the castle siege and faction wars.
}

bool CArcaBattle::CanAttackObelisk(int /*attackerIndex*/, int /*targetIndex*/) const
{
    // TODO(build): CArcaBattle::CanAttackObelisk comes with the castle siege and faction wars.
    return true;
}
