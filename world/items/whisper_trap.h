#pragma once
// The whisper trap: what happens when a whisper equals the target's trap text.
// TODO(build): the trap's effect comes with the items and inventories.

void gObjWhisperTrapCheck(int target, int sender);
