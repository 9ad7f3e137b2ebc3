#pragma once
// The spawn table: where every monster and NPC of this world server stands, one spot per placed creature,
// filled from MonsterSpawn.xml; respawns pick their cell again from the same spot.
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

// How a spot's cell is chosen.
enum MonsterSpotType : uint8_t
{
    SPOT_FIXED = 0,
    SPOT_AREA = 1,          // a random cell of the rectangle (X, Y) to (EndX, EndY), the end excluded
    SPOT_NEAR = 2,          // a random cell within 3 of (X, Y)
    SPOT_AREA_ELEMENT = 3,  // as SPOT_AREA, with an element
    SPOT_NEAR_ELEMENT = 4,  // as SPOT_NEAR, with an element
    SPOT_FIXED_EVENT = 5,   // a fixed spot; also the blood castle's fixed monsters
};
constexpr int MAX_SPOT_TYPE = SPOT_FIXED_EVENT;

struct MonsterSpawnSpot
{
    uint8_t SpotType = 0;
    int32_t Class = 0;
    int32_t Map = 0;
    uint8_t Distance = 0; // how far the monster may roam from its start cell; 0 it stays
    uint8_t X = 0;
    uint8_t Y = 0;
    uint8_t Dir = 0;
    uint8_t EndX = 0;
    uint8_t EndY = 0;
    int32_t Element = 0; // above 0 it replaces the class's element
};

class CMonsterSetBase
{
public:
    virtual ~CMonsterSetBase() = default;

    // MonsterCount records, at start-up
    void AllocSpawnTable(int count);
    // at shutdown
    void FreeSpawnTable();
    // MonsterSpawn.xml at the path of MonsterSpawn_Locate; a file that does not parse keeps the table.
    void LoadSpawnList(const std::string& path);
    // The events' fixed monsters (the blood castle's) as fixed spots at the end of the table.
    void AddBloodCastleSpots();
    // 1 with the cell where a monster of the spot is placed, 0 when none is found.
    int PickSpawnCell(int spawnIndex, int map, int16_t& x, int16_t& y) const;

    // The spot of a used index, null for any other.
    const MonsterSpawnSpot* Spot(int spawnIndex) const;
    int Capacity() const { return static_cast<int>(m_Spot.size()); }

    int32_t m_Count = 0; // the number of spots
    std::vector<MonsterSpawnSpot> m_Spot;

private:
    // Appends the spot when there is room and its map is served here.
    void Append(const MonsterSpawnSpot& spot);
};

extern CMonsterSetBase gMSetBase;

// The spawn spot the object stands for, null when it has none: a monster of the Raklion list numbers a record of
// that list, never a spot.
const MonsterSpawnSpot* gObjSpawnSpot(const OBJECT_DATA& o);
