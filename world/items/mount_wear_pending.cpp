#include "world/items/mount_wear.h"

void gObjInvenPetDurabilityDown(OBJECT_DATA* /*obj*/, int /*damage*/, int /*flag*/)
{
    // TODO(build): gObjInvenPetDurabilityDown comes with the mount wear of the items subsystem.
}
