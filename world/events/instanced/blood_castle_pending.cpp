#include "world/events/instanced/blood_castle.h"

int CBloodCastle::GetBridgeState(int /*bridge*/) const
{
    // TODO(build): the bridges' states come with the blood castle of the instanced events.
    return 0;
}

void CBloodCastle::DropWeaponItem(int /*index*/)
{
    // TODO(build): CBloodCastle::DropWeaponItem comes with the blood castle of the instanced events.
}

void CBloodCastle::DeleteWeaponItem(int /*index*/)
{
    // TODO(build): CBloodCastle::DeleteWeaponItem comes with the blood castle of the instanced events.
}
