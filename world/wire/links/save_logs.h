#pragma once
// The log lines written with a character's saves: the character-save log of his figures, skills, inventory
// and warehouse, the chaos box he left with into the main log, and the excellent-option flags they print.
#include <cstdint>
#include <memory>

struct OBJECT_DATA;
class CItem;
class CNamedLogFile;

// "CHAR_SAVE_LOG", opened by the first per-second pass.
extern std::unique_ptr<CNamedLogFile> gCharSaveLog;

void gObjLogSkills(const OBJECT_DATA* lpObj);
void gObjLogCharInfoSave(const OBJECT_DATA* lpObj);
// mode 1: the inventory as it entered the world ("User Connect Inventory Save Start"), 0 a save.
void gObjLogInventoryItems(const OBJECT_DATA* lpObj, int mode);
void gObjLogWarehouseItems(const OBJECT_DATA* lpObj);
// Every item of the chaos box of a user who leaves with it open, into the main log.
void gObjLogChaosBoxItems(const OBJECT_DATA* lpObj);
// Bytes 0-5: 1 for the excellent bits 0x20, 0x10, 0x08, 0x04, 0x02, 0x01; all 0 for a socket item.
void GetItemExcellentOptionList(uint8_t (&out)[8], const CItem& item);
