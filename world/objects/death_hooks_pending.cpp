// Object operations that experience and death call and that come with other parts of the world objects.
#include "world/objects/guild_war_summons.h"
#include "world/objects/inventory_operations.h"

int gObjGuildWarKillScore(OBJECT_DATA* /*killer*/, OBJECT_DATA* /*victim*/)
{
    // TODO(build): gObjGuildWarKillScore comes with the guild war score of the world objects.
    return 0;
}

void gObjGivePetItemExperience(int /*index*/, uint64_t /*experience*/)
{
    // TODO(build): gObjGivePetItemExperience comes with the inventory and item operations of the world objects.
}
