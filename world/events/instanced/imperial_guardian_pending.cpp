#include "world/events/instanced/imperial_guardian.h"

bool CImperialGuardian::IsAttackableMonster(int /*index*/) const
{
    // TODO(build): the guardian zones come with the instanced events.
    return false;
}
