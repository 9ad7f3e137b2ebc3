#pragma once
// The skill list of an object (150 CMagicInf slots and a count of filled slots): look-up, adding under the
// class, stat and master-skill rules, removal. The costs and the reach of a skill use are in magic_slots.h
// and attack_checks.h.
#include <cstdint>

struct OBJECT_DATA;
class CMagicInf;

// 1 in normal play; the character set-up turns it off while it restores stored skills.
extern int32_t gSkillRequirementCheck;

// Sets gSkillRequirementCheck for a scope and puts the previous value back when it ends.
class SkillRequirementCheckScope
{
public:
    explicit SkillRequirementCheckScope(int32_t value);
    ~SkillRequirementCheckScope();
    SkillRequirementCheckScope(const SkillRequirementCheckScope&) = delete;
    SkillRequirementCheckScope& operator=(const SkillRequirementCheckScope&) = delete;

private:
    int32_t previous_;
};

// the first slot of Magic holding the skill (58 is looked up as 40, 395 as 392), or none
CMagicInf* gObjFindMagic(OBJECT_DATA* lpObj, int skill);
// The slot position the skill went to, -1 when refused or the list is full.
int gObjMagicAdd(OBJECT_DATA* lpObj, int skill, int level);
// A skill carried by an equipped item.
int gObjWeaponMagicAdd(OBJECT_DATA* lpObj, int skill, int level);
// A skill book or scroll used; the skill learnt goes to `skill`.
int gObjMagicAddFromItem(OBJECT_DATA* lpObj, int itemGroup, int itemIndex, int itemLevel, int& skill);
// A monster's skill, with its damage from the skill tables.
int gObjMonsterMagicAdd(OBJECT_DATA* lpObj, int skill);
// The emptied slot position, -1 when not found or the master skill tree keeps the skill.
int gObjMagicDel(OBJECT_DATA* lpObj, int skill);
