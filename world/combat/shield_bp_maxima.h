#pragma once
// The shield (SD) and BP maxima of a user.
struct OBJECT_DATA;
struct CharacterFigures;

void gObjCalcMaxSD(OBJECT_DATA* obj);
void gObjCalcMaxBP(OBJECT_DATA* obj);
// The same with the added stats of a recalculation run.
void gObjCalcMaxSD(OBJECT_DATA* obj, const CharacterFigures& fig);
void gObjCalcMaxBP(OBJECT_DATA* obj, const CharacterFigures& fig);
