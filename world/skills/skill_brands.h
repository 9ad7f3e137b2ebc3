#pragma once
// Weapon skills and the ordinary forms of item skills.

class CItem;
struct OBJECT_DATA;

// false for a weapon skill whose brand no hand weapon carries
bool gObjIsSkillUsableByWeapon(OBJECT_DATA* lpObj, int skill);
// the ordinary skill at the end of a master skill's brand chain; 0xFFFF for a number above 799
int GetNormalBrandOfSkill(int skill);
// the skill an item carries, 0 none
int GetItemSkill(const CItem& item);
