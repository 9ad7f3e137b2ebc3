#pragma once
// The shield (SD) and BP maxima of a user, from its stats and the added stats of the record.
struct OBJECT_DATA;

void gObjCalcMaxSD(OBJECT_DATA* obj);
void gObjCalcMaxBP(OBJECT_DATA* obj);
