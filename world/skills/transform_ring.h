#pragma once
// The monster look a user shows from the transformation rings worn (inventory positions 10 and 11).

// 1 when the look changed (the user's record and viewport then follow), 0 otherwise or for a non-user.
int gObjCheckTransformRing(int index);
