#include "world/economy/online_time_reward.h"

void LoadOnlineTimeRewardCoin()
{
    // TODO(build): LoadOnlineTimeRewardCoin comes with the economy and player services.
}

void OnlineTimeRewardQuell(int /*index*/)
{
    // TODO(build): OnlineTimeRewardQuell comes with the economy and player services.
}

void OnlineTimeRewardDuziriPoint(int /*index*/)
{
    // TODO(build): OnlineTimeRewardDuziriPoint comes with the economy and player services.
}

void OnlineTimeRewardRuud(int /*index*/)
{
    // TODO(build): OnlineTimeRewardRuud comes with the economy and player services.
}
