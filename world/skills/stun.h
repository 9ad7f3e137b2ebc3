#pragma once
// The stun of a hit or a skill: how much a user resists it and the strong mind that shakes it off. The skills
// and attack resolution share it.
#include "world/data/object_data.h"

namespace attack
{
constexpr int kStunBuff = 61;

// How much a user resists stuns (the recalculated figure); 0 for other objects.
int StunResistanceOf(const OBJECT_DATA& target);
// The target's strong mind shakes the stun off (asked only when it has a strong mind).
bool StrongMindResists(OBJECT_DATA& attacker, OBJECT_DATA& target);
// The stun buff for some seconds, unless the strong mind resists; the target is set down on its cell either way.
void StunUnlessResisted(OBJECT_DATA& attacker, OBJECT_DATA& target, int seconds, int caster);
}
