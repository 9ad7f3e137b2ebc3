// Combat operations that death calls and that come with later parts of combat and character statistics.
#include "world/combat/dark_spirit.h"

void CDarkSpirit::ReleaseTarget(int /*ownerIndex*/, int /*targetIndex*/)
{
    // TODO(build): CDarkSpirit::ReleaseTarget comes with the raven pet of combat and character statistics.
}
