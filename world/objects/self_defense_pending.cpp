#include "world/objects/death_penalty.h"

void gObjAddSelfDefenseTarget(OBJECT_DATA* /*lpAttacker*/, int /*victim*/)
{
    // TODO(build): gObjAddSelfDefenseTarget comes with the death penalties of the world objects.
}
