#pragma once
// The spawn table: MonsterCount spawn spots filled from MonsterSpawn.xml.
// TODO(build): the loaders below are empty until the monsters and monster AI are built.
#include <cstdint>
#include <string>

class CMonsterSetBase
{
public:
    virtual ~CMonsterSetBase() = default;

    // MonsterCount records, at start-up
    void AllocSpawnTable(int count);
    // at shutdown
    void FreeSpawnTable();
    // MonsterSpawn.xml at the path of MonsterSpawn_Locate
    void LoadSpawnList(const std::string& path);

    int32_t m_Count = 0; // the number of spots
};

extern CMonsterSetBase gMSetBase;
