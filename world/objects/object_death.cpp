#include "world/objects/object_death.h"

#include "world/objects/object_data.h"
#include "world/protocol/combat_senders.h"

void gObjLifeCheck(OBJECT_DATA* lpVictim, OBJECT_DATA* lpAttacker, int damage, int damageKind, int damageFlag,
                   int damageType, int /*skill*/, int shieldDamage, int /*elemental*/)
{
    // TODO(build): gObjLifeCheck comes with the death and kills of the world objects; until then a hit of
    // kind 0 is only shown.
    if (lpVictim != nullptr && lpAttacker != nullptr && damageKind == 0)
        GCDamageSend(lpAttacker->m_Index, lpVictim->m_Index, damage, damageFlag, damageType, shieldDamage, 0);
}
