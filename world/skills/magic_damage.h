#pragma once
// The skill table (skill numbers 0-799).
// TODO(build): the table and its loaders come with the skills subsystem.

class CMagicDamage
{
public:
    virtual ~CMagicDamage() = default;

    // the mana cost of a skill number, 0 for an unknown one
    int GetSkillMana(int skill) const;
};

extern CMagicDamage gMagicDamage;
