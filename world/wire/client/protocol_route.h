#pragma once
// Where a received client frame goes, worked out from its bytes alone: the first half of ProtocolCoreLocked,
// which any thread may run without the world lock; the second half dispatches the frame there under the lock.
// The client engine routes a read's frames before it takes the world lock.
#include "world/base/client_frame_route.h"

#include <cstdint>

// The arguments are those of ProtocolCoreLocked.
ProtocolRoute ProtocolCoreRoute(uint8_t headCode, const uint8_t* frame, int length, int enciphered);
// True for a frame whose row does nothing, for any sender in any state (no conditions, no cipher demand, a
// handler that ignores it): its dispatch would only count it against the packet limit. Any thread.
bool ProtocolRouteIgnored(const ProtocolRoute& route);
// Under the world lock: true while the dispatch of the sender's frames is watched (the protocol stalk of its
// account, the tests' record of calls), so that even an ignored frame goes through the dispatch.
bool ProtocolCoreWatched(int index);
// Under the world lock: true while the dispatch of any sender's frames may be watched.
bool ProtocolCoreWatchingAny();
// Under the world lock: ProtocolCoreLocked for a frame routed already.
void ProtocolCoreRouted(const ProtocolRoute& route, uint8_t headCode, const uint8_t* frame, int length, int index,
                        int enciphered);
