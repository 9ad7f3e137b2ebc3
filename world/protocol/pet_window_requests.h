#pragma once
// Pets, riding, charms, window close and transformation skin (F3 21, 31, A7, A9, BF 20).
#include <cstdint>

void CGEnableUsePolymorphSkinrRecv(const uint8_t* packet, int length, int index);
void CGWindowCloseRecv(const uint8_t* packet, int length, int index);
void CGRavenCommandRecv(const uint8_t* packet, int length, int index);
void CGPetItemInfoRecv(const uint8_t* packet, int length, int index);
void CGInvenPetRecv(const uint8_t* packet, int length, int index);
// C1 06 48 (player index, effect) to the player's viewers, and to the player too for effect 17.
void GCObjectEffectSend(int index, int effect);

class CItem;
// C1 10 47 to the player's party: the item a member picked up.
void GCPartyItemInfoSend(int index, const CItem& item);
