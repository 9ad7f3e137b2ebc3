#pragma once
// The buff queries and the buff-effect passes of the statistics recalculation.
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
