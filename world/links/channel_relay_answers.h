#pragma once
// Whispers and disconnect orders relayed between the world servers of a group.
#include <cstdint>

// The world servers of this server's map-server group, as the storage service last counted them (C3 01).
extern int32_t MapSvrGroupServerCount;

void DGWhisperOtherChannelRecv(const uint8_t* frame, int size);
void DGWhisperResponseRecv(const uint8_t* frame, int size);
void DGDisconnectOtherChannelRecv(const uint8_t* frame, int size);
