// The all-monster, event and set lists of the death drop: their files, the event switches and the pickers that
// turn a chosen band into one item.
#include "common/log.h"
#include "world/data/moments.h"
#include "world/drops/drop_rolls.h"
#include "world/drops/item_drop_control.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/base/random_pickers.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/set_item.h"
#include "world/data/object_data.h"

namespace
{
constexpr const char* kAllMonsterFail = "[AllMobDropList] Info file Load Fail [%s] (%s)";
constexpr const char* kEventListFail = "[ItemDropControl] Info file Load Fail [%s] (%s)";
constexpr const char* kSetListFail = "[SetDropList] Info file Load Fail [%s] (%s)";
constexpr int kLandOfTrialsMap = 31;
constexpr int kAcheronMap = 91;
constexpr int32_t kEventAlways = -1;
constexpr int32_t kAnyMonster = -1;
constexpr uint8_t kEventOff = 255;

// The types with a switch of their own; 11 and 13 follow their systems, 8 is none.
bool IsSwitchedType(int type)
{
    return type >= 0 && type < DROP_EVENT_TYPES && type != 8 && type != 11 && type != 13;
}

bool MinigameOn()
{
    return gMomentCardGameOn.Ask() || gConfigArdo.BombHuntEventOn != 0;
}

template <class Entry>
void Replace(std::vector<Entry>& list, std::optional<std::vector<Entry>> fresh, const std::string& path)
{
    if (!fresh)
        return;
    list = std::move(*fresh);
    gLog.LogAdd("%s file load!", path.c_str());
}

int SetOptionTier(int setOption)
{
    if ((setOption & 1) != 0)
        return 1;
    if ((setOption & 2) != 0)
        return 2;
    return 0;
}
} // namespace

void ItemDropControl::LoadDropLists()
{
    auto data = [](const char* relative) { return gConfigread.BuildDataPath(relative); };
    LoadAllMonsterList(data("\\Items\\Drops\\AllMonsterBag.xml"));
    LoadEventList(data("\\Items\\Drops\\EventItemMonsterBag.xml"));
    LoadSetList(data("\\Items\\Drops\\SetItemMonsterBag.xml"));
    LoadMapList(data("\\Items\\Drops\\EachMonsterMapDrop.xml"));
}

void ItemDropControl::LoadAllMonsterList(const std::string& path)
{
    Replace(allMonster_,
            drops::ReadDropList<ALLMONSTER_DROP_ITEM>(
                path, kAllMonsterFail, "AllMonsterItemDrop", "DropItem",
                [](const pugi::xml_node& n) {
                    using drops::XmlInt;
                    return ALLMONSTER_DROP_ITEM{XmlInt(n, "MonsterMinLevel"), XmlInt(n, "MonsterMaxLevel"),
                                                XmlInt(n, "Cat"),  XmlInt(n, "Index"), XmlInt(n, "MinLevel"),
                                                XmlInt(n, "MaxLevel"), XmlInt(n, "Rate")};
                }),
            path);
}

void ItemDropControl::LoadEventList(const std::string& path)
{
    Replace(eventList_,
            drops::ReadDropList<EVENTLIST_DROP_ITEM>(
                path, kEventListFail, "EventItemDrop", "DropItem",
                [](const pugi::xml_node& n) {
                    using drops::XmlInt;
                    const pugi::xml_node item = n.child("Item");
                    const pugi::xml_node monster = n.child("Monster");
                    return EVENTLIST_DROP_ITEM{static_cast<uint8_t>(XmlInt(n, "EventType")),
                                               XmlInt(item, "Cat"),
                                               XmlInt(item, "Index"),
                                               XmlInt(item, "MinLevel"),
                                               XmlInt(item, "MaxLevel"),
                                               XmlInt(monster, "ID"),
                                               XmlInt(monster, "MinLevel"),
                                               XmlInt(monster, "MaxLevel"),
                                               XmlInt(n, "DropRate")};
                }),
            path);
}

void ItemDropControl::LoadSetList(const std::string& path)
{
    Replace(setList_,
            drops::ReadDropList<SETLIST_DROP_ITEM>(
                path, kSetListFail, "SetItemDrop", "DropItem",
                [](const pugi::xml_node& n) {
                    using drops::XmlInt;
                    return SETLIST_DROP_ITEM{XmlInt(n, "Cat"),       XmlInt(n, "Index"),     XmlInt(n, "MinLevel"),
                                             XmlInt(n, "MaxLevel"),  XmlInt(n, "Luck"),      XmlInt(n, "Option"),
                                             XmlInt(n, "SetOption"), XmlInt(n, "Duration"),
                                             XmlInt(n, "LandofTrialsRate"), XmlInt(n, "AcheronRate")};
                }),
            path);
}

bool ItemDropControl::IsAnyEventOn() const
{
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 10, 12, 16})
    {
        if (eventFlags_[type] != 0)
            return true;
    }
    return MinigameOn();
}

int ItemDropControl::CheckEventType(int type) const
{
    if (gConfigread.ServerType != SERVER_TYPE_NORMAL)
    {
        gLog.LogAddColor(LOG_RED, "[EventItemDrop] events disabled on all non-Regular servers.");
        return kEventOff;
    }
    if (IsSwitchedType(type))
        return eventFlags_[type] == 1 ? type : kEventOff;
    if (type == 11)
        return MinigameOn() ? 11 : kEventOff;
    if (type == 13)
        return gMomentEvolvingMonstersOn.Ask() ? 13 : kEventOff;
    return kEventOff;
}

void ItemDropControl::SetEventFlag(int type, int32_t value)
{
    if (IsSwitchedType(type))
        eventFlags_[type] = value;
}

