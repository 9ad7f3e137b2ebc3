#include "world/objects/death_penalty.h"

void gObjKillRecovery(OBJECT_DATA* /*lpObj*/, OBJECT_DATA* /*lpKilled*/)
{
    // TODO(build): gObjKillRecovery comes with the death penalties of the world objects.
}

void gObjExpireSelfDefense(OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): gObjExpireSelfDefense comes with the death penalties of the world objects.
}
