#include "world/events/instanced/blood_castle.h"

CBloodCastle g_BloodCastle;

bool CBloodCastle::IsCastleWeaponItem(int /*map*/, const CMapItem& /*item*/) const
{
    // TODO(build): the castles' weapon serials come with the instanced events.
    return false;
}

void CBloodCastle::SetWeaponDropped(int /*map*/, int /*slot*/, int /*dropperIndex*/)
{
    // TODO(build): the weapon time, holder record and the notice come with the instanced events.
}

void CBloodCastle::LoadEventSettings(const std::string& /*path*/)
{
    // TODO(build): the event settings file comes with the instanced events.
}

void CBloodCastle::LoadMonsterList(const std::string& /*path*/)
{
    // TODO(build): the castle monster list comes with the instanced events.
}

void CBloodCastle::Init()
{
    // TODO(build): the bridges' states come with the instanced events.
}
