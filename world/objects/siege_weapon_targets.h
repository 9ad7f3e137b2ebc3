#pragma once
// The targets of a castle-siege weapon: the strike notice and the target list for the weapon's user.

struct OBJECT_DATA;

void gObjSendSiegeWeaponTargets(OBJECT_DATA* user, OBJECT_DATA* weapon, int x, int y);
