#pragma once
// The cash shop group (data folder + "CashShop.xml").
#include <cstdint>

// The numbers by which the events ask for their coin reward.
enum CashShopCoinEvent : int
{
    COIN_EVENT_BLOOD_CASTLE = 0,
    COIN_EVENT_DEVIL_SQUARE = 1,
    COIN_EVENT_CHAOS_CASTLE = 2,
    COIN_EVENT_CRYWOLF_DARK_ELF = 3,
    COIN_EVENT_CRYWOLF_TOP5 = 4,
    COIN_EVENT_ILLUSION_TEMPLE = 5,
    COIN_EVENT_IMPERIAL_GUARDIAN = 6,
    COIN_EVENT_KANTURU = 7,
    COIN_EVENT_COUNT
};

struct CashShopSettings
{
    int32_t CashShopEnable = 0;
    int32_t CashShopOpenOnAllZone = 0;
    int32_t CashShopScriptVersion[3] = {};
    int32_t CashShopBannerVersion[3] = {};
    uint8_t CoinRewardEnable = 0;
    uint8_t CoinRewardCoinType = 0;
    int32_t CoinRewardEvent[COIN_EVENT_COUNT] = {};
};
