#pragma once
// What a killed monster leaves behind: the death drop decision (the claims of the drop managers, two small
// extras, then one roll over five bands) and the lists and rates of \\Items\\Drops that its bands draw from.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct ALLMONSTER_DROP_ITEM
{
    int32_t MonsterMinLevel = 0;
    int32_t MonsterMaxLevel = 0;
    int32_t Cat = 0;
    int32_t Index = 0;
    int32_t MinLevel = 0;
    int32_t MaxLevel = 0;
    int32_t Rate = 0; // weight on 1,000,000
};

struct EVENTLIST_DROP_ITEM
{
    uint8_t EventType = 0;
    int32_t Cat = 0;
    int32_t Index = 0;
    int32_t MinLevel = 0; // used by its low 8 bits
    int32_t MaxLevel = 0;
    int32_t MonsterID = 0; // -1 any, as the monster levels
    int32_t MonsterMinLevel = 0;
    int32_t MonsterMaxLevel = 0;
    int32_t DropRate = 0; // chance per 1,000,000; -1 always
};

struct SETLIST_DROP_ITEM
{
    int32_t Cat = 0;
    int32_t Index = 0;
    int32_t MinLevel = 0;
    int32_t MaxLevel = 0;
    int32_t Luck = 0;
    int32_t Option = 0;
    int32_t SetOption = 0; // loaded, not used
    int32_t Duration = 0;
    int32_t LandofTrialsRate = 0; // weights on 10,000,000 for map 31 and map 91
    int32_t AcheronRate = 0;
};

struct EACHMONSTER_DROP_ITEM
{
    int32_t Map = 0;
    int32_t MonsterID = 0;
    int32_t MonsterElement = 0; // -1 any
    int32_t Cat = 0;
    int32_t Index = 0;
    int32_t MinLevel = 0;
    int32_t MaxLevel = 0;
    int32_t Durability = 0;
    int32_t Skill = 0;
    int32_t Luck = 0;
    int32_t Option = 0;
    int32_t Exc = 0;
    int32_t SocketCount = 0;
    int32_t Element = 0;
    int32_t Duration = 0;
    int32_t Rate = 0; // weight on 1,000,000
};

// The rates file: the five band bounds on one cumulative scale, the top of the roll and the two extras.
struct ItemDropRates
{
    int32_t AllMonsterItemDropRate = 0;
    int32_t EachMonsterItemDropRate = 0;
    int32_t EventItemDropRate = 0;
    int32_t SetItemDropRate = 0;
    int32_t ZenDropRate = 0;
    int32_t NoItemRate = 0;
    int32_t AppleDropRate = 2000;
    int32_t AppleDropMonsterMaxLevel = 20;
    int32_t BlueEggDrop = 200;
};

// The bounds one death rolls against, after the drop bonus.
struct DropBands
{
    int64_t allMonster = 0;
    int64_t eachMonster = 0;
    int64_t event = 0;
    int64_t set = 0;
    int64_t zen = 0;
    int64_t top = 0;
};

// The bands scaled to the bonus percentage c of the top damage dealer (no change for c of 0 or when the
// all-monster bound stays as it is).
DropBands ScaleDropBands(const ItemDropRates& rates, int32_t bonus);

constexpr int DROP_EVENT_TYPES = 17; // types 0-16; 8 is none, 11 and 13 follow their systems

class ItemDropControl
{
public:
    virtual ~ItemDropControl() = default;

    // "\\Items\\Drops\\ItemDropRateMainControl.dat"
    void LoadDropRates(const std::string& path);
    // The all-monster, event and set lists, then the map list, from the data folder.
    void LoadDropLists();
    // "\\Items\\Drops\\AllMonsterBag.xml"
    void LoadAllMonsterList(const std::string& path);
    // "\\Items\\Drops\\EventItemMonsterBag.xml"
    void LoadEventList(const std::string& path);
    // "\\Items\\Drops\\SetItemMonsterBag.xml"
    void LoadSetList(const std::string& path);
    // "\\Items\\Drops\\EachMonsterMapDrop.xml"
    void LoadMapList(const std::string& path);
    // Empties the per-map list and loads "\\Items\\Drops\\EachMonsterMapDrop\\EachMonsterBag<map>.xml" of every
    // listed map 0-116.
    void LoadEachMonsterMapBags();
    // Appends the entries of one per-map file.
    void LoadEachMonsterMapBag(const std::string& path, int map);

    // The drop of a monster that died by the killer.
    void DropOnMonsterDeath(int monsterIndex, int killerIndex);
    // 1 when a monster bag or the class claims the death.
    int SpecialKillDrop(OBJECT_DATA* monster, OBJECT_DATA* killer);
    bool IsAnyEventOn() const;
    // The type when that event is on, else 255.
    int CheckEventType(int type) const;
    // The login service's event-state kinds 1-4 set types 3-6; other types are not set from outside.
    void SetEventFlag(int type, int32_t value);

    // The pickers of the bands; c only goes into their log lines.
    void DropAllMonsterItem(OBJECT_DATA* monster, OBJECT_DATA* killer, int32_t bonus);
    void DropEachMonsterItem(OBJECT_DATA* monster, OBJECT_DATA* killer, int32_t bonus);
    void DropEventListItem(OBJECT_DATA* monster, OBJECT_DATA* killer, int32_t bonus);
    void DropSetListItem(OBJECT_DATA* monster, OBJECT_DATA* killer, int32_t bonus);
    void DropZen(OBJECT_DATA* monster, OBJECT_DATA* killer);

    const ItemDropRates& Rates() const { return rates_; }
    const std::vector<ALLMONSTER_DROP_ITEM>& AllMonsterList() const { return allMonster_; }
    const std::vector<EVENTLIST_DROP_ITEM>& EventList() const { return eventList_; }
    const std::vector<SETLIST_DROP_ITEM>& SetList() const { return setList_; }
    const std::vector<int32_t>& MapList() const { return mapList_; }
    const std::vector<EACHMONSTER_DROP_ITEM>& EachMonsterList() const { return eachMonster_; }

private:
    void DropExtraItem(const OBJECT_DATA& monster, const OBJECT_DATA* owner, int category, int index);

    ItemDropRates rates_;
    std::vector<ALLMONSTER_DROP_ITEM> allMonster_;
    std::vector<EVENTLIST_DROP_ITEM> eventList_;
    std::vector<SETLIST_DROP_ITEM> setList_;
    std::vector<int32_t> mapList_;
    std::vector<EACHMONSTER_DROP_ITEM> eachMonster_;
    std::array<int32_t, DROP_EVENT_TYPES> eventFlags_{};
};

extern ItemDropControl g_ItemDropControl;

// The drop managers and special cases that may keep a death from its ordinary drop; 1 when they claim it.
int gObjMonster_NoDropControl(OBJECT_DATA* monster, OBJECT_DATA* killer);
