#pragma once
// The drop lists and drop rates of \\Items\\Drops.
// TODO(build): the loaders below are empty until the drops and item bags are built.
#include <string>

class ItemDropControl
{
public:
    virtual ~ItemDropControl() = default;

    // "\\Items\\Drops\\ItemDropRateMainControl.dat"
    void LoadDropRates(const std::string& path);
    // "\\Items\\Drops\\SetItemMonsterBag.xml"
    void LoadSetItemMonsterDrop(const std::string& path);
    // "\\Items\\Drops\\AllMonsterBag.xml"
    void LoadAllMonsterDrop(const std::string& path);
    // "\\Items\\Drops\\EventItemMonsterBag.xml"
    void LoadEventItemMonsterDrop(const std::string& path);
    // "\\Items\\Drops\\EachMonsterMapDrop.xml"
    void LoadEachMonsterMapDrop(const std::string& path);
    // one bag file per map of the per-map drop list
    void LoadEachMonsterMapBags();
    // the item and money drop of a dead monster for its killer
    void DropOnMonsterDeath(int monsterIndex, int killerIndex);
};

extern ItemDropControl g_ItemDropControl;
