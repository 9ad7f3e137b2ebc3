#pragma once
// The combo rule: a starter skill, then two different follow-up skills, each within 3 seconds of the one
// before; the third skill is a combo. A normal attack (skill 0) breaks the chain.
#include <cstdint>

// The running chain of a user, in its per-user record.
struct ComboState
{
    static constexpr uint16_t kNone = 0xFFFF;

    uint8_t Permission = 0; // set by the quest rules: the user may perform combos
    uint32_t Expiry = 0;    // 32-bit tick by which the next step must come
    uint16_t FirstSkill = kNone;
    uint16_t SecondSkill = kNone;
    int32_t Progress = -1; // -1 no chain, 0 a starter was used, 1 a follow-up was used

    // Back to no chain; the permission stays.
    void Reset()
    {
        Expiry = 0;
        FirstSkill = kNone;
        SecondSkill = kNone;
        Progress = -1;
    }
};

class CComboAttack
{
public:
    virtual ~CComboAttack() = default;

    // 0 starter, 1 follow-up, -1 no combo skill.
    int GetComboStage(int skill) const;
    // 1 when this skill completes a combo; every use of a user with the permission moves its chain.
    int CheckComboStage(int index, int skill);
    // true while the user's combo chain holds a skill
    bool IsChainRunning(int index) const;
    // the user's combo state back to no chain
    void ResetComboState(int index);
};

extern CComboAttack gComboAttack;
