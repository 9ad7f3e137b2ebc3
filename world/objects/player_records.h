#pragma once
// Small services around a player's record: the experience table of ordinary levels, the character-save
// log lines and the excellent-option flags they print, the two request options, the duel-pair test, the
// mastery-item code change and the zen-loss rate of a PK level.
#include <array>
#include <cstdint>
#include <memory>

struct OBJECT_DATA;
class CItem;
class CNamedLogFile;

// "CHAR_SAVE_LOG", opened by the first per-second pass.
extern std::unique_ptr<CNamedLogFile> gCharSaveLog;

constexpr int MAX_CHARACTER_LEVEL = 400;

// Entry L (1-400): the total experience that ends level L; entry 0 is 0. Built at start-up.
extern std::array<uint32_t, MAX_CHARACTER_LEVEL + 1> gLevelExperience;
// Builds the table and logs every level from 256 on.
void gObjSetExperienceTable();
// The entry of a level; levels outside 0-400 read the nearest end.
uint32_t gObjLevelExperience(int level);

void gObjLogSkills(const OBJECT_DATA* lpObj);
void gObjLogCharInfoSave(const OBJECT_DATA* lpObj);
// mode 1: the inventory as it entered the world ("User Connect Inventory Save Start"), 0 a save.
void gObjLogInventoryItems(const OBJECT_DATA* lpObj, int mode);
void gObjLogWarehouseItems(const OBJECT_DATA* lpObj);
// Every item of the chaos box of a user who leaves with it open, into the main log.
void gObjLogChaosBoxItems(const OBJECT_DATA* lpObj);
// Bytes 0-5: 1 for the excellent bits 0x20, 0x10, 0x08, 0x04, 0x02, 0x01; all 0 for a socket item.
void GetItemExcellentOptionList(uint8_t (&out)[8], const CItem& item);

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
