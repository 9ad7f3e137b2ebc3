// The per-map list of the death drop: the index of maps, one file of drops per map and monster class, and its
// picker, which gives an ordinary item with random options and sockets, an excellent item, or an elemental item.
#include "common/log.h"
#include "world/drops/drop_rolls.h"
#include "world/drops/item_drop_control.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/items/excellent_option_picks.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"

#include <algorithm>
#include <string>

namespace
{
constexpr const char* kMapListFail = "[ItemDropControl] Info file Load Fail [%s] (%s)";
constexpr const char* kMapBagFail = "[EachMobDropList] Info file Load Fail [%s] (%s)";
constexpr int kTierExcellentKind = 15;
constexpr int kElementGroupWidth = 20;
// The element-rate table holds fire, water, wind, earth, the fifth; elements 1-5 take them in this order.
constexpr int kElementRateOrder[5] = {0, 1, 3, 2, 4};

struct RolledOptions
{
    bool excellent = false;
    int skill = 0;
    int luck = 0;
    int option = 0;
    int durability = 0;
};

// Steps shared by every kind: the excellent decision, skill, luck, additional option and durability.
RolledOptions RollOptions(const EACHMONSTER_DROP_ITEM& e, int code, int level)
{
    RolledOptions o;
    const int exc = e.Exc == 2 ? drops::CrtBelow(2) : e.Exc;
    o.excellent = exc == 1;
    const int kindA = ItemAttribute[code].KindA;
    const int skillChance = o.excellent ? 100 : 6;
    const int luckChance = o.excellent ? 1 : 4;
    int p = 0;
    int k = 255;
    if (o.excellent || kindA == 2 || kindA == 4)
    {
        p = drops::CrtBelow(100);
        k = drops::CrtBelow(3);
    }
    int skill = e.Skill;
    if (skill == 2 && drops::CrtBelow(100) < skillChance)
        skill = 1;
    o.skill = skill == 1 || o.excellent ? 1 : 0;
    int luck = e.Luck;
    if (luck == 2 && drops::CrtBelow(100) < luckChance)
        luck = 1;
    o.luck = luck == 1 ? 1 : 0;
    const int option = e.Option == 2 ? drops::CrtBelow(2) : e.Option;
    o.option = option == 1 ? drops::OptionLevelOf(k, p) : 0;
    o.durability = e.Durability > 0 ? e.Durability : CalcItemDurability(code, level, e.Exc != 0 ? 1 : 0, 0, nullptr);
    return o;
}

// 1-5 by the element rates of this server's group, 0 past their sum; uniform without a row for the group.
int RollElement()
{
    const int group = gConfigread.ServerCode / kElementGroupWidth;
    for (const PentagramElementRate& row : gPentagramSystem.ElementRates())
    {
        if (row.ServerCode / kElementGroupWidth != group)
            continue;
        const int roll = drops::CrtBelow(10000);
        int sum = 0;
        for (int element = 1; element <= 5; ++element)
        {
            sum += row.Rates[kElementRateOrder[element - 1]];
            if (roll < sum)
                return element;
        }
        return 0;
    }
    return drops::CrtBelow(5) + 1;
}

// An item of the ordinary or excellent kind: at the monster's cell with the rolled options.
drops::DropItemRequest RolledItem(const OBJECT_DATA& monster, int code, int level, int owner, const RolledOptions& o)
{
    drops::DropItemRequest item = drops::ItemAt(monster, code, level, owner);
    item.durability = o.durability;
    item.skill = o.skill;
    item.luck = o.luck;
    item.option = o.option;
    return item;
}

// Through the item creation when the item takes a storage serial; otherwise on the ground at once, where it
// keeps its element but carries no sockets and no expiry.
void Deliver(const drops::DropItemRequest& item, bool withSerial)
{
    if (withSerial)
        drops::CreateDropItem(item);
    else if (IsValidMapNumber(item.destination))
    {
        // The socket bytes, all empty, only carry the element onto the item.
        uint8_t noSockets[DROP_SOCKET_BYTES];
        std::fill(std::begin(noSockets), std::end(noSockets), DROP_NO_SOCKET);
        MapC[item.destination].PlaceNewItem(item.code, item.level, static_cast<float>(item.durability), item.x, item.y,
                                            item.skill, item.luck, item.option, item.excellent, 0, item.lootOwner, 0,
                                            item.element != 0 ? noSockets : nullptr, item.element, 0);
    }
}
} // namespace