void ItemDropControl::DropAllMonsterItem(OBJECT_DATA* monster, OBJECT_DATA* killer, int32_t bonus)
{
    const ALLMONSTER_DROP_ITEM* chosen =
        drops::FirstPastRoll(allMonster_, drops::RollScale(1000000), [&](const ALLMONSTER_DROP_ITEM& e) {
            return monster->Level >= e.MonsterMinLevel && monster->Level <= e.MonsterMaxLevel;
        });
    if (chosen == nullptr)
        return;
    const int code = MakeItemCodeChecked(chosen->Cat, chosen->Index);
    if (code < 0)
        return;
    drops::DropItemRequest item = drops::ItemAt(*monster, code, drops::ListLevel(chosen->MinLevel, chosen->MaxLevel),
                                                drops::IndexOf(drops::TopDamageDealer(*monster)));
    item.durability = ItemAttribute[code].Durability;
    item.element = 255;
    drops::CreateDropItem(item);
    gLog.LogAddColor(LOG_ORANGE,
                     "Monster Item Drop [All] Acc[%s],Name[%s],mapnumber[%d],monster[%d],ItemName[%s],itemlevel[%d],"
                     "buff[%d]",
                     killer->AccountID, killer->Name, monster->MapNumber.Value(), monster->Class,
                     ItemAttribute[code].Name, item.level, bonus);
}

void ItemDropControl::DropEventListItem(OBJECT_DATA* monster, OBJECT_DATA* killer, int32_t bonus)
{
    const OBJECT_DATA* top = drops::TopDamageDealer(*monster);
    CRandomManager pool;
    for (size_t i = 0; i < eventList_.size(); ++i)
    {
        const EVENTLIST_DROP_ITEM& e = eventList_[i];
        if (e.EventType == kEventOff || MakeItemCodeChecked(e.Cat, e.Index) == 0)
            continue;
        if ((e.MonsterID != kAnyMonster && e.MonsterID != monster->Class) ||
            (e.MonsterMinLevel != kAnyMonster && e.MonsterMinLevel > monster->Level) ||
            (e.MonsterMaxLevel != kAnyMonster && e.MonsterMaxLevel < monster->Level))
            continue;
        if (e.DropRate == kEventAlways)
            pool.Add(static_cast<int32_t>(i), 1);
        else if (e.DropRate > 0 && static_cast<int32_t>(LargeRandomNext() % 1000000u) < e.DropRate)
            pool.Add(static_cast<int32_t>(i), 1000000 / e.DropRate);
    }
    const std::optional<int32_t> picked = pool.Pick();
    if (!picked)
        return;
    const EVENTLIST_DROP_ITEM& e = eventList_[static_cast<size_t>(*picked)];
    if (CheckEventType(e.EventType) == kEventOff)
        return;
    drops::DropItemRequest item =
        drops::ItemAt(*killer, MakeItemCodeChecked(e.Cat, e.Index),
                      drops::ListLevel(static_cast<uint8_t>(e.MinLevel), static_cast<uint8_t>(e.MaxLevel)),
                      drops::IndexOf(top));
    item.element = 255;
    drops::CreateDropItem(item);
    gLog.LogAddColor(LOG_ORANGE,
                     "Monster EventItem Drop [%s][%s] : (%d)(%d/%d) Itemnum:[%d] skill:[%d] luck:[%d] option:[%d] "
                     "Buff:[%d]",
                     killer->AccountID, killer->Name, killer->MapNumber.Value(), killer->X.Value(), killer->Y.Value(),
                     item.code, 0, 0, 0, bonus);
}

void ItemDropControl::DropSetListItem(OBJECT_DATA* monster, OBJECT_DATA* killer, int32_t bonus)
{
    const int32_t r = drops::RollScale(10000000);
    int64_t sum = 0;
    const SETLIST_DROP_ITEM* chosen = nullptr;
    for (const SETLIST_DROP_ITEM& e : setList_)
    {
        if (monster->MapNumber == kLandOfTrialsMap)
            sum += e.LandofTrialsRate;
        else if (monster->MapNumber == kAcheronMap)
            sum += e.AcheronRate;
        if (sum > r)
        {
            chosen = &e;
            break;
        }
    }
    if (chosen == nullptr)
        return;
    const int code = chosen->Cat * MAX_ITEM_INDEX + chosen->Index;
    if (!IsValidItemCode(code))
        return;
    const int setOption = gSetItemOption.GenSetType(code);
    drops::DropItemRequest item =
        drops::ItemAt(*killer, code, drops::ListLevel(chosen->MinLevel, chosen->MaxLevel), killer->m_Index);
    item.setOption = setOption;
    const int32_t p = drops::CrtBelow(100);
    const int32_t k = drops::CrtBelow(3);
    if (chosen->Luck == 1 || (chosen->Luck == 2 && drops::CrtBelow(100) < 4))
        item.luck = 1;
    const int32_t option = chosen->Option == 2 ? drops::CrtBelow(2) : chosen->Option;
    item.option = option == 1 ? drops::OptionLevelOf(k, p) : 0;
    item.skill = 1;
    item.expiry = chosen->Duration;
    drops::CreateDropItem(item);
    gLog.LogAddColor(LOG_ORANGE,
                     "Monster Item Drop [set] [%s][%s] : (%d)(%d/%d) Itemnum:[%d] skill:[%d] luck:[%d] option:[%d] "
                     "SetOption:[%d], SetName:[%s], Buff:[%d]",
                     killer->AccountID, killer->Name, killer->MapNumber.Value(), killer->X.Value(), killer->Y.Value(),
                     code, 1, item.luck, item.option, item.setOption,
                     gSetItemOption.GetSetOptionName(code, SetOptionTier(item.setOption)), bonus);
}
