#pragma once
// The store that sells items for Ruud (\\Shops\\RuudShop.xml): rows by character class with their prices,
// opened by talking to the store NPC and bought by the row's number.
#include "world/data/items/item.h"

#include <cstdint>
#include <map>
#include <string>

struct OBJECT_DATA;

struct RUUD_SHOP_ITEM
{
    uint8_t Class = 0; // 255: every class
    uint32_t Price = 0;
    CItem Item;
};

// One row of the file as read, before its item is built.
struct RUUD_SHOP_ROW
{
    int Class = 0;
    int Cat = 0;
    int Index = 0;
    int Level = 0;
    int Skill = 0;
    int Luck = 0;
    int Option = 0;
    int Durability = 0; // read, not used: the build gives the durability
    int SetItem = 0;
    int SocketCount = 0;
    int Element = 0;
    uint32_t Price = 0;
};

// Answers of the buy request (C1 12 D0 F0).
enum RuudStoreResult : uint8_t
{
    RUUD_NOT_NOW = 0xFF,
    RUUD_TIME_OVER = 0xFE,
    RUUD_NO_ROW = 0xFD,
    RUUD_NO_RUUD = 0xFC,
    RUUD_NO_ROOM = 0xFB,
};

constexpr int RUUD_STORE_NPC = 725;

class CRuudStore
{
public:
    virtual ~CRuudStore() = default;

    // "\\Shops\\RuudShop.xml": empties the offer, then reads the file
    void LoadRuudShop(const std::string& path);
    void AddItem(int guid, const RUUD_SHOP_ROW& row);
    // true when the store window and its list were sent
    bool OpenRuudShop(int npcIndex, OBJECT_DATA* lpObj);
    // D0 F0: [4] the row's number
    void BuyItem(const uint8_t* packet, int length, OBJECT_DATA* lpObj);

    const std::map<int, RUUD_SHOP_ITEM>& Offer() const { return offer_; }
    uint8_t Enable() const { return enable_; }
    int ShopTime() const { return shopTime_; }

private:
    uint8_t enable_ = 0; // stored; nothing consults it
    int shopTime_ = 0;
    std::map<int, RUUD_SHOP_ITEM> offer_;
};

extern CRuudStore g_RuudStore;

// The client road of the buy request (D0 F0).
void CGReqRuudStoreBuyItem(const uint8_t* packet, int length, int index);
