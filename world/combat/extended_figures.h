#pragma once
// The figures of a recalculation that the extended character messages carry besides the object record.
struct ExtendedCharacterFigures;
struct OBJECT_DATA;

void gObjFillExtendedCharacterFigures(const OBJECT_DATA& obj, ExtendedCharacterFigures& out);
