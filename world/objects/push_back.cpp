#include "world/objects/push_back.h"

void gObjPushBack(OBJECT_DATA* /*lpObj*/, OBJECT_DATA* /*lpAttacker*/)
{
    // TODO(build): gObjPushBack comes with the push-back rules of the world objects.
}
