#pragma once
// The buff queries and the buff-effect passes of the statistics recalculation.
#include <cstdint>

struct OBJECT_DATA;

// True while the buff is active.
bool gObjHasBuffEffect(OBJECT_DATA* obj, int buffIndex);
// The two values of the active buff; false (values untouched) when absent or the object is not playing.
bool gObjGetBuffEffectValue(OBJECT_DATA* obj, int buffIndex, int* value1, int* value2);
// The sum of every effect value of that type over the filled slots; 0 unless the object is playing.
int gObjGetTotalBuffEffectValue(OBJECT_DATA* obj, int effectType);

// The pool group of effect types {4, 5, 9-13, 24, 66, 67, 70, 71}: taken back and applied again.
void gObjRevertBuffPoolEffects(OBJECT_DATA* obj);
void gObjReapplyBuffPoolEffects(OBJECT_DATA* obj);
// Every effect of any other type onto the figures.
void gObjApplyBuffFigureEffects(OBJECT_DATA* obj);

// The numbers of the active buffs in slot order (at most 32) into list; their count, or -1 for no object or
// an object whose Connected is below 3.
int gObjGetActiveBuffList(OBJECT_DATA* obj, uint8_t* list);
// Adds a buff (a buff of the same group is replaced); a caster of -1 records none. False when refused.
bool gObjAddBuffEffect(OBJECT_DATA* obj, int buffIndex, int effectType1, int value1, int effectType2, int value2,
                       int duration, int extra, int caster);
// Removes the buff and sends the state; false when the object or the buff is missing.
bool gObjRemoveBuffEffect(OBJECT_DATA* obj, int buffIndex);
// 2 every buff, 6 (respawn) all but the kept set, other types the buffs of that clear type.
void gObjRemoveBuffsByClearType(OBJECT_DATA* obj, int clearType);
// The per-second upkeep: durations counted down, expired buffs removed.
void gObjCheckBuffEffectList(OBJECT_DATA* obj);
// The periodic effects of the active buffs, per object tick.
void gObjApplyBuffTickEffects(OBJECT_DATA* obj);

// Adds the buff that an item grants, with the values of the item's add-option record; false when the object,
// the buff or the record is missing, or buff 244 blocks it.
bool gObjAddBuffEffectFromItem(OBJECT_DATA* obj, int buffIndex);
// 0 for debuffs an evasion buff blocks and for debuff-immune boss classes, else 1.
int gObjCanReceiveBuff(OBJECT_DATA* obj, int buffIndex);
// Works out the transformation look (SkinClass) from the worn rings and sends the change.
void gObjCheckTransformRing(int index);
