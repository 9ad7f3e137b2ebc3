#pragma once
// The extended storage service (QuorinProtocol, service type 3): guilds, unions, gens, matching,
// friends and mail.
#include "storage/services/gens_system.h"

#include <cstdint>

class CExKestrinProtocol
{
public:
    // Start-up: connects the service's queries and loads the guilds; 0 when off or a step failed.
    int LoadGuildData();
    // The protocol handler of extended-service connections (the extended queue).
    void ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size);
    GensSystem_EDS& Gens() { return gens_; }

private:
    GensSystem_EDS gens_;
};

extern CExKestrinProtocol gExKestrinProtocol;
