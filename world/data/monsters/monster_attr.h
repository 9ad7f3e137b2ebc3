#pragma once
// The monster attribute table by monster class (MonsterList.xml): what each creature is, its figures,
// speeds and drops. Monster objects copy a record at creation.
#include <array>
#include <cstdint>
#include <string>

constexpr int MAX_MONSTER_ATTRIBUTE = 1024;
constexpr int MONSTER_ATTRIBUTE_NAME_SIZE = 52; // with its terminating zero
constexpr int MONSTER_RESISTANCE_COUNT = 7;     // ice, poison, lightning, fire and three without attribute

struct MONSTER_ATTRIBUTE
{
    int32_t Index = 0; // the class; -1 when the element has no Index
    char Name[MONSTER_ATTRIBUTE_NAME_SIZE] = {};
    int32_t Level = 0;
    int32_t BaseAIUnit = 0; // no attribute fills it
    int32_t BaseHP = 0;     // HP as loaded, for features that rescale life
    int32_t HP = 0;
    int32_t MP = 0;
    int32_t DamageMin = 0;
    int32_t DamageMax = 0;
    int32_t Defense = 0;
    int32_t MagicDefense = 0;
    int32_t AttackRate = 0;
    int32_t BlockRate = 0;
    int32_t MoveRange = 0;
    int32_t AttackRange = 0;
    int32_t AttackType = 0;
    int32_t ViewRange = 0;
    int32_t MoveSpeed = 0;
    int32_t AttackSpeed = 0;
    int32_t RegenTime = 0; // seconds
    int32_t Attribute = 0;
    int32_t ItemDropRate = 0;
    int32_t MoneyDropRate = 0;
    int32_t MaxItemLevel = 0;
    uint8_t Resistance[MONSTER_RESISTANCE_COUNT] = {};
    int32_t MonsterSkill = 0;
    int32_t PentagramMainAttrib = 0;
    int32_t PentagramAttribPattern = 0;
    int32_t PentagramDefense = 0;
    int32_t PentagramDamageMin = 0;
    int32_t PentagramDamageMax = 0;
    int32_t PentagramAttackRate = 0;
    int32_t PentagramDefenseRate = 0;
    int32_t MonsterExpLevel = 0;
};

class CMonsterAttr
{
public:
    virtual ~CMonsterAttr() = default;

    // The record of the class among the loaded records, null when none holds it.
    const MONSTER_ATTRIBUTE* FindByClass(int monsterClass) const;
    // MonsterList.xml at the path of MonsterList_Locate; a file that does not parse keeps the table.
    void LoadMonsterList(const std::string& path);

    // Records filled by the last load, in file order.
    int Count() const { return count_; }
    const MONSTER_ATTRIBUTE& At(int slot) const { return table_[static_cast<size_t>(slot)]; }

private:
    std::array<MONSTER_ATTRIBUTE, MAX_MONSTER_ATTRIBUTE> table_{};
    int count_ = 0;
};

extern CMonsterAttr gMAttr;
