#pragma once
// The skill lists of an object.
// TODO(build): the bodies come with the skill lists of the world objects.

struct OBJECT_DATA;
class CMagicInf;

// the first empty slot takes the skill; -1 when none is free
int gObjMonsterMagicAdd(OBJECT_DATA* lpObj, int skill);
// the first slot of Magic holding the skill (58 is looked up as 40, 395 as 392), or none
CMagicInf* gObjFindMagic(OBJECT_DATA* lpObj, int skill);
