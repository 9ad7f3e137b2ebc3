#pragma once
// Terms that the physical and the magic damage routines share.
struct OBJECT_DATA;

namespace attack
{
// The attacker's bonus for the skill's element (255 for an event game master wearing ring 6698).
int ElementSkillBonus(OBJECT_DATA& attacker, int skill);
// The elemental engraving bonus of a worn pentagram whose element is the skill's; 0 otherwise.
int EngravingBonus(OBJECT_DATA& attacker, int skill);
// The value of an equipped companion's combat option (some against the target); 0 when none reports it.
int CompanionOption(OBJECT_DATA& attacker, int type, OBJECT_DATA* target = nullptr);
// The attacker's flat damage addition: the set and socket option 179 and the buff figure of effect 102.
int DamageAddition(const OBJECT_DATA& attacker);
// The harmony sums of the attacker that its hits add: to a skill's damage, and to a critical hit.
int SkillDamageAddition(const OBJECT_DATA& attacker);
int CriticalDamageBonus(const OBJECT_DATA& attacker);
// The resistances of a user target to critical and excellent hits; 0 for other targets.
float CriticalResistanceOf(const OBJECT_DATA& target);
float ExcellentResistanceOf(const OBJECT_DATA& target);
// A master skill of the skill table (UseType 3 or 4); false outside 0-799.
bool IsMasterSkillNumber(int skill);
// 60 % of a value in a duel.
inline int DuelCut(int value, int duel)
{
    return duel != 0 ? value * 60 / 100 : value;
}
}
