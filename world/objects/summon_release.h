#pragma once
// Letting a user's summon go.

// When the user's summon link names a monster that links back, clears both links and deletes the summon.
void gObjReleaseSummon(int index);
