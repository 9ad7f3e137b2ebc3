#pragma once
// The character save to the storage service (C2 07, also declared with the login-service requests) and the
// stand-alone inventory save (C2 11); the inventory list to the client is in inventory_list_senders.h.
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
