#pragma once
// Weapon skills and the ordinary forms of item skills.
// TODO(build): the rules come with the skills subsystem.

class CItem;
struct OBJECT_DATA;

// false for a weapon skill whose brand no hand weapon carries
bool gObjIsSkillUsableByWeapon(OBJECT_DATA* lpObj, int skill);
// the ordinary form of an item skill
int GetNormalBrandOfSkill(int skill);
// the skill an item carries, 0 none
int GetItemSkill(const CItem& item);
