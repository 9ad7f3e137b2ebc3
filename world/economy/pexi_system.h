#pragma once
// The companion creatures: their tables and per-user records.
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

struct OBJECT_DATA;

class CPexiSystem
{
public:
    virtual ~CPexiSystem() = default;

    // one record per PlayerCount slot
    void AllocUserTable();
    // "\\PexiSystem\\PexiInfo.xml"
    void LoadInfo(const std::string& path);
    // "\\PexiSystem\\PexiOption.xml"
    void LoadOption(const std::string& path);
    // "\\PexiSystem\\PexiExchange.xml"
    void LoadExchange(const std::string& path);
    // the companion's per-second upkeep
    void CompanionUpkeep(OBJECT_DATA* obj);
    // the object's equipped companions drop their attack targets
    void ResetAttackTarget(OBJECT_DATA* obj);
    // a gate move of the user goes to that map
    void SetDestinationMap(OBJECT_DATA* obj, int map);
};

extern CPexiSystem g_PexiSystem;
