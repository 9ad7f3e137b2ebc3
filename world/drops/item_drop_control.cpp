#include "world/drops/item_drop_control.h"

#include "common/log.h"
#include "platform/ini_file.h"
#include "world/drops/drop_rolls.h"
#include "world/drops/item_bags.h"
#include "world/base/random.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <limits>

ItemDropControl g_ItemDropControl;

namespace
{
constexpr int kAppleCategory = 14;
constexpr int kAppleIndex = 0;
constexpr int kBlueEggCategory = 13;
constexpr int kBlueEggIndex = 211;
constexpr int kBlueEggMap = 40;
constexpr int kSetBandMap = 91;
constexpr int kSetBandBuff = 187;
constexpr int kDropBonusEffect = 7;

struct RateKey
{
    const char* name;
    int32_t ItemDropRates::*field;
    int32_t byDefault;
};

constexpr RateKey kRateKeys[] = {
    {"AllMonsterItemDropRate", &ItemDropRates::AllMonsterItemDropRate, 0},
    {"EachMonsterItemDropRate", &ItemDropRates::EachMonsterItemDropRate, 0},
    {"EventItemDropRate", &ItemDropRates::EventItemDropRate, 0},
    {"SetItemDropRate", &ItemDropRates::SetItemDropRate, 0},
    {"ZenDropRate", &ItemDropRates::ZenDropRate, 0},
    {"NoItemRate", &ItemDropRates::NoItemRate, 0},
    {"AppleDropRate", &ItemDropRates::AppleDropRate, 2000},
    {"AppleDropMonsterMaxLevel", &ItemDropRates::AppleDropMonsterMaxLevel, 20},
    {"BlueEggDrop", &ItemDropRates::BlueEggDrop, 200},
};

// A band whose bound lies below the one before it can never be rolled into: the operator hears of it.
void WarnDescendingBounds(const ItemDropRates& rates)
{
    for (size_t i = 1; i < 5; ++i)
    {
        const int32_t previous = rates.*kRateKeys[i - 1].field;
        const int32_t bound = rates.*kRateKeys[i].field;
        if (bound < previous)
            gLog.LogAddColor(LOG_RED, "[ItemDropControl] %s (%d) lies below %s (%d): that band never receives a roll",
                             kRateKeys[i].name, bound, kRateKeys[i - 1].name, previous);
    }
}

bool IsGoldenMonster(int monsterClass)
{
    return monsterClass == 53 || monsterClass == 54 || (monsterClass >= 78 && monsterClass <= 83) ||
           monsterClass == 151 || (monsterClass >= 492 && monsterClass <= 501);
}

struct KillLogLine
{
    int monsterClass;
    const char* tag;
};

constexpr KillLogLine kKillLogLines[] = {
    {652, "[ColossusEvent][KILL_COLOSSUS_GOLD_DUZIRI]"}, {653, "[ColossusEvent][KILL_COLOSSUS_GOLD_TITAN]"},
    {654, "[ColossusEvent][KILL_COLOSSUS_GOLD_TANTALUS]"}, {655, "[ColossusEvent][KILL_COLOSSUS_GOLD_EROHIM]"},
    {656, "[ColossusEvent][KILL_COLOSSUS_GOLD_HELLMAINE]"}, {657, "[ColossusEvent][KILL_COLOSSUS_GOLD_KUNDUN]"},
    {674, "[PetEvent][KILL_MOONRABBIT]"}, {675, "[PetEvent][KILL_LUCKYBAG]"},
    {676, "[PetEvent][KILL_FIRECRACKER]"}, {677, "[PetEvent][KILL_GOLDDUZIRI]"},
};

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}
} // namespace

DropBands ScaleDropBands(const ItemDropRates& rates, int32_t bonus)
{
    DropBands b{rates.AllMonsterItemDropRate, rates.EachMonsterItemDropRate, rates.EventItemDropRate,
                rates.SetItemDropRate,        rates.ZenDropRate,             rates.NoItemRate};
    if (bonus <= 0)
        return b;
    const int64_t scaledAll = b.allMonster * bonus / 100;
    if (scaledAll == b.allMonster)
        return b;
    const int64_t scaledEach = (b.eachMonster - b.allMonster) * bonus / 100;
    // The bands above the per-map one keep their widths and move with its end.
    const int64_t shift = scaledEach + scaledAll - b.eachMonster;
    b.allMonster = scaledAll;
    b.eachMonster = scaledEach + scaledAll;
    b.event += shift;
    b.set += shift;
    b.zen += shift;
    b.top = std::max(b.top, b.zen);
    return b;
}

