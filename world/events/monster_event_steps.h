#pragma once
// The events' steps for the monsters of their maps and classes, registered in the moment table: what the monster
// code leaves to an event's boss, gate, ball or list when its monster acts, attacks, comes back or casts.
#include "world/data/moments.h"

#include <cstdint>
#include <optional>
#include <vector>

struct OBJECT_DATA;
struct MonsterSpawnSpot;

// --- a monster's tick ---
std::optional<EventSaysYes> FereaBossTakesTick(OBJECT_DATA& o);
std::optional<EventSaysYes> NixiesLakeBossTakesTick(OBJECT_DATA& o);
// The Kalima gates (attribute 58 the next map's) vanish when due.
void KalimaGateTick(OBJECT_DATA& o);
// The soccer ball (200): a goal brings it back to the middle; no goal ends the tick.
std::optional<bool> BattleSoccerBallAct(OBJECT_DATA& o);
// The imperial guardian's monsters (504-521) move by their zone.
std::optional<bool> ImperialGuardianMonsterAct(OBJECT_DATA& o);
// The castle's mercenaries (286, 287) choose their action.
void MercenaryAct(OBJECT_DATA& o);
// On the doppelganger maps (82-90) a monster may reach the magic circle.
void DoppelgangerMagicCircle(OBJECT_DATA& o);

// --- a boss's attack and a follower's target ---
std::optional<EventSaysYes> CoreMagriffiBossAttack(OBJECT_DATA& o, OBJECT_DATA& t);
std::optional<EventSaysYes> FereaBossAttack(OBJECT_DATA& o, OBJECT_DATA& t);
std::optional<EventSaysYes> NixiesLakeBossAttack(OBJECT_DATA& o, OBJECT_DATA& t);
// On the imperial maps a follower fights only while alive, and only the zone's attackable monsters.
std::optional<EventSaysYes> ImperialGuardianRefusesTarget(OBJECT_DATA& o, int found);
// On the obelisk war's server a follower's owner may attack only the obelisks his side may.
std::optional<EventSaysYes> ArcaBattleRefusesTarget(OBJECT_DATA& o, int found);

// --- a boss's idle act and a lost target ---
// The idle refill and timers of the Core Magriffi boss (716) and its illusions (717, 718).
void CoreMagriffiIdle(OBJECT_DATA& obj);
void CoreMagriffiOnIdle(OBJECT_DATA& o);
void FereaBossOnIdle(OBJECT_DATA& o);
void FereaBossOnTargetLost(OBJECT_DATA& o);

// --- a monster comes back ---
// The battle core's boss is no longer weakened.
void CoreMagriffiOnBossRespawn(OBJECT_DATA& o);
void DragonEventForgets(int index, bool& forgotten);
void AttackEventForgets(int index, bool& forgotten);
void EledoradoForgets(int index, bool& forgotten);
// The devil squares (maps 9, 32): the cell of the monster's square and spot.
std::optional<EventSaysYes> DevilSquareRespawnCell(OBJECT_DATA& o, int16_t& x, int16_t& y);
std::optional<EventRespawn> EventMonSetBaseRespawn(OBJECT_DATA& o);
std::optional<EventRespawn> InvasionRespawn(OBJECT_DATA& o);
// The blood castles' fixed monsters, in the monster file's order.
void BloodCastleSpawnSpots(std::vector<MonsterSpawnSpot>& spots);

// --- a monster's skills ---
std::optional<int> FereaBossSkillChoices(int bossIndex);
std::optional<EventSaysYes> NixiesLakeIceSquarePhase();
// Ferea's land mines (30), whirlwind (31) and roar (32).
void FereaBossSkillElement(OBJECT_DATA& m, OBJECT_DATA& t, int kind);
// The lake boss's ice breath (36).
void NixiesLakeSkillElement(OBJECT_DATA& m, OBJECT_DATA& t, int kind);
