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

int gObjGetActiveBuffList(OBJECT_DATA* /*obj*/, uint8_t* /*list*/)
{
    // TODO(build): the buff slots with their effect types and values (skills subsystem)
    return 0;
}

bool gObjAddBuffEffect(OBJECT_DATA* /*obj*/, int /*buffIndex*/, int /*effectType1*/, int /*value1*/,
                       int /*effectType2*/, int /*value2*/, int /*duration*/, int /*extra*/, int /*caster*/)
{
    // TODO(build): gObjAddBuffEffect comes with the skills subsystem
    return false;
}

bool gObjRemoveBuffEffect(OBJECT_DATA* /*obj*/, int /*buffIndex*/)
{
    // TODO(build): gObjRemoveBuffEffect comes with the skills subsystem
    return false;
}

void gObjRemoveBuffsByClearType(OBJECT_DATA* /*obj*/, int /*clearType*/)
{
    // TODO(build): gObjRemoveBuffsByClearType comes with the skills subsystem
}

void gObjCheckBuffEffectList(OBJECT_DATA* /*obj*/)
{
    // TODO(build): gObjCheckBuffEffectList comes with the skills subsystem
}

void gObjApplyBuffTickEffects(OBJECT_DATA* /*obj*/)
{
    // TODO(build): gObjApplyBuffTickEffects comes with the skills subsystem
}
