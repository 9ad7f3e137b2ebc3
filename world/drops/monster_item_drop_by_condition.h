#pragma once
// Conditional drops (\\Items\\Drops\\MonsterItemDropByCondition.xml): an extra item when a monster of a listed
// class is killed by a user who meets a condition; in a party every member on the killer's map who meets it earns
// the killer one roll. The one condition, number 0: a weapon of attribute Type 6 in hand.
#include <array>
#include <cstdint>
#include <string>

struct OBJECT_DATA;

constexpr int MAX_MONSTER_CONDITION_DROP = 5000;

struct MONSTER_CONDITION_DROP
{
    int32_t Condition = -1;
    int32_t MonsterID = -1;
    int32_t ItemCat = -1;
    int32_t ItemIndex = -1;
    int32_t ItemLevel = -1;
    float ItemDur = 0;
    int32_t DropRate = -1; // out of 1,000,000
};

class CMonsterItemDropByCondition
{
public:
    virtual ~CMonsterItemDropByCondition() = default;

    // Resets the table and reads the file.
    void LoadScript(const std::string& path);
    // The conditional drop of one dead monster; 0 when there is no user killer or a solo killer fails the
    // condition, else 1.
    int DropOnDeath(OBJECT_DATA* monster);
    int DropForParty(OBJECT_DATA* monster, OBJECT_DATA* killer);

    const std::array<MONSTER_CONDITION_DROP, MAX_MONSTER_CONDITION_DROP>& Rows() const { return rows_; }

private:
    void Reset();
    // One roll over the table: the first listed row of the class whose chance comes up drops its item.
    void RollOnce(const OBJECT_DATA& monster, const OBJECT_DATA& killer, const char* form) const;

    std::array<MONSTER_CONDITION_DROP, MAX_MONSTER_CONDITION_DROP> rows_{};
    int loaded_ = 0; // rows past it are reset and never match
};

extern CMonsterItemDropByCondition g_MonsterItemDropByCondition;
