#pragma once
// How players regain life, mana, BP and shield over time: four steps of the per-second pass, each
// sending the new values with the refill (life, shield) or the mana (mana, BP) message.
#include <cstdint>

struct OBJECT_DATA;

// Every third pass: mana and BP.
void gObjManaBPRegen(OBJECT_DATA* lpObj);
// Resting (every fifth pass) or item regeneration (every seventh pass), then the shield and life potion drips.
void gObjLifeRegen(OBJECT_DATA* lpObj);
// The newcomer rest; the caller checks the switch and the level limit.
void gObjNewcomerRest(OBJECT_DATA* lpObj);
// Shield over time after 10 seconds below full.
void gObjShieldRegen(OBJECT_DATA* lpObj);
