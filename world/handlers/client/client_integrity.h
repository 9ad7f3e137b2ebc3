#pragma once
// Client integrity messages: the executable checksum answer (03), the live report (0E) and the packet
// checksum slots (72).
#include <array>
#include <cstdint>

// C1 03: 4 the client's checksum (32-bit).
void CGCheckSumExeRecv(const uint8_t* packet, int length, int index);
// C1 0E: 3 and 5 the two words of the client's time value.
void CGLiveClientRecv(const uint8_t* packet, int length, int index);

constexpr int PACKET_CHECKSUM_SLOTS = 22;
constexpr int PACKET_CHECKSUM_SAMPLES = 100;

// The packet checksums genuine clients report, slot by slot, against which every report is held. The values
// are learned from the first clients after a load.
class CPacketCheckSum
{
public:
    CPacketCheckSum() = default;
    virtual ~CPacketCheckSum() = default;
    CPacketCheckSum(const CPacketCheckSum&) = delete;
    CPacketCheckSum& operator=(const CPacketCheckSum&) = delete;

    // Clears the learning state (every data load).
    void Init();
    // The learning state back to empty: samples, counts, learned flags and the complete flag.
    void Reset();

    // Head 72: a report of a slot's value.
    void Insert(int index, int slot, uint32_t value);
    // 1 after handling a report, 0 for an index outside the table.
    int Compare(int index, int slot, uint32_t value);
    // Settles a slot when its samples agree.
    void InitCheck(int slot);

    bool IsComplete() const { return complete_ != 0; }
    bool IsLearned(int slot) const { return slot >= 0 && slot < PACKET_CHECKSUM_SLOTS && learned_[slot] != 0; }
    uint32_t Expected(int slot) const { return slot >= 0 && slot < PACKET_CHECKSUM_SLOTS ? expected_[slot] : 0; }

private:
    std::array<std::array<int32_t, PACKET_CHECKSUM_SAMPLES>, PACKET_CHECKSUM_SLOTS> samples_{};
    std::array<int32_t, PACKET_CHECKSUM_SLOTS> count_{};
    std::array<int32_t, PACKET_CHECKSUM_SLOTS> learned_{};
    std::array<uint32_t, PACKET_CHECKSUM_SLOTS> expected_{};
    int32_t complete_ = 0;
};

extern CPacketCheckSum gPacketCheckSum;
