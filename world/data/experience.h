#pragma once
// Experience of a kill and the level-up: what every attacker of a dead monster earns alone, in a party or by
// the monster's experience level, the single level-up step that follows every addition, and the spending of
// level-up points on stats.
#include <cstdint>

struct OBJECT_DATA;

// Kind texts of the experience log line.
constexpr const char* EXP_KIND_SINGLE = "Single";
constexpr const char* EXP_KIND_PARTY = "PARTY EXP";

// The experience was already added. 1 when the gain needs the normal experience message; 0 when a
// level-up or the level cap answered it. At most one level per call: what exceeds the threshold is dropped.
int gObjCheckLevelUp(OBJECT_DATA* lpObj, int64_t gain, int monsterClass, const char* kind);
// What a new level (or master level) gives after the recalculation: the class's life and mana of a level on the
// maxima, life, mana and shield full, and the refill told to the user.
void gObjGrowMaximaOfLevel(OBJECT_DATA& lpObj);
// One level up from the next-level experience: points, maxima, next threshold and the level-up message.
void gObjRaiseOneLevel(OBJECT_DATA& lpObj);
// An event reward's experience: added while the sum stays below the next threshold, else one level up with what
// passes the threshold dropped, as any gain of experience gives. true when the level rose.
bool gObjAddRewardExperience(OBJECT_DATA& lpObj, uint64_t gain);
// stat 0 strength, 1 dexterity, 2 vitality, 3 energy, 4 command; 1 when a point was spent.
int gObjSpendLevelUpPoint(int stat, OBJECT_DATA* lpObj);

// Every attacker of the monster's hit-damage list earns by his share of the damage; sets the monster's zen.
void gObjSoloExperience(OBJECT_DATA* lpMonster, OBJECT_DATA* lpKiller, int damage, int damageFlag);
// The killer's party shares the kill; sets the monster's zen.
void gObjPartyExperience(OBJECT_DATA* lpKiller, OBJECT_DATA* lpMonster, int damage, int damageFlag);
// The experience of a monster whose MonsterExpLevel is above 0, for every attacker and party of its list.
void gObjShareLevelExperience(OBJECT_DATA* lpMonster, OBJECT_DATA* lpKiller, int damage);

// The experience one attacker earns and is given; the zen out-value is his share before the rates. A
// cleared message flag means the gain was answered otherwise (level-up, cap, refusal).
uint32_t gObjMonsterExpSingle(OBJECT_DATA* lpObj, OBJECT_DATA* lpMonster, int damage, int maxLife, bool& sendMessage,
                              int& zen);
// The MonsterExpLevel experience of one attacker without party; sends its kill message with killerDamage.
uint32_t gObjLevelExpSingle(OBJECT_DATA* lpObj, OBJECT_DATA* lpMonster, int damage, int maxLife, bool& sendMessage,
                            int killerDamage);
// The MonsterExpLevel experience of a party whose members dealt partyDamage together.
void gObjLevelExpParty(int partyNumber, int killerIndex, OBJECT_DATA* lpMonster, int partyDamage, int maxLife,
                       int killerDamage);

// The formulas, in 32-bit integers with division toward zero.
// Base experience of a monster level for a player of level plus master level, before the boost.
int gObjKillExperienceBase(int monsterLevel, int playerLevel);
// The boost: 0 and below give 0, 1 stays 1, else e + (e / 2) / 2.
int gObjKillExperienceBoost(int e);
// A set party: its member classes (bit per class 0-7) hold one of the four class triples.
bool gObjIsSetParty(uint32_t classMask);
// The party experience percent of a party of that many counted members (2-5), as the settings pick it.
int gObjPartyExpRate(int count, bool setParty);
// The fixed party factor of the MonsterExpLevel experience.
double gObjLevelExpPartyFactor(int count, bool setParty);
// The multiplier of all experience rates for the player (experience settings, VIP, bonus event, map).
float gObjExperienceRate(const OBJECT_DATA& lpObj);
// The experience while crywolf is lost with its penalty on: reduced by the penalty rate; else unchanged.
uint32_t gObjApplyCrywolfPenalty(uint32_t experience);
// A level of 400 or more with the second class change: the master experience applies.
bool gObjIsMasterLevel(const OBJECT_DATA& lpObj);
// The monster's experience level (MonsterExpLevel of its attribute row).
int32_t& gObjMonsterExpLevel(OBJECT_DATA& lpObj);
