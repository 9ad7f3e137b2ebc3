#include "world/skills/buff_operations.h"

void gObjCheckTransformRing(int /*index*/)
{
    // TODO(build): gObjCheckTransformRing comes with the transformation rings of the skills and buffs.
}
