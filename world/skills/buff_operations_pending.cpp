#include "world/skills/buff_operations.h"

void gObjRemoveAttackBreakBuff(int /*index*/)
{
    // TODO(build): gObjRemoveAttackBreakBuff comes with the buff operations of the skills subsystem.
}
