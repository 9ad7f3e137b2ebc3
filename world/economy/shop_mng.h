#pragma once
// The NPC shops of the shop list: each binds a shop keeper's class at one cell of one map to its goods.
#include "world/economy/shop.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct SHOP_DATA
{
    int32_t NPCIndex = 0; // the keeper's class
    uint8_t MapNumber = 0;
    uint8_t PosX = 0;
    uint8_t PosY = 0;
    uint8_t Dir = 0;
    uint8_t GMShop = 0;     // 1: game masters only
    uint8_t VipType = 0;    // the lowest VIP type served, 0 everybody
    uint8_t BattleCore = 0; // 1 only on the battlefield world, 0 only elsewhere, other values everywhere
    std::unique_ptr<CShop> Shop;
};

class CShopMng
{
public:
    virtual ~CShopMng() = default;

    // the path of ShopList_Locate; a file that does not parse keeps the list
    void LoadShopList(const std::string& path);
    // The shop of the NPC the user talks to; none (with the NPC's line telling why) when it serves him not.
    const SHOP_DATA* GetShopForNpc(const OBJECT_DATA* user, const OBJECT_DATA* npc) const;
    // the shop NPCs placed with the monsters
    void PlaceShopNpcs();

    const std::vector<SHOP_DATA>& Shops() const { return shops_; }

private:
    std::vector<SHOP_DATA> shops_;
};

extern CShopMng g_ShopMng;
