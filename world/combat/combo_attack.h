#pragma once
// The combo rule: a chain of skills after a normal hit.
// TODO(build): the rule comes with the combat subsystem.

class CComboAttack
{
public:
    virtual ~CComboAttack() = default;

    // 1 when this skill completes a combo; skill 0 marks a normal hit, which breaks the chain.
    int CheckComboStage(int index, int skill);
};

extern CComboAttack gComboAttack;
