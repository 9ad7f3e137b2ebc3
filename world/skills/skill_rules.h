#pragma once
// The skill rules attack resolution asks: the safe-zone rule and the skill specialisation bonus.
struct OBJECT_DATA;
class CMagicInf;

class CSkillSafeZoneUse
{
public:
    // true when the skill may be used from a safe cell
    static bool CanUseSkill(OBJECT_DATA* obj, CMagicInf* skill);
};

class CSkillSpecialize
{
public:
    // the damage bonus of the skill specialisation, added to both ends of a skill's damage
    static int CalcBonusValue(OBJECT_DATA* obj, int skill);
};
