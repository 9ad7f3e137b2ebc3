#include "world/skills/buff_operations.h"

void gObjRemoveAttackBreakBuff(int /*index*/)
{
    // TODO(build): gObjRemoveAttackBreakBuff comes with the buff operations of the skills subsystem.
}

bool gObjConsumeBuffHit(OBJECT_DATA* /*obj*/)
{
    // TODO(build): gObjConsumeBuffHit comes with the buff operations of the skills subsystem.
    return false;
}

bool gObjHasBuffWithValue(OBJECT_DATA* /*obj*/, int /*buffIndex*/, int /*value*/)
{
    // TODO(build): gObjHasBuffWithValue comes with the buff operations of the skills subsystem.
    return false;
}