void ItemDropControl::LoadDropRates(const std::string& path)
{
    ItemDropRates fresh;
    for (const RateKey& key : kRateKeys)
        fresh.*key.field = GetPrivateProfileInt("ItemDropControl", key.name, key.byDefault, path.c_str());
    rates_ = fresh;
    WarnDescendingBounds(rates_);
}

void ItemDropControl::DropExtraItem(const OBJECT_DATA& monster, const OBJECT_DATA* owner, int category, int index)
{
    drops::DropItemRequest item = drops::ItemAt(monster, MakeItemCodeChecked(category, index), 0, drops::IndexOf(owner));
    item.durability = 1;
    drops::CreateDropItem(item);
}

void ItemDropControl::DropOnMonsterDeath(int monsterIndex, int killerIndex)
{
    OBJECT_DATA* monster = drops::ObjectAt(monsterIndex);
    OBJECT_DATA* killer = drops::ObjectAt(killerIndex);
    if (monster == nullptr || killer == nullptr)
    {
        gLog.LogAdd("[ItemDropControl] no drop: object index outside the table (monster %d, killer %d)", monsterIndex,
                    killerIndex);
        return;
    }
    OBJECT_DATA* top = drops::TopDamageDealer(*monster);
    if (IsGoldenMonster(monster->Class))
        gLog.LogAdd("[GOLDENMONSTER_KILLLOG] MonsterIndex : %d , CharacterName : %s", monster->Class,
                    (top != nullptr ? top : killer)->Name);

    if (gObjMonster_NoDropControl(monster, killer) == 1)
        return;
    if (SpecialKillDrop(monster, killer) == 1)
        return;

    if (killer->Level <= rates_.AppleDropMonsterMaxLevel && drops::CrtBelow(10000) < rates_.AppleDropRate)
        DropExtraItem(*monster, top, kAppleCategory, kAppleIndex);
    if (killer->MapNumber == kBlueEggMap && drops::CrtBelow(10000) < rates_.BlueEggDrop)
        DropExtraItem(*monster, top, kBlueEggCategory, kBlueEggIndex);

    int32_t bonus = 0;
    if (top != nullptr && monster->MapNumber != 63 && monster->MapNumber != 64)
        bonus = gObjGetTotalBuffEffectValue(top, kDropBonusEffect);
    const DropBands bands = ScaleDropBands(rates_, bonus);
    const bool eventOpen = IsAnyEventOn();
    const bool setOpen = monster->MapNumber == kSetBandMap && gObjHasBuffEffect(killer, kSetBandBuff);

    const int64_t t = gWRandom512.RandomRange(0, ClampToInt32(bands.top));
    if (t < bands.allMonster)
        DropAllMonsterItem(monster, killer, bonus);
    else if (t < bands.eachMonster)
        DropEachMonsterItem(monster, killer, bonus);
    else if (t < bands.event && eventOpen)
        DropEventListItem(monster, killer, bonus);
    else if (t < bands.set && setOpen)
        DropSetListItem(monster, killer, bonus);
    else if (t < bands.zen)
        DropZen(monster, killer);
}

int ItemDropControl::SpecialKillDrop(OBJECT_DATA* monster, OBJECT_DATA* killer)
{
    if (g_MonsterItemBagManager.DropForMonster(monster->m_Index, monster->MapNumber))
        return 1;
    if (monster->Class >= 529 && monster->Class <= 531)
        return 1;
    for (const KillLogLine& line : kKillLogLines)
    {
        if (line.monsterClass == monster->Class)
            gLog.LogAdd("%s Killer : [%s][%s], MonsterIndex : [%d], Map[%d], X[%d], Y[%d]", line.tag, killer->AccountID,
                        killer->Name, monster->m_Index, monster->MapNumber.Value(), monster->X.Value(),
                        monster->Y.Value());
    }
    return 0;
}
