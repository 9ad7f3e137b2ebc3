#include "world/combat/dark_spirit.h"

void CDarkSpirit::SetTarget(int /*target*/)
{
    // TODO(build): CDarkSpirit::SetTarget comes with the raven pet of the combat subsystem.
}

void CDarkSpirit::SetCommand(int /*command*/, int /*target*/)
{
    // TODO(build): CDarkSpirit::SetCommand comes with the raven pet of the combat subsystem.
}

void CDarkSpirit::ReleaseTarget(int /*target*/)
{
    // TODO(build): CDarkSpirit::ReleaseTarget comes with the raven pet of the combat subsystem.
}

CDarkSpirit* gObjDarkSpirit(int /*userIndex*/)
{
    // TODO(build): the raven records (one per user slot) come with the raven pet of the combat subsystem.
    return nullptr;
}

int gObjGetShieldDamage(OBJECT_DATA* /*attacker*/, OBJECT_DATA* /*target*/, int /*damage*/)
{
    // TODO(build): gObjGetShieldDamage comes with the raven pet of the combat subsystem; until then the shield
    // takes nothing.
    return 0;
}
