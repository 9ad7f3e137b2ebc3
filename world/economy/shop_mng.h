#pragma once
// The NPC shops of the shop list.
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

class CShopMng
{
public:
    virtual ~CShopMng() = default;

    // the path of ShopList_Locate
    void LoadShopList(const std::string& path);
    // the shop NPCs placed with the monsters
    void PlaceShopNpcs();
};

extern CShopMng g_ShopMng;
