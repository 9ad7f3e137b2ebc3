#pragma once
// One skill slot of an object's two skill lists.
#include <cstdint>

constexpr int MAX_MAGIC = 150;

// TODO(build): the skill-slot operations (Fill and the rest) come with the skills subsystem.
class CMagicInf
{
public:
    CMagicInf() { Clear(); }
    void Clear()
    {
        m_Level = 0;
        m_Skill = -1;
        m_Value = 0;
        m_DamageMin = 0;
        m_DamageMax = 0;
    }
    bool IsMagic() const { return m_Skill >= 0; }

    uint8_t m_Level = 0;
    int32_t m_Skill = -1;
    int32_t m_Value = 0;
    int32_t m_DamageMin = 0;
    int32_t m_DamageMax = 0; // the base times 3 / 2

    // Fills an empty slot with the skill and its damage; the skill number, or -1 when the slot is not empty.
    int Fill(int skill, int level);
    // Fills an empty slot with the skill of a skill item; the skill number, or -1 when the slot is not empty.
    int SetFromItem(int itemGroup, int itemIndex, int level);
};

// The skill a skill item (scroll or orb) teaches, -1 for any other item.
int GetSkillNumberFromItem(int itemGroup, int itemIndex, int level);
