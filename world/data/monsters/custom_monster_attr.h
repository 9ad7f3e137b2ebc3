#pragma once
// The stat multipliers of Monsters\\MonsterAddStats.xml: nine default factors, and nine of their own for
// chosen classes, that scale what a monster object takes from its attribute record.
#include <map>
#include <memory>
#include <string>

// The nine factors, in file order. A factor the file does not give is 1 (no change): without the file,
// or with a file that leaves one out, monsters keep the figures of their attribute record.
struct MONSTER_STAT_MULTIPLIERS
{
    float HP = 1.0f;
    float Damage = 1.0f;
    float PentagramDamage = 1.0f;
    float Defense = 1.0f;
    float PentagramDefense = 1.0f;
    float AttackRate = 1.0f;
    float PentagramAttackRate = 1.0f;
    float DefenseRate = 1.0f;
    float PentagramDefenseRate = 1.0f;
};

class CCustomMonsterAttr
{
public:
    virtual ~CCustomMonsterAttr() = default;

    // "Monsters\\MonsterAddStats.xml"; a file that does not parse keeps everything as it was.
    void LoadData(const std::string& path);
    // The class's own record, else the defaults.
    const MONSTER_STAT_MULTIPLIERS& GetMultipliers(int monsterClass) const;

    const MONSTER_STAT_MULTIPLIERS& Defaults() const { return defaults_; }
    size_t SpecificCount() const { return specific_.size(); }

private:
    MONSTER_STAT_MULTIPLIERS defaults_{};
    std::map<int, std::unique_ptr<MONSTER_STAT_MULTIPLIERS>> specific_;
};

extern CCustomMonsterAttr gCMAttr;
