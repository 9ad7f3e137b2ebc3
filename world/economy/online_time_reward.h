#pragma once
// The online-time coin rewards (\\Character\\OnlineTime_RewardCoin.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.

void LoadOnlineTimeRewardCoin();
// The online-time reward steps of one player.
void OnlineTimeRewardQuell(int index);
void OnlineTimeRewardDuziriPoint(int index);
void OnlineTimeRewardRuud(int index);
