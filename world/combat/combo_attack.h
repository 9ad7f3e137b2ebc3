#pragma once
// The combo rule: a chain of skills after a normal hit.
// TODO(build): the rule comes with the combat subsystem.

class CComboAttack
{
public:
    virtual ~CComboAttack() = default;

    // 1 when this skill completes a combo; skill 0 marks a normal hit, which breaks the chain.
    int CheckComboStage(int index, int skill);
    // true while the user's combo chain holds a skill
    bool IsChainRunning(int index) const;
    // the user's combo state back to no chain
    void ResetComboState(int index);
};

extern CComboAttack gComboAttack;
