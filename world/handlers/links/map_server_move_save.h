#pragma once
// A move to another world server goes ahead only once the storage service has stored the character's save for it:
// the login service's grant (JG 0x7A) sends the answered save, and the client learns the next server's address
// when the answer says that the save was written and the services confirmed the saves sent with it (his gens points
// on the extended storage link among them); the next server loads the character only after the client came,
// so it finds what was saved here. While the storage link is not ready the move is refused, and so it is when the
// save is not written, when the link closes before the answer or when the answer does not come in time: the
// character stays here as he was (the save for the move no longer forbids his later saves). Window thread, world
// lock.
#include "common/packet_frame.h"

#include <cstdint>

#pragma pack(push, 1)
// The map-server move to a client (C3 28 B1 00): the next server's address and the move's codes; all zero for a
// refused move.
struct MapServerMoveMessage
{
    PBMSG_HEAD2 h;
    char address[16];
    uint16_t port;
    int16_t group;
    uint32_t tick;
    uint32_t code1;
    uint32_t code2;
    uint32_t code3;
};
#pragma pack(pop)
static_assert(sizeof(MapServerMoveMessage) == 40);

// How long the move waits for the answer to its save.
constexpr uint32_t kMapServerMoveSaveWaitMs = 30000;

void SendMapServerMove(int index, const MapServerMoveMessage& move);
// The failure answer of a move: the empty move message, the slot's state and the notice, or at the character's
// entry the entry here after all; the move flag is cleared.
void RefuseMapServerMove(int index);
// The login service granted the move to the destination code: the character is saved for it, and the message
// goes to the client once the save is stored.
void MapServerMoveSaveAndGo(int index, const MapServerMoveMessage& move, uint16_t destinationCode);
// The storage service's answer to a move's save (C1 16 0C): the client goes once the other saves are confirmed too.
void DGCharMoveSaveResult(const uint8_t* frame, int size);
// The services confirmed saves: the moves whose saves are all stored go.
void MapServerMovesSavesConfirmed();
// The storage link closed: no move that waits is answered any more.
void MapServerMoveSavesLinkClosed();
// Once a second: the moves whose answer did not come in time.
void MapServerMoveSaveTimeouts();
// The ticket of the slot's move that waits for the answer to its save; 0 when none waits (tests).
uint32_t MapServerMoveSaveWaiting(int index);
