#pragma once
// Whispers and disconnect orders relayed between the world servers of a group, and the client data save.
#include <cstdint>

// The world servers of this server's map-server group, as the storage service last counted them (C3 01).
extern int32_t MapSvrGroupServerCount;

// The bytes each relay handler reads.
constexpr int kWhisperRelaySize = 126;
constexpr int kWhisperResponseSize = 9;
constexpr int kDisconnectRelaySize = 15;

void DGWhisperOtherChannelRecv(const uint8_t* frame, int size);
void DGWhisperResponseRecv(const uint8_t* frame, int size);
void DGDisconnectOtherChannelRecv(const uint8_t* frame, int size);

// The client's data block (head FB, the 255 bytes from its offset 5), stored per character by the storage
// service as C2 DF; not answered.
constexpr int kClientDataSize = 255;
constexpr int kClientDataFrameSize = 284;
void GDReqClientDataSave(int index, const uint8_t* data);
