#pragma once
// What death does to players: the penalties of a dying player (item, experience and zen loss by PK level),
// the player-kill status of a killer, murder points worked off by hunting, the self-defence rights that
// decide whether a kill is a murder, and the recovery a player gets for a kill.
#include "world/data/moments.h"

#include <cstdint>
#include <optional>

struct OBJECT_DATA;

// PK levels: 1 and 2 hero, 3 commoner, 4 warned, 5 and 6 murderer.
constexpr uint8_t PK_LEVEL_HERO_1 = 1;
constexpr uint8_t PK_LEVEL_COMMONER = 3;
constexpr uint8_t PK_LEVEL_WARNED = 4;
constexpr uint8_t PK_LEVEL_MURDERER_1 = 5;
constexpr uint8_t PK_LEVEL_MURDERER_2 = 6;

// A self-defence right lasts this long after the hit that set or refreshed it.
constexpr uint32_t SELF_DEFENSE_MS = 60000;

void gObjUserDie(OBJECT_DATA* lpObj, OBJECT_DATA* lpKiller);
void gObjSetPkKiller(OBJECT_DATA* lpKiller, OBJECT_DATA* lpVictim, int damageType);
void gObjPkPointsFromHunting(OBJECT_DATA* lpKiller, int monsterLevel);
// the recovery of a kill (object message 3)
void gObjKillRecovery(OBJECT_DATA* lpObj, OBJECT_DATA* lpKilled);

void gObjAddSelfDefenseTarget(OBJECT_DATA* lpAggressor, int victimIndex);
// expires the object's self-defence rights
void gObjExpireSelfDefense(OBJECT_DATA* lpObj);
bool gObjHasSelfDefenseEntry(const OBJECT_DATA* lpObj, int index);

// The PK level a PK count leads to; the level unchanged for counts -1 and -2.
uint8_t gObjPkLevelOfCount(int pkCount, uint8_t current);
// The user's PK level into his party's member record, and the party's PK figures recounted.
void gObjUpdatePartyPkLevel(const OBJECT_DATA& o);
// The PK level that counts for a victim: its party's when that is 5 or more, else its own.
uint8_t gObjEffectivePkLevel(const OBJECT_DATA& lpObj);

// The chaos castles and the survival map: a death there costs nothing (a step of the death-penalty exemption).
std::optional<PenaltySpared> gObjChaosMapsSpareDeath(OBJECT_DATA& victim, OBJECT_DATA& killer);
