#include "world/objects/push_back.h"

void gObjPushBackDistance(OBJECT_DATA* /*lpObj*/, OBJECT_DATA* /*lpAttacker*/, int /*cells*/)
{
    // TODO(build): gObjPushBackDistance comes with the push-back rules of the world objects.
}
