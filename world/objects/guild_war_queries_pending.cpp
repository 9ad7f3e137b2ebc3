// Object queries the skill targeting calls that are not built yet.
#include "world/objects/object_queries.h"

bool gObjIsGuildWarOpponent(const OBJECT_DATA* /*a*/, const OBJECT_DATA* /*b*/)
{
    // TODO(build): the guild-war opponent test of the object queries (world objects)
    return false;
}
