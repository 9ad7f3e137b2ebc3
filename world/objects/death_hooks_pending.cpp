// Object operations that experience and death call and that come with other parts of the world objects.
#include "world/objects/guild_war_summons.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/object_queries.h"

int gObjAreDuelPartners(OBJECT_DATA* /*a*/, OBJECT_DATA* /*b*/)
{
    // TODO(build): gObjAreDuelPartners comes with the cell, duel and target queries of the world objects.
    return 0;
}

void gObjSetKillCounter(int /*index*/, int /*mode*/)
{
    // TODO(build): gObjSetKillCounter comes with the cell, duel and target queries of the world objects.
}

void gObjRecalcClassVitalityValue(int /*index*/)
{
    // TODO(build): gObjRecalcClassVitalityValue comes with the cell, duel and target queries of the world objects.
}

int gObjIsGuildWarOpponent(OBJECT_DATA* /*a*/, OBJECT_DATA* /*b*/)
{
    // TODO(build): gObjIsGuildWarOpponent comes with the guild war score of the world objects.
    return 0;
}

int gObjGuildWarKillScore(OBJECT_DATA* /*killer*/, OBJECT_DATA* /*victim*/)
{
    // TODO(build): gObjGuildWarKillScore comes with the guild war score of the world objects.
    return 0;
}

void gObjGivePetItemExperience(int /*index*/, uint64_t /*experience*/)
{
    // TODO(build): gObjGivePetItemExperience comes with the inventory and item operations of the world objects.
}
