#include "world/events/siege/siege_npcs.h"

void CGuardianStatue::HealNearbyDefenders(int /*index*/)
{
    // TODO(build): CGuardianStatue::HealNearbyDefenders comes with the castle siege and faction wars.
}

void CGuardian::RecoverNearbyAllies(int /*index*/)
{
    // TODO(build): CGuardian::RecoverNearbyAllies comes with the castle siege and faction wars.
}

void CLifeStone::DeleteLifeStone(int /*index*/)
{
    // TODO(build): CLifeStone::DeleteLifeStone comes with the castle siege and faction wars.
}

bool CLifeStone::GetRespawnCell(int /*userIndex*/, int16_t& /*x*/, int16_t& /*y*/)
{
    // TODO(build): CLifeStone::GetRespawnCell comes with the castle siege and faction wars.
    return false;
}

void CLifeStone::Step(int /*index*/)
{
    // TODO(build): CLifeStone::Step comes with the castle siege and faction wars.
}

void CMercenary::DeleteMercenary(int /*index*/)
{
    // TODO(build): CMercenary::DeleteMercenary comes with the castle siege and faction wars.
}

void CCannonTower::Fire(int /*index*/)
{
    // TODO(build): CCannonTower::Fire comes with the castle siege and faction wars.
}

void CCastleCrown::ProcessRegister(int /*index*/)
{
    // TODO(build): CCastleCrown::ProcessRegister comes with the castle siege and faction wars.
}

void CCastleCrownSwitch::ProcessPush(int /*index*/)
{
    // TODO(build): CCastleCrownSwitch::ProcessPush comes with the castle siege and faction wars.
}

void CCrywolfAltar::CheckContractUser(int /*index*/)
{
    // TODO(build): CCrywolfAltar::CheckContractUser comes with the castle siege and faction wars.
}

void CCrywolfAltar::ContractStep(int /*index*/)
{
    // TODO(build): CCrywolfAltar::ContractStep comes with the castle siege and faction wars.
}

void CWeapon::ClearExpiredShots(int /*weaponIndex*/)
{
    // TODO(build): the siege weapon shot table comes with the castle siege and faction wars.
}
