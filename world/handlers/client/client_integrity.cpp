#include "world/handlers/client/client_integrity.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/checksum_table.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/join_senders.h"

#include <algorithm>

CPacketCheckSum gPacketCheckSum;

namespace
{
#pragma pack(push, 1)
struct PMSG_CHECKSUM_EXE
{
    PBMSG_HEAD h;
    uint8_t gap;
    uint32_t value;
};
static_assert(sizeof(PMSG_CHECKSUM_EXE) == 8);

struct PMSG_LIVE_CLIENT
{
    PBMSG_HEAD h;
    uint16_t high;
    uint16_t low;
};
static_assert(sizeof(PMSG_LIVE_CLIENT) == 7);
#pragma pack(pop)

constexpr int kLiveReportsPerValue = 45;
constexpr int kAgreeingSamples = 99;
} // namespace

void CGCheckSumExeRecv(const uint8_t* packet, int length, int index)
{
    const auto* answer = ClientFrameAs<PMSG_CHECKSUM_EXE>(packet, length, index, "CGCheckSumExeRecv");
    if (answer == nullptr || !gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER)
        return;
    if (gConfigArdo.CheckSumCheck == 0)
    {
        o.CheckSumPending = 0;
        return;
    }
    if (o.CheckSumTableIndex >= CHECKSUM_TABLE_SIZE)
    {
        gLog.LogAdd("error-L1 : [%s][%s] CheckSum-Exe error", o.AccountID, o.Name);
        GCAntiHackKickSend(index);
        return;
    }
    const uint32_t expected = CheckSumTable[o.CheckSumTableIndex];
    if (answer->value != expected)
    {
        gLog.LogAdd("error-L1 : CheckSum-Exe error %d %d %d [%s]", static_cast<int>(expected),
                    static_cast<int>(answer->value), o.CheckSumTableIndex, o.AccountID);
        GCAntiHackKickSend(index);
        return;
    }
    o.CheckSumPending = 0;
}

void CGLiveClientRecv(const uint8_t* packet, int length, int index)
{
    const auto* report = ClientFrameAs<PMSG_LIVE_CLIENT>(packet, length, index, "CGLiveClientRecv");
    if (report == nullptr || !gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected > PLAYER_CONNECTED)
        o.LastLiveTick = GetTickCount();
    if (o.ClientTickCheck == 0)
        return;
    const uint32_t value = (static_cast<uint32_t>(report->high) << 16) | report->low;
    ++o.ClientTickReportCount;
    if (o.ClientTickReportCount > kLiveReportsPerValue)
    {
        o.ClientTickValue = value;
        o.ClientTickReportCount = 0;
    }
}

void CPacketCheckSum::Init()
{
    // The packet checksums are learned from the clients after every load: the executable checksum table
    // holds other values and never settles a slot.
    Reset();
}

void CPacketCheckSum::Reset()
{
    for (auto& row : samples_)
        row.fill(0);
    count_.fill(0);
    learned_.fill(0);
    expected_.fill(0);
    complete_ = 0;
}

void CPacketCheckSum::Insert(int index, int slot, uint32_t value)
{
    if (slot < 0 || slot >= PACKET_CHECKSUM_SLOTS)
    {
        gLog.LogAdd("PacketCheckSum : Invalid FuncIndex : %d, %d", index, slot);
        return;
    }
    if (Compare(index, slot, value) == 0)
        return;
    const size_t s = static_cast<size_t>(slot);
    if (complete_ != 0 || learned_[s] != 0)
        return;
    samples_[s][static_cast<size_t>(count_[s] % PACKET_CHECKSUM_SAMPLES)] = static_cast<int32_t>(value);
    ++count_[s];
    gLog.LogAdd("Insert PacketCheckSum %d, %d,%d", slot, count_[s], static_cast<int>(value));
    if (count_[s] > PACKET_CHECKSUM_SAMPLES - 1)
        InitCheck(slot);
}

int CPacketCheckSum::Compare(int index, int slot, uint32_t value)
{
    if (!gObjIndexInRange(index))
        return 0;
    if (complete_ != 0 && slot >= 0 && slot < PACKET_CHECKSUM_SLOTS && expected_[static_cast<size_t>(slot)] != value)
    {
        const OBJECT_DATA& o = gObj[index];
        gLog.LogAdd("PacketCheckSum : Compare Fail : [%d][%s][%s] (%d,%d)", index, o.AccountID, o.Name, slot,
                    static_cast<int>(value));
        if (gDisconnectHackUser != 0)
            gObjBeginClose(index, 0);
    }
    return 1;
}

void CPacketCheckSum::InitCheck(int slot)
{
    if (slot < 0 || slot >= PACKET_CHECKSUM_SLOTS)
        return;
    const auto& samples = samples_[static_cast<size_t>(slot)];
    const int same = static_cast<int>(std::count(samples.begin(), samples.end(), samples[0]));
    if (same < kAgreeingSamples)
        return;
    learned_[static_cast<size_t>(slot)] = 1;
    for (int s = 0; s < PACKET_CHECKSUM_SLOTS; ++s)
        expected_[static_cast<size_t>(s)] = static_cast<uint32_t>(samples_[static_cast<size_t>(s)][0]);
    const bool all = std::all_of(learned_.begin(), learned_.end(), [](int32_t l) { return l != 0; });
    if (!all)
        return;
    complete_ = 1;
    gLog.LogAdd("Complete Init Checksum");
    for (int s = 0; s < PACKET_CHECKSUM_SLOTS; ++s)
        gLog.LogAdd("%d, %d", s, static_cast<int>(expected_[static_cast<size_t>(s)]));
}
