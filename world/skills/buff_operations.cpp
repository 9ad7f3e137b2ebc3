#include "world/skills/buff_operations.h"

#include "world/objects/object_data.h"

bool gObjHasBuffEffect(OBJECT_DATA* /*obj*/, int /*buffIndex*/)
{
    // TODO(build): the buff slots with their effect types and values (skills subsystem)
    return false;
}

bool gObjGetBuffEffectValue(OBJECT_DATA* /*obj*/, int /*buffIndex*/, int* /*value1*/, int* /*value2*/)
{
    // TODO(build): the buff slots with their effect types and values (skills subsystem)
    return false;
}

int gObjGetTotalBuffEffectValue(OBJECT_DATA* /*obj*/, int /*effectType*/)
{
    // TODO(build): the buff slots with their effect types and values (skills subsystem)
    return 0;
}

void gObjRevertBuffPoolEffects(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CBuffEffect::RevertEffect over the pool group of every filled slot (skills subsystem)
}

void gObjReapplyBuffPoolEffects(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CBuffEffect::ApplyEffect over the pool group of every filled slot (skills subsystem)
}

void gObjApplyBuffFigureEffects(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CBuffEffect::ApplyEffect over every other effect type of the filled slots (skills subsystem)
}
