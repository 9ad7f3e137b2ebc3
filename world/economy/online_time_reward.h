#pragma once
// The online-time coin rewards (\\Character\\OnlineTime_RewardCoin.xml): QuellC, DuziriPoint and Ruud for every
// Interval seconds online.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

struct ONLINE_TIME_REWARD
{
    bool Enable = false;
    bool DisableOffLevelling = false;
    bool DisableOffTrade = false;
    int32_t Count = 0;
    int32_t Interval = 0; // seconds; 0 gives nothing
};

enum OnlineTimeCoin : int
{
    ONLINE_TIME_QUELL = 0,
    ONLINE_TIME_DUZIRIPOINT = 1,
    ONLINE_TIME_RUUD = 2,
    ONLINE_TIME_COINS
};

void LoadOnlineTimeRewardCoin();
void LoadOnlineTimeRewardCoinFrom(const std::string& path);
const ONLINE_TIME_REWARD& OnlineTimeReward(OnlineTimeCoin coin);
// The online-time reward steps of one player, each right after its counter rose by one.
void OnlineTimeRewardQuell(int index);
void OnlineTimeRewardDuziriPoint(int index);
void OnlineTimeRewardRuud(int index);
// A user's online second: each counter rises by one, then its reward step runs.
void OnlineTimeRewardSecond(OBJECT_DATA& o);
