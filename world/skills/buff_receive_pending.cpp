#include "world/skills/buff_operations.h"

bool gObjCanReceiveBuff(OBJECT_DATA* /*obj*/, int /*buffIndex*/)
{
    // TODO(build): gObjCanReceiveBuff comes with the skills subsystem.
    return true;
}