void ItemDropControl::LoadMapList(const std::string& path)
{
    std::optional<std::vector<int32_t>> fresh = drops::ReadDropList<int32_t>(
        path, kMapListFail, "ItemDropControl", "Map",
        [](const pugi::xml_node& n) { return drops::XmlInt(n, "Index"); });
    if (!fresh)
        return;
    mapList_ = std::move(*fresh);
    gLog.LogAdd("%s file load!", path.c_str());
}

void ItemDropControl::LoadEachMonsterMapBags()
{
    eachMonster_.clear();
    for (int map = 0; map < MAX_NUMBER_MAP; ++map)
    {
        if (std::find(mapList_.begin(), mapList_.end(), map) == mapList_.end())
            continue;
        const std::string relative =
            "\\Items\\Drops\\EachMonsterMapDrop\\EachMonsterBag" + std::to_string(map) + ".xml";
        LoadEachMonsterMapBag(gConfigread.BuildDataPath(relative), map);
    }
}

void ItemDropControl::LoadEachMonsterMapBag(const std::string& path, int map)
{
    std::optional<std::vector<EACHMONSTER_DROP_ITEM>> entries = drops::ReadDropList<EACHMONSTER_DROP_ITEM>(
        path, kMapBagFail, "MonsterMapItemDrop", "DropItem", [map](const pugi::xml_node& n) {
            using drops::XmlInt;
            return EACHMONSTER_DROP_ITEM{map,
                                         XmlInt(n, "MonsterID"),
                                         XmlInt(n, "MonsterElement"),
                                         XmlInt(n, "Cat"),
                                         XmlInt(n, "Index"),
                                         XmlInt(n, "MinLevel"),
                                         XmlInt(n, "MaxLevel"),
                                         XmlInt(n, "Durability"),
                                         XmlInt(n, "Skill"),
                                         XmlInt(n, "Luck"),
                                         XmlInt(n, "Option"),
                                         XmlInt(n, "Exc"),
                                         XmlInt(n, "SocketCount"),
                                         XmlInt(n, "Element"),
                                         XmlInt(n, "Duration"),
                                         XmlInt(n, "Rate")};
        });
    if (!entries)
        return;
    eachMonster_.insert(eachMonster_.end(), entries->begin(), entries->end());
    gLog.LogAdd("%s file load!", path.c_str());
}

