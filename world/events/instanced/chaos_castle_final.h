#pragma once
// The chaos castle survival tournament.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

// A drop cell of map 97 for a cell with the void bit; x and y are replaced.
void PickChaosCastleFinalDropCell(int& x, int& y);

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
    void Init();
    // The death hooks of the survival map 97.
    void BlowObjects(int map, int x, int y);
    // clears the monster's survival list entry and lowers the monster count (atomically, not below 0)
    void RemoveMonster(int monsterIndex);
    void AddMonsterKill(int index);
    void AddUserKill(int index);
    void SetUserDead(int index);
    void SendDeadUserResult(int index);
    // the survival reward of a killed survival monster
    void SearchCCFNDropMonsterItem(int monsterIndex, int killerIndex);
};

extern ChaosCastleFinal g_ChaosCastleFinal;
