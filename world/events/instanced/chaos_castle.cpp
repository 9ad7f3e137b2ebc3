#include "world/events/instanced/chaos_castle.h"

CChaosCastle g_ChaosCastle;

void CChaosCastle::LoadEventSettings(const std::string& /*path*/)
{
    // TODO(build): CChaosCastle::LoadEventSettings comes with the instanced events.
}

void CChaosCastle::LoadMonsterSetBase(const std::string& /*path*/)
{
    // TODO(build): CChaosCastle::LoadMonsterSetBase comes with the instanced events.
}

void CChaosCastle::Init()
{
    // TODO(build): CChaosCastle::Init comes with the instanced events.
}

int32_t CChaosCastle::GetMinutesToNextStart(int /*castle*/) const
{
    // TODO(build): CChaosCastle::GetMinutesToNextStart comes with the instanced events.
    return 0;
}

int CChaosCastle::GetCastleState(int /*map*/) const
{
    // TODO(build): CChaosCastle::GetCastleIndexByMap and the castle states come with the instanced events.
    return 0;
}
