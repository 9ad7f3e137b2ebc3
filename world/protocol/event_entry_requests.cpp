#include "world/protocol/event_entry_requests.h"

#include "common/log.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/frame/client_engine.h"
#include "world/frame/config_read.h"
#include "world/objects/object_data.h"
#include "world/objects/object_table.h"

#include <array>

namespace
{
enum EventKind : uint8_t
{
    KIND_DEVIL_SQUARE = 1,
    KIND_BLOOD_CASTLE = 2,
    KIND_CHAOS_CASTLE = 4,
    KIND_ILLUSION_TEMPLE = 5,
    KIND_CHAOS_CASTLE_SURVIVAL = 6,
};

// The time query's PK refusal: the event's message number and log line.
struct PkRefusal
{
    uint8_t kind;
    uint16_t message;
    const char* log;
};
constexpr PkRefusal kPkRefusals[] = {
    {KIND_DEVIL_SQUARE, 55, "[PK User][DevilSquare] [%s][%s] Move Fail [PK Level:%d]"},
    {KIND_BLOOD_CASTLE, 56, "[PK User][BloodCastle] [%s][%s] Move Fail [PK Level:%d]"},
    {KIND_CHAOS_CASTLE, 57, "[PK User][ChaosCastle] [%s][%s] Move Fail [PK Level:%d]"},
    {KIND_CHAOS_CASTLE_SURVIVAL, 57, "[PK User][Chaos Castle Survival] [%s][%s] Move Fail [PK Level:%d]"},
};

bool RefusedForPk(const OBJECT_DATA& o, uint8_t kind)
{
    for (const PkRefusal& r : kPkRefusals)
    {
        if (r.kind != kind || o.PkLevel <= 3)
            continue;
        if (kind != KIND_CHAOS_CASTLE_SURVIVAL && gConfigread.CanEnterEventWithPK == 1)
            return false;
        const uint8_t refusal[7] = {0xC1, 0x07, 0xF3, 0x40, static_cast<uint8_t>(r.message & 0xFF),
                                    static_cast<uint8_t>(r.message >> 8), 0x00};
        ClientPacketSend(o.m_Index, refusal, sizeof(refusal));
        gLog.LogAdd(r.log, o.AccountID, o.Name, o.PkLevel);
        return true;
    }
    return false;
}
}

void CGDevilSquareEntryRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): devil square and chaos castle entry (client protocol); the frame is dropped until then.
}

void CGEventTimeQueryRecv(const uint8_t* packet, int length, int index)
{
    if (length < 5)
    {
        gLog.LogAdd("[EventTime] time query of %d bytes refused (5 expected)", length);
        return;
    }
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER)
        return;
    const OBJECT_DATA& o = gObj[index];
    const uint8_t kind = packet[3];
    if (RefusedForPk(o, kind))
        return;
    std::array<uint8_t, 7> answer = {0xC1, 0x07, 0x91, kind, 0, 0, 0};
    switch (kind)
    {
    case KIND_DEVIL_SQUARE:
        answer[4] = static_cast<uint8_t>(g_DevilSquare.GetRemainTime());
        break;
    case KIND_BLOOD_CASTLE:
    {
        const int castle = packet[4];
        if (castle >= BLOODCASTLE_COUNT)
            break;
        const BLOODCASTLE_DATA& c = g_BloodCastle.Castle(castle);
        answer[4] = c.State == BC_STATE_EMPTY && c.EntryOpen != 0
                        ? static_cast<uint8_t>(g_BloodCastle.UserCount(castle))
                        : static_cast<uint8_t>(g_BloodCastle.GetMinutesToNextStart(castle));
        break;
    }
    case KIND_CHAOS_CASTLE:
    {
        const int castle = g_ChaosCastle.GetCastleIndexByUserLevel(index, o.Class);
        if (castle < 0)
            return;
        const ChaosCastleData& c = g_ChaosCastle.Castle(castle);
        if (c.State != CC_STATE_CLOSED || c.EntryOpen == 0)
        {
            const int32_t minutes = g_ChaosCastle.GetMinutesToNextStart(castle);
            answer[4] = static_cast<uint8_t>(minutes >> 8);
            answer[6] = static_cast<uint8_t>(minutes);
        }
        answer[5] = static_cast<uint8_t>(c.CurUsers);
        break;
    }
    case KIND_ILLUSION_TEMPLE:
        if (g_IllusionTempleEvent.Enable != 0)
            answer[4] = g_IllusionTempleEvent.FirstTemple().GetMinutesToNextStart();
        break;
    default:
        break;
    }
    ClientPacketSend(index, answer.data(), static_cast<int>(answer.size()));
}

void CGChaosCastleEntryRecv(const uint8_t* packet, int length, int index)
{
    g_ChaosCastle.CGChaosCastleEntryRecv(packet, length, index);
}

void CGChaosCastlePositionRecv(const uint8_t* /*packet*/, int /*length*/, int index)
{
    g_ChaosCastle.CGChaosCastlePositionRecv(index);
}

void CGBloodCastleEnterRecv(const uint8_t* packet, int length, int index)
{
    g_BloodCastle.CGBloodCastleEnterRecv(packet, length, index);
}
