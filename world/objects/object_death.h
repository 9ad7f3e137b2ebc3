#pragma once
// The one place where damage is settled and where death runs.
// TODO(build): the body comes with the death and kills of the world objects.

struct OBJECT_DATA;

void gObjLifeCheck(OBJECT_DATA* lpVictim, OBJECT_DATA* lpAttacker, int damage, int damageKind, int damageFlag,
                   int damageType, int skill, int shieldDamage, int elemental);