void ItemDropControl::DropEachMonsterItem(OBJECT_DATA* monster, OBJECT_DATA* killer, int32_t bonus)
{
    // A killer that left the monster's map by the time the death is handled finds no entry.
    const EACHMONSTER_DROP_ITEM* chosen =
        drops::FirstPastRoll(eachMonster_, drops::RollScale(1000000), [&](const EACHMONSTER_DROP_ITEM& e) {
            return e.Map == killer->MapNumber && e.Map == monster->MapNumber && e.MonsterID == monster->Class &&
                   (e.MonsterElement == -1 || e.MonsterElement == monster->ElementNumber);
        });
    if (chosen == nullptr)
        return;
    const EACHMONSTER_DROP_ITEM& e = *chosen;
    const int code = MakeItemCodeChecked(e.Cat, e.Index);
    if (code < 0)
    {
        gLog.LogAdd("[EachMobItemDrop] No Item %d,%d", e.Cat, e.Index);
        return;
    }
    const ITEM_ATTRIBUTE& attribute = ItemAttribute[code];
    const int level = drops::ListLevel(e.MinLevel, e.MaxLevel);
    const RolledOptions o = RollOptions(e, code, level);
    const int owner = drops::IndexOf(drops::TopDamageDealer(*monster));

    if (e.Element == 1)
    {
        if (!drops::IsElementalItem(code))
            return;
        const int element = RollElement();
        drops::DropItemRequest item = drops::ItemAt(*monster, code, level, owner);
        item.element = static_cast<uint8_t>(element != 0 ? element + 16 : 255);
        if (gPentagramSystem.IsErrtel(code))
            item.sockets[0] = 1;
        drops::CreateDropItem(item);
        gLog.LogAddColor(LOG_ORANGE,
                         "Monster Item Drop [Each_Attribute] UserAcc[%s] UserName[%s] map[%d] MobClass[%d] "
                         "ItemName[%s] itemlevel[%d] op1[%d] op2[%d] op3[%d] buff[%d] Attr[%d]",
                         killer->AccountID, killer->Name, monster->MapNumber.Value(), monster->Class, attribute.Name,
                         level, 0, 0, 0, bonus, element != 0 ? element : 255);
        return;
    }

    if (o.excellent)
    {
        drops::DropItemRequest item = RolledItem(*monster, code, 0, owner, o);
        item.excellent = gObjMonsterRandomExcellentOption(item.sockets, attribute.KindA);
        const bool tier = attribute.KindA == kTierExcellentKind;
        Deliver(item, tier || attribute.Serial == 1);
        gLog.LogAddColor(LOG_ORANGE,
                         tier ? "Monster Item Drop [Each_Tier_Excellent] Acc[%s],Name[%s],mapnumber[%d],monster[%d],"
                                "ItemName[%s],itemlevel[%d],op1[%d],op2[%d],op3[%d] buff[%d]"
                              : "Monster Item Drop [Each_Excellent] Acc[%s],Name[%s],mapnumber[%d],monster[%d],"
                                "ItemName[%s],itemlevel[%d],op1[%d],op2[%d],op3[%d] buff[%d]",
                         killer->AccountID, killer->Name, monster->MapNumber.Value(), monster->Class, attribute.Name, 0,
                         o.skill, o.luck, o.option, bonus);
        return;
    }

    drops::DropItemRequest item = RolledItem(*monster, code, level, owner, o);
    item.expiry = e.Duration;
    const bool elementalFamily = drops::IsElementalFamily(code);
    item.element = static_cast<uint8_t>(elementalFamily ? drops::CrtBelow(5) + 1 : 0);
    if (gPentagramSystem.IsErrtel(code))
        item.sockets[0] = 1;
    if (elementalFamily || attribute.Type == ITEM_TYPE_SOCKET)
    {
        const int open = drops::CrtBelow(6);
        std::fill(item.sockets, item.sockets + std::min(open, DROP_SOCKET_BYTES), DROP_EMPTY_SOCKET);
    }
    const bool serial = attribute.Serial == 1;
    Deliver(item, serial);
    gLog.LogAddColor(LOG_ORANGE,
                     serial ? "Monster Item Drop [Each_Normal v2] Acc[%s],Name[%s],mapnumber[%d],monster[%d],"
                              "ItemName[%s],itemlevel[%d],op1[%d],op2[%d],op3[%d],SocketCount:%d/%d/%d/%d/%d,"
                              "Element:%d,PerodItem:%d, buff[%d]"
                            : "Monster Item Drop [Each_Normal] Acc[%s],Name[%s],mapnumber[%d],monster[%d],"
                              "ItemName[%s],itemlevel[%d],op1[%d],op2[%d],op3[%d],SocketCount:%d/%d/%d/%d/%d,"
                              "Element:%d,PerodItem:%d, buff[%d]",
                     killer->AccountID, killer->Name, monster->MapNumber.Value(), monster->Class, attribute.Name, level,
                     o.skill, o.luck, o.option, item.sockets[0], item.sockets[1], item.sockets[2], item.sockets[3],
                     item.sockets[4], item.element, e.Duration, bonus);
}
