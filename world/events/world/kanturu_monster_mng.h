#pragma once
// The monster set of the Kanturu battles: the spawn rows of each numbered group, the monsters one group
// created with their live count, and Maya (class 364) kept apart.
#include "world/objects/object_ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Death;

constexpr int KANTURU_MAX_MONSTER_ROWS = 200;
constexpr int KANTURU_MAYA_CLASS = 364;

struct KanturuMonsterRow
{
    uint8_t Group = 0xFF;
    uint16_t Class = 0xFFFF;
    uint8_t MapNumber = 0xFF;
    uint8_t Distance = 0xFF;
    uint8_t StartX = 0xFF;
    uint8_t StartY = 0xFF;
    uint8_t Dir = 0xFF; // 255: a random direction
};

class CKanturuMonsterMng
{
public:
    virtual ~CKanturuMonsterMng() = default;

    // "\\Events\\Kanturu\\KanturuEvent_Monster.xml"
    void LoadData(const std::string& path);
    // creates the monsters of every row of the group; how many other than Maya were set up
    int SetMonsters(int group);
    void ResetRegenMonsterObjData();
    // the spawn cell of a row; false when none is free
    bool GetPosition(int row, int map, int16_t& x, int16_t& y) const;
    // a dying monster of the list lowers the count of living monsters
    void MonsterDie(int monsterIndex);

    int32_t RowCount = 0;
    std::array<KanturuMonsterRow, KANTURU_MAX_MONSTER_ROWS> Rows{};
    // Held with their slots: a reload of the monsters frees them under the battle.
    HeldObject MayaIndex = -1;
    int32_t FileLoaded = 0;
    // Every monster the set created is listed, so that every one is deleted again and its death counted.
    std::vector<HeldObject> Objects;
    int32_t TotalCount = 0;
    int32_t AliveCount = 0;
};

extern CKanturuMonsterMng g_KanturuMonsterMng;

// A monster dies (not on the castle-siege world): the battle's count of living monsters.
void KanturuOnMonsterDies(Death& death);
