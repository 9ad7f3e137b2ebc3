#pragma once
// The moments the client engine and the script host raise: the engine takes connections, reads their frames
// and closes them, the script host makes its states; the user slots, the dispatch and the exported script
// functions listen, as the registration table of the start-up layer (world/app/moment_table.cpp) orders.
#include "world/base/client_frame_route.h"
#include "world/base/moment_list.h"

#include <cstdint>

struct lua_State;

// A new connection comes from the address: whether it may take a user slot (false: it is refused as by a full
// server).
extern AskMoment<bool, const char*> gMomentConnectionAdmitted;
// A new connection takes a user slot (the socket, the address, the slot): the slot's answer, -1 when it is
// not set up.
extern AskMoment<int, int, const char*, int> gMomentClientSlotTaken;
// A connection's slot is set up: the client gets its join answer (index: the slot). Under the world lock, in the
// hold that set the slot up, before any frame of the client is read.
extern NotifyMoment<int> gMomentClientJoined;
// The close of an offline trader's connection (the kind, the slot): his shop stays and counts its close time.
extern NotifyMoment<int, int> gMomentOfflineTraderClosed;
// A new connection finds the server full (the socket): it is told so before it is closed.
extern NotifyMoment<int> gMomentServerFull;
// A connection sends more frames a second than the limit (the slot): it is told and kicked.
extern NotifyMoment<int> gMomentPacketFloodKick;
// A closed connection's socket is released: its slot is emptied.
extern NotifyMoment<int> gMomentClientSlotFreed;

// Where a client frame goes (the head code, the frame, its length, whether it came enciphered): any thread.
extern AskMoment<ProtocolRoute, uint8_t, const uint8_t*, int, int> gMomentFrameRoute;
// A frame whose route does nothing for any sender: any thread.
extern AskMoment<bool, const ProtocolRoute&> gMomentRouteIgnored;
// Under the world lock: whether the dispatch of this sender's frames is watched, and of any sender's.
extern AskMoment<bool, int> gMomentDispatchWatched;
extern AskMoment<bool> gMomentDispatchWatchingAny;
// Under the world lock: a client frame is dispatched (the head code, the frame, its length, the sender, whether
// it came enciphered); and one whose route the reading thread worked out already.
extern NotifyMoment<uint8_t, const uint8_t*, int, int, int> gMomentFrameDispatch;
extern NotifyMoment<const ProtocolRoute&, uint8_t, const uint8_t*, int, int, int> gMomentRoutedFrameDispatch;

// A script state is made: it receives the server's globals and functions.
extern NotifyMoment<lua_State*> gMomentScriptStateMade;
