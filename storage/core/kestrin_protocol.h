#pragma once
// The storage service (KestrinStorageProtocol, service type 2): its database connections and the
// dispatch of every storage frame by head code.
#include <cstdint>

class CKestrinProtocol
{
public:
    // Opens the storage service's connections in their order; 1 when all opened.
    int Connect();
    // The protocol handler of storage-service connections (the five storage queues).
    void ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size);
};

extern CKestrinProtocol gKestrinProtocol;
