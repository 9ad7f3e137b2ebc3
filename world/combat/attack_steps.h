#pragma once
// Steps of attack resolution that other attackers with a damage of their own (the companion's blow) take in
// the same order: entry rules, the target's mount cuts, the later factors, the split and the delivery.
#include "world/combat/attack_hit.h"

struct OBJECT_DATA;

namespace attack
{
// Entry rules.
// A user in a duel fights only in a channel that is not about to start or end; true for everybody else.
bool DuelChannelAllows(const OBJECT_DATA& obj);
// An evolving summoned monster (681, 690) that belongs to another player outside the attacker's party.
bool GuardedEvolvingMonster(const OBJECT_DATA& attacker, const OBJECT_DATA& target);
// The attacker's guild war takes the hit without effect (a soccer war without a match, a war and a monster).
bool GuildWarSwallows(const OBJECT_DATA& attacker, const OBJECT_DATA& target);

// Modifiers, in the order of the chain.
// The target's live wings absorb by the formula script.
void ScriptWingAbsorb(AttackHit& hit);
// The target's first and second mounts cut the hit, each for 1 life of its rider.
void TargetMountCuts(AttackHit& hit);
void ManaShieldCut(AttackHit& hit);
// Two users both in a chaos castle or both on map 97 deal half.
void PvpMapCut(AttackHit& hit);
void SiegeSideCut(AttackHit& hit);
// A user's hit on a siege gate or statue (277, 283).
void SiegeGateCut(AttackHit& hit);
// Duel, gens and class rates; never below 0.
void DuelGensAndClassRates(AttackHit& hit);
// The damage reaches the target's shield and life.
void Deal(AttackHit& hit);

// Delivery.
// A monster target is told of the hit, remembers its attacker and adds aggro.
void MonsterLearnsOfHit(AttackHit& hit);
// The self-defence right the hit earns against its victim (the owner of a summoned target).
void MarkSelfDefense(AttackHit& hit);
// The target's damage reflection goes back to the attacker.
void ReflectDamage(AttackHit& hit);
// An attacker left without life starts to die by the target.
void DieByTarget(AttackHit& hit);
}
