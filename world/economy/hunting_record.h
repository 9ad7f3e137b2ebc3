#pragma once
// The hunting records (Character\\HuntingRecord.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <cstdint>
#include <string>

class CHuntingRecord
{
public:
    virtual ~CHuntingRecord() = default;

    // "Character\\HuntingRecord.xml"
    void LoadData(const std::string& path);
    // the hunting record's per-second step
    void Step(int index);
    // the damage a user deals to a monster, and the damage he takes from one; normal and elemental
    void AddAttackDamage(int user, int monster, int damage);
    void AddDamageTaken(int user, int monster, int damage);
    void AddElementalAttackDamage(int user, int monster, int damage);
    void AddElementalDamageTaken(int user, int monster, int damage);
    // a user killed a monster
    void AddKillCount(int user, int monster);
    // the life a user's healing skill restored
    void AddHealingAmount(int user, int amount);
    // the experience a user earned from a monster of that class
    void AddHuntingExp(int user, int monsterClass, int64_t experience);
};

extern CHuntingRecord g_HuntingRecord;
