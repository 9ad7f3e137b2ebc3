#include "world/combat/dark_spirit.h"

void CDarkSpirit::ReleaseTarget(int /*target*/)
{
    // TODO(build): CDarkSpirit::ReleaseTarget comes with the raven pet of the combat subsystem.
}

CDarkSpirit* gObjDarkSpirit(int /*userIndex*/)
{
    // TODO(build): the raven records (one per user slot) come with the raven pet of the combat subsystem.
    return nullptr;
}
