#pragma once
// Death penalties, player kills and self-defence rights.
// TODO(build): the bodies come with the death penalties of the world objects.

struct OBJECT_DATA;

// the recovery of a kill (object message 3)
void gObjKillRecovery(OBJECT_DATA* lpObj, OBJECT_DATA* lpKilled);
// expires the object's self-defence rights
void gObjExpireSelfDefense(OBJECT_DATA* lpObj);
// records the victim's self-defence right against the attacker (5 slots, timed)
void gObjAddSelfDefenseTarget(OBJECT_DATA* lpAttacker, int victim);
