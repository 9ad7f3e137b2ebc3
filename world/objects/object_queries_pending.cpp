// The object queries that death and the level-up call; they come with the cell, duel and target queries and
// the guild war score of the world objects.
#include "world/objects/object_queries.h"

int gObjAreDuelPartners(const OBJECT_DATA* /*a*/, const OBJECT_DATA* /*b*/)
{
    // TODO(build): gObjAreDuelPartners comes with the cell, duel and target queries of the world objects.
    return 0;
}

bool gObjIsGuildWarOpponent(OBJECT_DATA* /*a*/, OBJECT_DATA* /*b*/)
{
    // TODO(build): gObjIsGuildWarOpponent comes with the guild war score and union marks of the world objects.
    return false;
}

void gObjSetKillCounter(int /*index*/, int /*mode*/)
{
    // TODO(build): gObjSetKillCounter comes with the cell, duel and target queries of the world objects.
}

void gObjRecalcClassVitalityValue(int /*index*/)
{
    // TODO(build): gObjRecalcClassVitalityValue comes with the cell, duel and target queries of the world objects.
}
