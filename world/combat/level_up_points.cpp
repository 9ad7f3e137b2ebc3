#include "world/combat/level_up_points.h"

int gObjLevelUpPointAdd(int /*stat*/, OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): gObjLevelUpPointAdd (the stat maxima and the point spending) comes with combat and character
    // statistics.
    return 0;
}
