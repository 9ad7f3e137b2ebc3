#pragma once
// What happened in a fight, told to the clients: hits, kills, deaths, actions, skill use and buff states.
#include <cstdint>

struct OBJECT_DATA;

// C1 14 DF to the target and to the attacker (a summon's summoner stands in its place); an interrupting
// hit stops a walking user target.
void GCDamageSend(int attacker, int target, int damage, int interrupt, int damageKind, int shieldDamage,
                  uint8_t extraCode);
// C1 10 D8 to the target and to the attacker.
void GCElementalDamageSend(int attacker, int target, int damage, uint8_t element, uint8_t kind);
// C3 0C 9C to the user.
void GCKillExpSend(int index, int monster, uint32_t experience, int damage, int flag);
// C1 09 17 (the dead object, the skill, the killer) to its viewport and to itself when a user.
void GCObjectDieSend(OBJECT_DATA* lpObj, int index, int skill, int killer);
// C1 09 18 to the object's viewport only; the direction is the object's.
void GCActionSend(OBJECT_DATA* lpObj, uint8_t action, int index, int target);
// C3 09 19 to itself and the viewport (not the viewport on the chaos-castle maps for some skills).
void GCMagicAttackSend(OBJECT_DATA* lpObj, int skill, int target, int flag);
// C3 09 4A to itself and the viewport.
void GCRageAttackSend(OBJECT_DATA* lpObj, int skill, int target);
// C1 07 1B to itself and the viewport.
void GCMagicCancelSend(OBJECT_DATA* lpObj, int skill);
// C1 0A 69 to the monster's viewport (and to itself when a user).
void GCMonsterSkillSend(OBJECT_DATA* lpObj, OBJECT_DATA* target, int skill);
// C1 07 07 to itself and the viewport, only to itself on the chaos-castle maps.
void GCBuffStateSend(OBJECT_DATA* lpObj, uint8_t code, uint8_t buff);

// Maps 18-23, 53 and 97.
bool IsChaosCastleMapSet(int map);
