#pragma once
// One skill slot of an object's two skill lists (the live list and its backup copy), the skills that
// skill items teach, and the clearing of the master-skill effect block.
#include <cstdint>

constexpr int MAX_MAGIC = 150;

struct MasterFigureValues;

class CMagicInf
{
public:
    CMagicInf() { Clear(); }
    virtual ~CMagicInf() = default;
    CMagicInf(const CMagicInf&) = default;
    CMagicInf& operator=(const CMagicInf&) = default;

    // Empties the slot.
    void Clear()
    {
        m_Level = 0;
        m_Skill = -1;
        m_Superseded = 0;
        m_DamageMin = 0;
        m_DamageMax = 0;
    }
    bool IsMagic() const { return m_Skill >= 0; }

    // Puts a skill into an empty slot with its damage; the skill number, or -1 when the slot is filled.
    int Fill(int skill, int level);
    // Rewrites a filled slot's skill, level and damage; -1 (logged) when the slot is empty.
    int UpdateMasterSkill(int skill, int level);
    // Fills an empty slot with the skill a skill item teaches (skill 1 when the item teaches none).
    int SetFromItem(int itemGroup, int itemIndex, int level);
    // DamageMin of a filled slot; 0 (logged) for an empty one.
    int RollDamage() const;

    uint8_t m_Level = 0;
    int32_t m_Skill = -1;
    uint8_t m_Superseded = 0; // a master skill branded on this skill was learned: the list sender leaves it out
    int32_t m_DamageMin = 0;
    int32_t m_DamageMax = 0; // DamageMin + DamageMin / 2
};

// The skill a scroll (group 15) or orb and parchment (group 12) teaches, -1 for any other item.
int GetSkillNumberFromItem(int itemGroup, int itemIndex, int level);
// Zeroes the master-skill effect values a record reset clears.
void ClearMasterSkillEffectData(MasterFigureValues& block);
