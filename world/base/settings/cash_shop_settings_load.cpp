#include "world/base/config_ardo.h"
#include "world/base/settings/xml_settings.h"

namespace
{
// Attribute names of the coin amounts by event number (the file's attribute order differs).
constexpr const char* kCoinEventAttributes[COIN_EVENT_COUNT] = {
    "BloodCastle",    "DevilSquare",    "ChaosCastle",      "CryWolfDarkElf",
    "CryWolfTop5",    "IllusionTemple", "ImperialGuardian", "KanturuEvent",
};

void ReadVersions(pugi::xml_node node, int32_t (&versions)[3])
{
    versions[0] = node.attribute("Version1").as_int();
    versions[1] = node.attribute("Version2").as_int();
    versions[2] = node.attribute("Version3").as_int();
}
}

void CConfigArdo::LoadCashShop(const std::string& path)
{
    LoadXmlGroup<CashShopSettings>(*this, path, [](CashShopSettings& fresh, const pugi::xml_document& doc) {
        pugi::xml_node shop = doc.child("CashShop");
        fresh.CashShopEnable = shop.attribute("Enable").as_int();
        fresh.CashShopOpenOnAllZone = shop.attribute("OpenOnAllZone").as_int();
        ReadVersions(shop.child("Script"), fresh.CashShopScriptVersion);
        ReadVersions(shop.child("Banner"), fresh.CashShopBannerVersion);
        for (pugi::xml_node reward : shop.children("CoinReward"))
        {
            fresh.CoinRewardEnable = reward.attribute("Enable").as_int() != 0 ? 1 : 0;
            fresh.CoinRewardCoinType = static_cast<uint8_t>(reward.attribute("CoinType").as_int());
            for (pugi::xml_node event : reward.children("Event"))
            {
                for (int i = 0; i < COIN_EVENT_COUNT; ++i)
                    fresh.CoinRewardEvent[i] = event.attribute(kCoinEventAttributes[i]).as_int();
            }
        }
    });
}
