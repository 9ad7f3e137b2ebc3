#pragma once
// The skill table (skill numbers 0-799).
// TODO(build): the table and its loaders come with the skills subsystem.

class CMagicInf;

class CMagicDamage
{
public:
    virtual ~CMagicDamage() = default;

    // the mana cost of a skill number, 0 for an unknown one
    int GetSkillMana(int skill) const;
    // the stamina (BP) cost, 0 for an unknown skill
    int GetSkillBP(int skill) const;
    // the reach in cells
    int GetSkillDistance(int skill) const;
    // the skill's kind (kind 3: not listed to the client); -1 for an unknown skill
    int GetSkillType(int skill) const;
    // the use type (3 and 4 mark master skills); -1 for an unknown skill
    int GetSkillUseType(int skill) const;
    // true for a skill the table marks as carried by an item
    bool IsItemSkill(int skill) const;
    // the kill count a user needs to use the skill
    int GetRequireKillCount(int skill) const;
    // above 0 when the class at that change-up level may use the skill
    int IsClassSkill(int cls, int changeUp, int skill) const;
    // true when the skill's guild-status rule is met
    bool CheckSkillStatus(int skill, int guildStatus) const;

    // The columns attack resolution reads. Numbers outside 0-799 read as skill 0 for the damage and as no
    // entry (0) for the others.
    // the base damage, or for a master skill its row of the master value table
    int GetSkillDamage(int skill) const;
    int GetSkillElement(int skill) const;
    int GetSkillEngravingValue(int skill) const;
    int GetSkillAddDamageOpt(int skill) const;
    // the entry the table keeps for the skill number at level 0; null outside 0-799
    CMagicInf* GetDefaultSkillEntry(int skill);
};

extern CMagicDamage gMagicDamage;
