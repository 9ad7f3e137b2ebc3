#pragma once
// The one place where damage is settled and where death runs: the hit display, the kill credit, the death
// hooks of the features in their fixed order, the penalties and player-kill rules, experience, and the
// marks that the state pass takes the dead object through its respawn with.
#include <cstdint>

struct OBJECT_DATA;

// Damage kinds: how a hit that does not kill is shown.
constexpr int DAMAGE_KIND_NORMAL = 0;
constexpr int DAMAGE_KIND_VICTIM_ONLY = 1;
constexpr int DAMAGE_KIND_FIXED_5 = 2;
constexpr int DAMAGE_KIND_FIXED_6 = 3;
constexpr int DAMAGE_KIND_BOTH = 4;

// How an object died (KillerType; guild war 2 and duel 3 with the state pass that reads them).
constexpr uint8_t KILLER_TYPE_PLAYER = 0;
constexpr uint8_t KILLER_TYPE_MONSTER = 1;

void gObjLifeCheck(OBJECT_DATA* lpVictim, OBJECT_DATA* lpAttacker, int damage, int damageKind, int damageFlag,
                   int damageType, int skill, int shieldDamage, int elemental);

// The object credited with a kill by this attacker: a summon's owner, a buff field's owner, or the attacker.
OBJECT_DATA* gObjCreditedKiller(OBJECT_DATA* lpAttacker);

// The steps of a death that depend on the victim's kind, in their order; false when the death ends there.
bool gObjMonsterVictimSteps(OBJECT_DATA& victim, OBJECT_DATA& attacker, OBJECT_DATA& killer);
void gObjPlayerVictimSteps(OBJECT_DATA& victim, OBJECT_DATA& attacker, OBJECT_DATA& killer, int damageType);
