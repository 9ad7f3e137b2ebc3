#pragma once
// The character figures of the object record and of the per-user record back to empty (all 0), as the
// slot reset and the per-user figure reset leave them. The next recalculation fills them again.
class USER_DATA;
struct OBJECT_DATA;

void gObjResetCharacterFigures(OBJECT_DATA& obj);
void gObjResetUserCharacterFigures(USER_DATA& user);
