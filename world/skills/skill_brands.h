#pragma once
// Weapon skills and the ordinary forms of item skills (the brand chain of the skill table is
// world/data/skills/skill_brand.h).
#include "world/data/skills/skill_brand.h"

class CItem;
struct OBJECT_DATA;

// false for a weapon skill whose brand no hand weapon carries
bool gObjIsSkillUsableByWeapon(OBJECT_DATA* lpObj, int skill);
// the skill an item carries, 0 none
int GetItemSkill(const CItem& item);
