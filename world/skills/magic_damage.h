#pragma once
// The skill table (skill numbers 0-799).
// TODO(build): the table and its loaders come with the skills subsystem.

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
    // the table's damage of a skill; skill 0's for a number outside 0-799 or an unset skill
    int GetSkillDamage(int skill) const;
    // the energy (RequireEnergy) and the command (ReqCommand) a skill needs; -1 for an unknown skill
    int GetRequireEnergy(int skill) const;
    int GetReqCommand(int skill) const;
    // the class requirement byte of a class 0-7: 0 not for that class, 1 any change-up, n from change-up n - 1
    int GetClassRequirement(int skill, int cls) const;
    // -1, 0 or 1: whether the object learnt the master skill the skill requirement table demands
    int CheckSkillRequire(int index, int skill) const;
};

extern CMagicDamage gMagicDamage;
