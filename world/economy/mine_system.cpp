#include "world/economy/mine_system.h"

CMineSystem g_MineSystem;

void CMineSystem::LoadData()
{
    // TODO(build): CMineSystem::LoadData comes with the economy and player services.
}

void CMineSystem::DGAnsModifyUPTUserInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void CMineSystem::GiveRewardItemToUPTUser(int /*index*/, uint16_t /*stage*/, int32_t /*type*/)
{
    // TODO(build): the reward (economy and player services)
}
