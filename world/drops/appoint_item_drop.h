#pragma once
// The appointed item drops (\\Monsters\\AppointItemDrop.xml): listed monster classes point to a drop group, a
// weighted item list whose chance to give anything is its weight sum over its denominator.
#include <cstdint>
#include <map>
#include <vector>

struct OBJECT_DATA;

struct APPOINT_DROP_ITEM
{
    int32_t GroupID = 0;
    int32_t Cat = 0;
    int32_t Index = 0;
    int32_t MinLevel = 0;
    int32_t MaxLevel = 0;
    int32_t Skill = 0;
    int32_t Luck = 0;
    int32_t Option = 0; // 0 off, else a rolled additional option
    int32_t Exc = 0;    // 0 off, else rolled excellent options
    int32_t DropRate = 0;
};

struct APPOINT_DROP_GROUP
{
    int32_t ID = 0;
    int32_t Denominator = 0;
    int32_t RateSum = 0;
    std::vector<APPOINT_DROP_ITEM> Items;
};

struct APPOINT_DROP_LINK
{
    int32_t MonsterID = 0;
    int32_t DropGroup = 0;
};

class CAppointItemDrop
{
public:
    virtual ~CAppointItemDrop() = default;

    // data folder + "\\Monsters\\AppointItemDrop.xml"
    void LoadData();
    // 1 when an item was rolled and handed to the item creation, else 0.
    int DropItem(OBJECT_DATA* killer, OBJECT_DATA* monster);

    bool IsEnabled() const { return enabled_ != 0; }
    const std::map<int32_t, APPOINT_DROP_LINK>& Links() const { return links_; }
    const std::map<int32_t, APPOINT_DROP_GROUP>& Groups() const { return groups_; }

private:
    uint8_t enabled_ = 0;
    std::map<int32_t, APPOINT_DROP_LINK> links_;
    std::map<int32_t, APPOINT_DROP_GROUP> groups_;
};

extern CAppointItemDrop g_AppointItemDrop;
