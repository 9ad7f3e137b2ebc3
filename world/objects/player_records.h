#pragma once
// Small services around a player's record: the experience table of ordinary levels, the two request options,
// the duel-pair test, the mastery-item code change and the zen-loss rate of a PK level.
#include <array>
#include <cstdint>
#include <memory>

struct OBJECT_DATA;

constexpr int MAX_CHARACTER_LEVEL = 400;

// Entry L (1-400): the total experience that ends level L; entry 0 is 0. Built at start-up.
extern std::array<uint32_t, MAX_CHARACTER_LEVEL + 1> gLevelExperience;
// Builds the table and logs every level from 256 on.
void gObjSetExperienceTable();
// The entry of a level; levels outside 0-400 read the nearest end.
uint32_t gObjLevelExperience(int level);

// Switches the request options of a playing user (bit 1 requests, bit 2 union requests); off clears both.
void gObjSetRequestOption(int index, bool on);
void gObjSetUnionRequestOption(int index, bool on);
bool gObjIsDuelPair(int a, int b);
// Categories 7-11 with index 114-121: the code 16 lower; every other code -1.
int gObjMasteryItemCode(int code);
// The zen-loss rate of a PK level 0-6 (the second rate when secondCase is set); 0 for other levels.
int32_t GetZenLossRate(int pkLevel, int secondCase);
// The item-loss chance of a PK level 0-6 (the player-kill chance when secondCase is set); 0 for other levels.
int32_t GetItemDropRate(int pkLevel, int secondCase);
// The experience-loss rate (per mille) of a PK level 0-6 for a character level: the first range that holds
// the level; 0 for none and for other PK levels.
int32_t GetExpDecreaseRate(int pkLevel, int level);
