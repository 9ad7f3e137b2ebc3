#include "world/events/world/raklion.h"

CRaklion g_Raklion;

CRaklionUtil g_RaklionUtil;

void CRaklion::LoadData(const std::string& /*path*/)
{
    // TODO(build): CRaklion::LoadData comes with the boss zones and scheduled events.
}

void CRaklion::SetState_END()
{
    // TODO(build): CRaklion::SetState_END comes with the boss zones and scheduled events.
}

int CRaklion::GetRaklionState() const
{
    // TODO(build): CRaklion::GetRaklionState comes with the boss zones and scheduled events.
    return 0;
}

int CRaklion::GetRaklionDetailState() const
{
    // TODO(build): CRaklion::GetRaklionDetailState comes with the boss zones and scheduled events.
    return 0;
}

void CRaklionUtil::NotifyRaklionState(int /*state*/, int /*detailState*/)
{
    // TODO(build): CRaklionUtil::NotifyRaklionState comes with the boss zones and scheduled events.
}

void CRaklionBattleUserMng::DeleteUser(int /*index*/)
{
    // TODO(build): CRaklionBattleUserMng::DeleteUser comes with the boss zones and scheduled events.
}
