#pragma once
// Lucky coins (item 14,100): registered one at a time with the storage service, which keeps the count per
// account (head 1A), and exchanged by 10, 20 or 30 for the contents of event bags 65, 66 or 67.
#include <cstdint>

struct OBJECT_DATA;

constexpr int LUCKY_COIN_CODE = 14 * 512 + 100;

class CLuckyCoin
{
public:
    virtual ~CLuckyCoin() = default;

    // Client BF 0B, 0C, 0D.
    void CGReqCount(const uint8_t* packet, int length, int index);
    void CGReqRegister(const uint8_t* packet, int length, int index);
    void CGReqExchange(const uint8_t* packet, int length, int index);

    // The first inventory position holding a lucky coin, in the range the inventory expansions open; 0xFF none.
    static uint8_t FindCoinPosition(const OBJECT_DATA& o);
};

extern CLuckyCoin g_LuckyCoin;
