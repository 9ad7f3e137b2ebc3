#pragma once
// The character save to the storage service (C2 07, also declared with the login-service requests), the save
// for a move (C2 0C) and the stand-alone inventory save (C2 11); the inventory list to the client is in
// inventory_list_senders.h.
#include <cstdint>

struct OBJECT_DATA;
class CMagicInf;

namespace KsCharacterLinkMsg
{
struct CharacterSave;
}

// Fills the save of the object's character (without sending it).
void BuildCharacterSave(const OBJECT_DATA& obj, KsCharacterLinkMsg::CharacterSave& save);
// The three stored bytes of one skill slot (0xFF, 0, 0 for an empty slot).
void EncodeStoredSkill(const CMagicInf& magic, uint8_t (&out)[3]);
void GDInventorySaveSend(OBJECT_DATA* lpObj);
// True, with its line, for a character saved for his map-server move already: that save is his last.
bool SavedForMoveAlready(const OBJECT_DATA& obj, int index);
// The save of a character for its move to another world server (C2 0C): GJSetCharacterInfo with the move flag,
// but answered by the storage service with the slot and the ticket once it ran; the character's other saves go
// before it. 1 when it went out (or waits in the save queue).
int GJSetCharacterMoveInfo(OBJECT_DATA& obj, int index, uint32_t ticket);
