#pragma once
// Skill slots by position and the cost of a skill.

struct OBJECT_DATA;
class CMagicInf;

// The slot at a position 0-149, null when it is empty; a position above 149 is logged.
CMagicInf* gObjGetMagicSlot(OBJECT_DATA* lpObj, int position);
// The mana and the stamina left after paying the skill, -1 when short; 0 for a non-user or no slot.
int gObjCalcManaAfterSkill(OBJECT_DATA* lpObj, const CMagicInf* skill);
int gObjCalcStaminaAfterSkill(OBJECT_DATA* lpObj, const CMagicInf* skill);
