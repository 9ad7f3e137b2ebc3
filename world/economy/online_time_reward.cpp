#include "world/economy/online_time_reward.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/objects/money.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/status_senders.h"

#include <pugixml.hpp>

namespace
{
ONLINE_TIME_REWARD g_rewards[ONLINE_TIME_COINS];

struct CoinElement
{
    const char* element;
    const char* amount;
};

constexpr CoinElement kElements[ONLINE_TIME_COINS] = {
    {"QLOnlineTime", "QuellCount"},
    {"GPOnlineTime", "DuziriPointCount"},
    {"RuudOnlineTime", "RuudCount"},
};

int32_t& CounterOf(OBJECT_DATA& o, OnlineTimeCoin coin)
{
    return coin == ONLINE_TIME_QUELL ? o.OnlineQuellSeconds
           : coin == ONLINE_TIME_DUZIRIPOINT ? o.OnlineDuziriSeconds
                                             : o.OnlineRuudSeconds;
}

void Reward(int index, OnlineTimeCoin coin)
{
    const ONLINE_TIME_REWARD& r = g_rewards[coin];
    if (!r.Enable || !gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0)
        return;
    if ((r.DisableOffLevelling && o.OffLevel != 0) || (r.DisableOffTrade && o.OffTrade != 0))
        return;
    int32_t& counter = CounterOf(o, coin);
    // An interval of 0 (or below) gives nothing: there is no whole multiple to wait for.
    if (r.Interval <= 0 || counter % r.Interval != 0)
        return;
    counter = 0;
    USER_DATA& u = *o.lpUserData;
    switch (coin)
    {
    case ONLINE_TIME_QUELL:
        u.QuellC = AddCapped(u.QuellC, r.Count, BALANCE_MAX);
        GDReqAddCoin(index, 0, static_cast<float>(r.Count));
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%d Quell Obtained", r.Count);
        break;
    case ONLINE_TIME_DUZIRIPOINT:
        u.DuziriPoint = AddCapped(u.DuziriPoint, r.Count, BALANCE_MAX);
        GDReqAddCoin(index, 1, static_cast<float>(r.Count));
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%d DuziriPoint Obtained", r.Count);
        break;
    default:
        u.Ruud = AddCapped(u.Ruud, r.Count, BALANCE_MAX);
        GCRuudAmountSend(&o, u.Ruud, r.Count, 1);
        break;
    }
}
} // namespace

void LoadOnlineTimeRewardCoin()
{
    LoadOnlineTimeRewardCoinFrom(gConfigread.BuildDataPath("\\Character\\OnlineTime_RewardCoin.xml"));
}

void LoadOnlineTimeRewardCoinFrom(const std::string& path)
{
    for (ONLINE_TIME_REWARD& r : g_rewards)
        r = ONLINE_TIME_REWARD{};
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("[OnlineTime_RewardCoin] File %s not found!", path.c_str());
        return;
    }
    const pugi::xml_node root = doc.child("RewardCoin");
    for (int coin = 0; coin < ONLINE_TIME_COINS; ++coin)
    {
        const pugi::xml_node n = root.child(kElements[coin].element);
        if (!n)
            continue;
        ONLINE_TIME_REWARD& r = g_rewards[coin];
        r.Enable = n.attribute("Enable").as_bool();
        r.DisableOffLevelling = n.attribute("DisableOffLevelling").as_bool();
        r.DisableOffTrade = n.attribute("DisableOffTrade").as_bool();
        r.Count = n.attribute(kElements[coin].amount).as_int();
        r.Interval = n.attribute("Interval").as_int();
    }
}

const ONLINE_TIME_REWARD& OnlineTimeReward(OnlineTimeCoin coin)
{
    return g_rewards[coin];
}

void OnlineTimeRewardQuell(int index)
{
    Reward(index, ONLINE_TIME_QUELL);
}

void OnlineTimeRewardDuziriPoint(int index)
{
    Reward(index, ONLINE_TIME_DUZIRIPOINT);
}

void OnlineTimeRewardRuud(int index)
{
    Reward(index, ONLINE_TIME_RUUD);
}

void OnlineTimeRewardSecond(OBJECT_DATA& o)
{
    const int index = o.m_Index;
    ++o.OnlineQuellSeconds;
    OnlineTimeRewardQuell(index);
    ++o.OnlineDuziriSeconds;
    OnlineTimeRewardDuziriPoint(index);
    ++o.OnlineRuudSeconds;
    OnlineTimeRewardRuud(index);
}
