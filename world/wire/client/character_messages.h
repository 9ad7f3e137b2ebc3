#pragma once
// The character window's messages: level-up, one inventory slot, the PK level,
// the skill list, the appearance, a summon's life, the option block and the money.
#include <cstdint>

struct OBJECT_DATA;

// C1 20 F3 05 to the user, then the level-up effect.
void GCLevelUpSend(OBJECT_DATA* lpObj);
// C1 11 F3 14; nothing for an empty position.
void GCInventoryItemOneSend(int index, int position);
// C1 07 F3 08 to the user and his viewport.
void GCPkLevelSend(int index, uint8_t pkLevel);
// C2 F3 11 with one entry (0xFE added, 0xFF removed).
void GCSkillAddSend(int index, uint8_t position, int skill, uint8_t level);
void GCSkillDeleteSend(int index, uint8_t position, int skill, uint8_t level);
// C2 F3 11 with the listed skills of the user.
void GCSkillListSend(int index);
// C1 18 F3 13 to the viewport only, after the block is rebuilt from the equipment.
void GCAppearanceChangeSend(int index);
// C1 05 F3 20: the summon's life in percent.
void GCSummonLifePercentSend(int index, int maximum, int value);
// F3 30 (36 bytes): the option block the client stores.
void GCSkillKeyRecv(const uint8_t* packet, int length, int index);
// C1 24 F3 30 with the stored option block.
void GCOptionDataSend(int index, const uint8_t* skillKey, uint8_t gameOption, uint8_t qKey, uint8_t wKey, uint8_t eKey,
                      uint8_t chatWindow, uint8_t rKey, int32_t qwerLevel);
// C3 12 22 FE with the money, high byte first.
void GCMoneySend(int index, uint32_t money);

// C1 12 25 with the object, the 12-byte item and the position, to the viewport.
void GCEquipmentChangeSend(int index, int position);
// C3 11 24 (result, position, the 12-byte item) to the player.
void GCItemMoveResultSend(int index, uint8_t result, uint8_t position, const uint8_t* item);
// C1 06 64 (own guild's score, the enemy's) of the running guild war.
void GCGuildWarScoreSend(int index);
// C1 0C 63 (result, the first 8 bytes of the enemy guild's name).
void GCGuildWarEndSend(int index, uint8_t result, const char* enemyGuildName);
