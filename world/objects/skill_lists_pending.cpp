#include "world/objects/skill_lists.h"

int gObjMonsterMagicAdd(OBJECT_DATA* /*lpObj*/, int /*skill*/)
{
    // TODO(build): gObjMonsterMagicAdd comes with the skill lists of the world objects.
    return -1;
}
