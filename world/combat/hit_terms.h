#pragma once
// Terms that the modifier chain, the skill effects, the consequences of a hit, the elemental part and the raven
// share: stuns, the shield split between users, life costs and the object figures read under combat names.
#include "world/data/object_data.h"
#include "world/skills/stun.h"

#include <cstdint>

class CItem;
class CMagicInf;
struct AttackHit;

namespace attack
{
constexpr int kNoCaster = -1;

// D x v / 100 in integers: the percent of a value.
inline int Percent(int damage, int value)
{
    return damage * value / 100;
}

// Life lowered by an amount, never below 0.
void LoseLife(OBJECT_DATA& obj, int amount);
// A life cost of the attacker's gear: false when it took the last life (life is then 0 and the hit is not
// raised), true when life was left.
bool PayLife(OBJECT_DATA& obj, int cost);
// The current life and shield to the user.
void SendLife(OBJECT_DATA& obj);

// The damage the target's wings let through, as the item formula script's Wings_CalcAbsorb gives it.
int WingsCalcAbsorb(OBJECT_DATA& target, const CItem& wings, int damage);

// The share of a hit the target's mana shield (buff 4, else buff 140) takes: its defence byte and the
// setting's rate; 0 without one.
int ManaShieldDamageCut(OBJECT_DATA& target);

// A hit on a siege gate or statue counts; past 100 the attacker's weapons wear and the count starts again.
void CountSiegeGateHit(OBJECT_DATA& attacker, int damage);

// Buffs 134 and 165 keep every stun away.
bool IsStunProof(OBJECT_DATA& target);

// The master value of a skill at its slot's level (row by the skill's damage column); 0 without a slot.
float SkillMasterValue(const CMagicInf* skill);

// The damage between two users split between shield and life (the shield's part into hit.shieldDamage). The
// dragon-slasher skills first ask their script whether the shield breaks instead; with preRoll that question is
// only asked one time in (energy / 100 + 10) of 100.
void DealBetweenUsers(AttackHit& hit, int damage, bool preRoll);

// The riding checks of a user: the mount at the ride position is ridden and still has durability.
int gObjIsRidingDinorant(OBJECT_DATA* obj);
int gObjIsRidingDarkHorse(OBJECT_DATA* obj);
int gObjIsRidingFenrir(OBJECT_DATA* obj);
}

using attack::gObjIsRidingDarkHorse;
using attack::gObjIsRidingDinorant;
using attack::gObjIsRidingFenrir;
