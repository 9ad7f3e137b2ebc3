#include "world/economy/reset_system.h"

CResetFree g_ResetSystem;

void CResetFree::LoadResetSystem(const std::string& /*path*/)
{
    // TODO(build): CResetFree::LoadResetSystem comes with the economy and player services.
}

int CResetFree::CheckResetLevel(OBJECT_DATA* /*user*/)
{
    return 0;
}

int CResetFree::CheckResetLevelWithMaster(OBJECT_DATA* /*user*/)
{
    return 0;
}

int CResetFree::CheckAndTakeResetItem(OBJECT_DATA* /*user*/)
{
    return 0;
}

int CResetFree::CheckResetMoney(OBJECT_DATA* /*user*/)
{
    return 0;
}

void CResetFree::ResetMasterLevel(OBJECT_DATA* /*user*/) {}
void CResetFree::DoReset(int /*index*/) {}
void CResetFree::DoResetVip(int /*index*/) {}
