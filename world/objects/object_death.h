#pragma once
// The one place where damage is settled and where death runs: the hit display, the kill credit, the death
// hooks of the features in their fixed order, the penalties and player-kill rules, experience, and the
// marks that the state pass takes the dead object through its respawn with.
#include "world/data/moments.h"

#include <cstdint>
#include <optional>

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

// The object's own steps of a death, on the death moments' lists between the events' steps.
// The kill's credit to the quests and the pexi, and the monster's death message (the boss notice off the
// siege world).
void gObjMonsterKillCredit(Death& death);
// The killer hunts off murder points.
void gObjHuntingPkPoints(Death& death);
// The killing player's recovery, due 2 s on.
void gObjKillRecoveryDue(Death& death);
// The victim is dead: its state, the guild war's and the duel's marks, and the death to those who see it.
void gObjDeathShown(Death& death);
// The experience of the kill; the death ends here for a victim that gives none.
std::optional<DeathEndsHere> gObjKillExperience(Death& death);

// The object's own steps of a player's death: the penalties, the player-kill rules, the summon sent away and
// the quest's kill.
void gObjPlayerDeathSteps(Death& death);
