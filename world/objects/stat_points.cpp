#include "world/objects/stat_points.h"

int gObjSpendLevelUpPoint(int /*stat*/, OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): gObjSpendLevelUpPoint comes with the player levels of the world objects.
    return 0;
}
