#include "world/economy/online_time_reward.h"

void LoadOnlineTimeRewardCoin()
{
    // TODO(build): LoadOnlineTimeRewardCoin comes with the economy and player services.
}
