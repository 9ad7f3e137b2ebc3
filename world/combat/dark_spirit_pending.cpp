#include "world/combat/dark_spirit.h"

void CDarkSpirit::SetCommand(int /*command*/, int /*target*/)
{
    // TODO(build): CDarkSpirit::SetCommand comes with the raven of combat and character statistics.
}

void CDarkSpirit::ReleaseTarget(int /*index*/)
{
    // TODO(build): CDarkSpirit::ReleaseTarget comes with the raven of combat and character statistics.
}

CDarkSpirit* gObjDarkSpirit(int /*index*/)
{
    // TODO(build): the raven records (one per user slot) come with combat and character statistics.
    return nullptr;
}
