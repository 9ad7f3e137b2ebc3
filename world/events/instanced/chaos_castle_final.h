#pragma once
// The chaos castle survival tournament.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <cstdint>
#include <string>

class ChaosCastleFinal
{
public:
    virtual ~ChaosCastleFinal() = default;

    // "\\Events\\ChaosCastle_Survival\\ChaosCastle_Survival.xml"
    void LoadSettings(const std::string& path);
    // "\\Events\\ChaosCastle_Survival\\ChaosCastle_Survival_Monster.xml"
    void LoadMonsterList(const std::string& path);
    // The storage answer of the tournament's final ranking (F5).
    void DGAnsChaosCastleFinalRanking(const uint8_t* frame, int size);
    // the survival event's state (2 and 3 while it plays)
    int GetCurrentState() const;
    // the survival reward of a killed survival monster
    void SearchCCFNDropMonsterItem(int monsterIndex, int killerIndex);
};

extern ChaosCastleFinal g_ChaosCastleFinal;
