#pragma once
// The crywolf state relayed and loaded through the storage service.
#include <cstdint>

void DGCrywolfSyncRecv(const uint8_t* frame, int size);
void DGCrywolfInfoLoadRecv(const uint8_t* frame, int size);
