#pragma once
// Requests of the world server to the login service (PellamProtocol, GJ messages). Each is sent on the
// login link; nothing goes out while the link is closed.
#include "storage/core/login_messages.h"

#include <cstdint>

struct OBJECT_DATA;

// The server registration with this server's port, name, code, VIP level and machine-id limit.
PellamLoginMsg::GJServerLogin BuildPellamServerLogin();
// GJ 0x00, the server registration: client port, server name, ServerCode, the VIP level needed to log in
// and MachineIDConnectionLimitCount; the first message after every connect of the login link.
void PellamServerLoginSend();
// GJ 0x02: the slot did not take the account the login service accepted.
void GJLoginFailSend(int index, const char* account, int32_t dbNumber, int32_t userNumber);
// GJ 0x05: the user's character left (account, the character that last left the world, the object index); it goes
// once the storage service confirmed the saves sent before it (log_out_hold.h).
void GJUserCloseSend(OBJECT_DATA* lpObj);
// GJ 0x06: the VIP state of the account that the slot just took.
void GJVipStateRequestSend(int index);
// GJ 0x7A: the user asks to move to the world server of another map; while the storage link is not ready the
// move is refused at once with its failure answer (gMomentMapServerMoveRefused), the login service unasked. A
// request that went to the login link is logged, its line ending with `lineTail` (the caller's map or index).
void GJMapServerMoveSend(int index, int16_t serverCode, uint16_t map, uint8_t x, uint8_t y, int lineTail);
// GJ 0x7B: a client arrived with its move codes.
void GJMapServerAuthSend(int index, const char* account, const char* name, uint32_t tick, uint32_t code1,
                         uint32_t code2, uint32_t code3);
// GJ 0x7D: the slot's user will not take the move the login service granted with these codes (it was refused here
// after the grant): the login service forgets it, and the user may ask for another.
void GJMapServerMoveCancelSend(int index, uint32_t tick, uint32_t code1, uint32_t code2, uint32_t code3);
// GJ 0xD3: a VIP purchase of the account.
void GJSetVipSend(const char* account, uint8_t vipType, int32_t days);

// Sends the character's data to the storage service to be saved (C2 07, character_save.cpp); flag 1 for a
// map-server move, after which the object is not saved again. 1 when the save went out (or waits in the
// save queue), 0 when it was refused.
int GJSetCharacterInfo(OBJECT_DATA* lpObj, int index, int mapServerMove);
// The saves of two characters an item or money went between (a trade, a personal-shop sale), in one frame that
// the storage service stores whole or not at all (C2 0A, character_save.cpp); the rest of each character's
// saves follow as GJSetCharacterInfo sends them. A side that may not be saved now leaves both to
// GJSetCharacterInfo. 1 when the saves went out.
int GJSetCharacterPairInfo(OBJECT_DATA& first, OBJECT_DATA& second);
// The taker picked up what the giver (index and name as the ground item remembers them) dropped: both saved
// together while the giver is still in this world, the taker alone otherwise (the giver was saved as he left).
void GJSaveHandOver(int giverIndex, const char* giverName, int takerIndex);
