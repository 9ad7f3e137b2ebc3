#pragma once
// The classes that bend the ordinary monster rules in the monster code itself: the Lord Silvester boss
// with its locked entrance, life phases and escorts; Kundun's refill and low-life skills; Medusa's skill
// choice; traps; and guards that speak and hunt murderers.
#include "world/objects/boss_entrance.h"

#include <cstdint>

struct OBJECT_DATA;
struct Death;

constexpr int LORD_SILVESTER_CLASS = 673;
constexpr int KUNDUN_CLASS = 275;
constexpr int MEDUSA_CLASS = 561;

// The boss's steps: respawn, each chasing act, each idle act, a life threshold passed, an escort's death,
// its own death.
void LordSilvesterRespawn(OBJECT_DATA& boss);
void LordSilvesterChasing(OBJECT_DATA& boss);
void LordSilvesterIdle(OBJECT_DATA& boss);
void LordSilvesterEnterPhase(OBJECT_DATA* boss);
void LordSilvesterEscortDied(int ownerIndex, int escortIndex);
void LordSilvesterDied();
// The lord enters his next phase at 70, 50 and 20 percent of his life (a step of a boss hit that lives).
void gObjLordPhase(OBJECT_DATA& boss);
// An escort of the lord's caravan falls (a step of a monster's death).
void gObjEscortDied(Death& death);

// Kundun's life refill, once a second with HPSec of the Kundun event file.
void KundunHpRefill(int index, int lifePerSecond);
// Kundun's extra skill requests below 1/5 and 1/25 of its life.
void gObjKundunLowLifeSkill(OBJECT_DATA* boss);
// Medusa's attack variant 1-4 for its target.
int MedusaPickSkill(OBJECT_DATA* boss);

// A trap (classes 100-110, 523, and 689 while Lord Silvester is fought) looks for a user to strike.
void gObjTrapAct(OBJECT_DATA* trap);
// A guard (247, 249) may say its line to the users that see it.
void GuardSpeak(OBJECT_DATA& guard);
