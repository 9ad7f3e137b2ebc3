#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/base/world_lock.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/socket_option.h"
#include "world/data/items/xml_list.h"

#include <cstdio>
#include <pugixml.hpp>

namespace
{
constexpr int kSocketCounts = 5;

TRandomPoolMgr CountPool(const pugi::xml_node& node)
{
    TRandomPoolMgr pool;
    char key[16];
    for (int count = 1; count <= kSocketCounts; ++count)
    {
        std::snprintf(key, sizeof(key), "Count%d", count);
        pool.AddValue(count, node.attribute(key).as_int());
    }
    return pool;
}

bool MapInRange(int map)
{
    return map >= 0 && map < SOCKET_MAP_COUNT;
}
}

void CItemSocketOptionSystem::LoadSocketSystemScript()
{
    const std::string path = gConfigread.BuildDataPath("Items\\SocketSystem\\SocketSystem.xml");
    auto pools = std::make_unique<CountPools>();
    SocketSystemSettings settings = settings_;

    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.LogAddColor(LOG_RED, "[Socket System] Failed to load %s file (%s)", path.c_str(), result.description());
        gLog.MsgBox("%s load fail (%s)", path.c_str(), result.description());
        CsLock lock(WorldLock());
        pools_ = std::move(pools);
        return;
    }

    const pugi::xml_node root = doc.child("SocketSystem");
    settings.SphereDropOn = root.attribute("SphereDropOn").as_int();
    settings.SocketWeaponMix = root.attribute("SocketWeaponMix").as_int();
    settings.SocketWeaponMixCost = root.attribute("SocketWeaponMixCost").as_int();
    ForEachListElement(root.child("SphereDrop"), "Map", [&](const pugi::xml_node& node) {
        const int map = node.attribute("MapDropID").as_int();
        if (!MapInRange(map))
        {
            gLog.LogAdd("[Socket System] %s: sphere drop of map %d skipped", path.c_str(), map);
            return;
        }
        settings.SphereDropRate[static_cast<size_t>(map)] = node.attribute("Rate").as_int();
    });
    const pugi::xml_node seed = root.child("Seed");
    settings.ExtractMoney = seed.attribute("ExtractMoney").as_int();
    const pugi::xml_node sphere = seed.child("Sphere");
    settings.CompositeMoney = sphere.attribute("CompositeMoney").as_int();
    settings.SetMoney = sphere.attribute("SetMoney").as_int();
    settings.RemoveMoney = sphere.attribute("RemoveMoney").as_int();

    const pugi::xml_node rates = root.child("SocketRateSettings");
    ForEachListElement(rates, "Socket", [&](const pugi::xml_node& node) {
        pools->ByCategory.emplace(node.attribute("CatID").as_int(), CountPool(node)); // the first row stays
    });
    pools->TwoHanded = CountPool(rates.child("TwoHandWeapons"));

    ForEachListElement(root.child("MapDropControlSocket"), "Drop", [&](const pugi::xml_node& node) {
        const int map = node.attribute("MapID").as_int();
        if (!MapInRange(map))
        {
            gLog.LogAdd("[Socket System] %s: drop switch of map %d skipped", path.c_str(), map);
            return;
        }
        settings.MapDropEnable[static_cast<size_t>(map)] = node.attribute("EnableDrop").as_int();
    });

    CsLock lock(WorldLock());
    pools_ = std::move(pools);
    settings_ = settings;
}

int CItemSocketOptionSystem::GetRandomSocketCount(int code) const
{
    if (!IsValidItemCode(code) || ItemAttribute[code].Loaded != 1)
        return 0;
    if (ItemAttribute[code].TwoHand == 1)
        return pools_->TwoHanded.GetRandomValue(TRandomPoolMgr::kWeighted);
    const auto found = pools_->ByCategory.find(ItemCategory(code));
    if (found == pools_->ByCategory.end())
        return 0;
    return found->second.GetRandomValue(TRandomPoolMgr::kWeighted);
}
