#pragma once
// The object effect and the picked-up item shown to the party.

class CItem;

// C1 06 48 (player index, effect) to the player's viewers, and to the player too for effect 17.
void GCObjectEffectSend(int index, int effect);
// C1 10 47 to the player's party: the item a member picked up.
void GCPartyItemInfoSend(int index, const CItem& item);
