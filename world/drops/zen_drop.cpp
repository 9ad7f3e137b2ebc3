// The zen of a killed monster: the map zen table that may set its amount, and the zen band of the death drop
// that puts it on the ground raised by the killer's bonuses (or into the devil square's money tally).
#include "common/log.h"
#include "world/drops/drop_rolls.h"
#include "world/drops/item_drop.h"
#include "world/drops/item_drop_control.h"
#include "world/data/moments.h"
#include "world/base/config_ardo.h"
#include "world/base/random.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int kCompanionZenOption = 17;
constexpr double kMostZen = 2000000000.0; // a pile never carries more than a character may hold
constexpr COLORREF kZenColour = RGB(255, 255, 0);
constexpr COLORREF kBurstColour = RGB(220, 20, 60);

bool IsDevilSquareMap(int map)
{
    return map == 9 || map == 32;
}

void LogPile(COLORREF colour, const OBJECT_DATA& monster, const OBJECT_DATA& killer, int money)
{
    gLog.LogAddColor(colour,
                     "Monster Item Drop [Zen] UserAcc:[%s],UserName:[%s],UserLevel:[%d],map:[%d],monster:[%d],"
                     "money:[%d]",
                     killer.AccountID, killer.Name, killer.Level + killer.mLevel, monster.MapNumber.Value(),
                     monster.Class, money);
}
} // namespace

void CItemDrop::LoadZenDrop(const std::string& path)
{
    pugi::xml_document doc;
    if (!drops::LoadDropXml(doc, path, "Failed to load %s file (%s)"))
        return;
    zenRows_.clear();
    const pugi::xml_node root = doc.child("ZenDropSystem");
    zenEnable_ = drops::XmlFlag(root, "Enable") ? 1 : 0;
    zenMultiplyByMonsterLevel_ = drops::XmlFlag(root, "MultiplyByMonsterLevel") ? 1 : 0;
    zenMultiplyChanceRate_ = drops::XmlInt(root, "MultiplyChanceRate");
    ForEachElementFrom(root.child("Map"), [&](const pugi::xml_node& n) {
        const int32_t number = drops::XmlInt(n, "Number");
        // Cut to a byte, a number past the maps would land on another map's row.
        if (!IsValidMapNumber(number))
        {
            gLog.LogAddColor(LOG_RED, "[ZenDrop] %s: Map Number %d is no map (0-%d); the row is left out",
                             path.c_str(), number, MAX_NUMBER_MAP - 1);
            return;
        }
        zenRows_.emplace(number, ZEN_DROP_MAP{static_cast<uint8_t>(number), drops::XmlInt(n, "MinMoneyCount"),
                                              drops::XmlInt(n, "MaxMoneyCount")});
    });
}

int CItemDrop::MapZenDropAmount(int map, int monsterLevel) const
{
    if (zenEnable_ == 0)
        return 0;
    const auto row = zenRows_.find(map);
    if (row == zenRows_.end())
        return 0;
    const uint32_t low = static_cast<uint32_t>(row->second.MinMoneyCount);
    const uint32_t high = static_cast<uint32_t>(row->second.MaxMoneyCount);
    // A maximum that does not lie above the minimum gives the minimum (no modulus of 0, no wrap).
    uint64_t amount = low;
    if (high > low)
    {
        const uint32_t span = high - low + 1;
        amount += span > 0x7FFFFFFFu ? LargeRandomNext() % span
                                     : static_cast<uint32_t>(drops::CrtBelow(static_cast<int32_t>(span)));
    }
    if (zenMultiplyByMonsterLevel_ != 0 && drops::CrtBelow(10000) < zenMultiplyChanceRate_)
        amount *= static_cast<uint64_t>(std::max(monsterLevel, 0));
    return static_cast<int>(std::min<uint64_t>(amount * 2, std::numeric_limits<int32_t>::max()));
}

int GetMapZenDropAmount(int map, int monsterLevel)
{
    return ItemDrop.MapZenDropAmount(map, monsterLevel);
}

void ItemDropControl::DropZen(OBJECT_DATA* monster, OBJECT_DATA* killer)
{
    const int32_t m = monster->Money;
    if (m < 1)
        return;
    int bonus = 0;
    if (killer->Type == OBJ_USER)
    {
        int value = 0;
        if (gMomentHelperOption.Ask(killer, kCompanionZenOption, value, nullptr))
            bonus = value;
    }
    const int p = killer->MonsterZenBonus + bonus;
    float z = static_cast<float>(m + p * (m / 100.0));
    z = z * gConfigArdo.MoneyAmountDropRate;
    const float e = killer->ExtraMoneyPercent;
    if (e > 0)
        z = z + z * e / 100;
    const int32_t money = static_cast<int32_t>(std::clamp<double>(z, 0.0, kMostZen));

    if (IsDevilSquareMap(monster->MapNumber))
    {
        if (OBJECT_DATA* top = drops::TopDamageDealer(*monster))
            top->DevilSquareMoney += money;
        return;
    }
    if (!IsValidMapNumber(monster->MapNumber))
        return;
    MapClass& map = MapC[monster->MapNumber];
    if (z >= 1.0f)
    {
        map.PlaceMoney(static_cast<uint32_t>(money), monster->X, monster->Y);
        LogPile(kZenColour, *monster, *killer, money);
    }
    if (drops::CrtBelow(400) == 1)
    {
        for (int pile = 0; pile < 4; ++pile)
        {
            const int x = monster->X - 2 + drops::CrtBelow(3);
            const int y = monster->Y - 2 + drops::CrtBelow(3);
            map.PlaceMoney(static_cast<uint32_t>(m), x, y);
            LogPile(kBurstColour, *monster, *killer, m);
        }
    }
}
