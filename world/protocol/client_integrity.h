#pragma once
// Client integrity messages: the executable checksum answer (03), the live report (0E) and the packet
// checksum slots (72).
#include <cstdint>

void CGCheckSumExeRecv(const uint8_t* packet, int length, int index);
void CGLiveClientRecv(const uint8_t* packet, int length, int index);

// The packet checksums a client reports, slot by slot.
class CPacketCheckSum
{
public:
    CPacketCheckSum() = default;
    virtual ~CPacketCheckSum() = default;
    CPacketCheckSum(const CPacketCheckSum&) = delete;
    CPacketCheckSum& operator=(const CPacketCheckSum&) = delete;

    void Insert(int index, int slot, uint32_t value);
};

extern CPacketCheckSum gPacketCheckSum;
