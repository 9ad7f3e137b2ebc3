#pragma once
// The brand chain of the skill table: the ordinary skill a master skill stems from.

// the ordinary skill at the end of a master skill's brand chain; 0xFFFF for a number above 799
int GetNormalBrandOfSkill(int skill);
