#pragma once
// The monster set of the Raklion hatchery: its boss, the boss's summons and the hatchery's monsters stand on
// the cells of their own list instead of coming from the spawn table.
#include <array>
#include <cstdint>
#include <string>

constexpr int RAKLION_MAX_MONSTER_RECORDS = 26;

struct RaklionMonsterRecord
{
    uint8_t Group = 0xFF;
    uint16_t Index = 0xFFFF; // the monster class
    uint8_t MapNumber = 0xFF;
    uint8_t Distance = 0xFF;
    uint8_t StartX = 0xFF;
    uint8_t StartY = 0xFF;
    uint8_t Dir = 0xFF; // 255: a random direction
};

class CRaklionMonsterMng
{
public:
    virtual ~CRaklionMonsterMng() = default;

    // "\\Events\\Raklion\\RaklionHatchery_Monsters.xml"
    void LoadSpawnList(const std::string& path);
    void CreateAllMonsters();
    // 1 when the monster stands on a free cell near its record's cell.
    int PlaceMonster(int index, int record);
    // 1 with a cell that is no safe zone, wall or void at or near the record's cell.
    int FindFreeCell(int record, int map, int16_t& x, int16_t& y) const;

    int Count = 0;
    std::array<RaklionMonsterRecord, RAKLION_MAX_MONSTER_RECORDS> Records{};
    int Loaded = 0;
};

extern CRaklionMonsterMng g_RaklionMonsterMng;
