#include "world/monsters/summon_pet.h"

void MakeMonsterSummonPet(OBJECT_DATA* /*user*/, int /*number*/)
{
    // TODO(build): the summoned pets come with the monsters and monster AI.
}
