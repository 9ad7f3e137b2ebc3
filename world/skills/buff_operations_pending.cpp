#include "world/skills/buff_operations.h"

bool gObjAddBuffEffectFromItem(OBJECT_DATA* /*obj*/, int /*buffIndex*/)
{
    // TODO(build): gObjAddBuffEffectFromItem comes with the buff operations of the skills and buffs.
    return false;
}

int gObjCanReceiveBuff(OBJECT_DATA* /*obj*/, int /*buffIndex*/)
{
    // TODO(build): gObjCanReceiveBuff comes with the buff operations of the skills and buffs.
    return 1;
}

void gObjCheckTransformRing(int /*index*/)
{
    // TODO(build): gObjCheckTransformRing comes with the transformation rings of the skills and buffs.
}
