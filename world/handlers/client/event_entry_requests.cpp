#include "world/handlers/client/event_entry_requests.h"

#include "common/log.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/party.h"

#include <array>

namespace
{
constexpr int kInvitationCode = ItemCode(14, 19);
constexpr int kTicketWithUsesCode = ItemCode(13, 46);
constexpr int kDevilSquareWindow = 12;
constexpr int kDefaultSquareGate = 61;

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

void CGDevilSquareEntryRecv(const uint8_t* packet, int length, int index)
{
    if (length < 5)
    {
        gLog.LogAdd("[DevilSquare] entry request of %d bytes refused (5 expected)", length);
        return;
    }
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER || gObj[index].pInventory == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.m_IfState.use != 0 && o.m_IfState.type != kDevilSquareWindow)
        return;
    const auto answer = [index](uint8_t result) {
        const uint8_t frame[4] = {0xC1, 0x04, 0x90, result};
        ClientPacketSend(index, frame, sizeof(frame));
    };
    const int pk = gParty.IsParty(o.PartyNumber) ? gParty.GetPartyPkLevel(o.PartyNumber) : o.PkLevel;
    if (gConfigread.CanEnterEventWithPK != 1 && pk > 4)
        return answer(6);
    const int square = packet[3];
    const int position = packet[4] - 12;
    if (position < 0 || position > 203 || square > DEVIL_SQUARE_COUNT - 1)
        return answer(1);
    if (g_EventMapPointIntegration.LimitApplies(EVENT_MAP_DEVIL_SQUARE))
    {
        const uint8_t count = o.EnterCount.DevilSquare;
        if (count >= g_EventMapPointIntegration.DevilSquare.Limit)
        {
            gLog.LogAdd("[DevilSquare] [%s][%s]  EnterLimit Over [%d][%d][%d], Count:[%d]", o.AccountID, o.Name,
                        o.Class, o.Level, square + 1, count);
            return answer(8);
        }
        if (o.EnterCount.Loaded == 0)
        {
            gLog.LogAdd("[DevilSquare] [%s][%s]  EnterLimit Info Not recieved [%d][%d][%d]", o.AccountID, o.Name,
                        o.Class, o.Level, square + 1);
            g_EventMapPointIntegration.Get_EventMapEnterCount(index);
            return answer(7);
        }
    }
    if (g_DevilSquare.State != DS_STATE_OPEN)
        return answer(2);
    if (g_DevilSquare.Grounds[square].UserCount >= g_DevilSquare.MaxPlayerPerRoom)
        return answer(5);
    CItem& ticket = o.pInventory[position];
    const bool invitation = ticket.m_Code == kInvitationCode;
    const bool withUses = ticket.m_Code == kTicketWithUsesCode && ticket.m_Durability > 0.0f;
    if (!invitation && !withUses)
        return answer(1);
    const int ticketLevel = withUses ? 10 : ticket.m_Level;
    if (invitation && ticketLevel != 0 && ticketLevel != 10 && ticketLevel != square + 1)
        return answer(1);
    int gate = -1;
    const int byLevel = g_DevilSquare.GetSquareIndexByUserLevel(index, gate);
    if (byLevel < 0)
        return;
    if (gate <= 0)
        gate = kDefaultSquareGate;
    const int chosen = ticketLevel == 10 ? byLevel : square;
    if (chosen != byLevel)
        return answer(byLevel > chosen ? 3 : 4);
    if (invitation || ticket.m_Durability == 1.0f)
    {
        gObjInventoryDeleteItem(index, position);
        GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
        answer(0);
    }
    else
    {
        ticket.m_Durability -= 1.0f;
        GCItemDurabilitySend(index, static_cast<uint8_t>(position), static_cast<uint8_t>(ticket.m_Durability));
    }
    g_DevilSquare.AdmitUser(index, chosen, gate);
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
