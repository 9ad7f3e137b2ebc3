#include "world/objects/skill_lists.h"

CMagicInf* gObjFindMagic(OBJECT_DATA* /*lpObj*/, int /*skill*/)
{
    // TODO(build): gObjFindMagic comes with the skill lists of the world objects.
    return nullptr;
}
