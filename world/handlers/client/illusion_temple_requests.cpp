#include "world/handlers/client/illusion_temple_requests.h"

#include "common/log.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/base/client_engine.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/party.h"

#include <cstring>

namespace
{
constexpr int kEntranceGate = 142;

#pragma pack(push, 1)
struct EntryAnswerMsg // C1 10 BF 70 / BF 71
{
    uint8_t head[4];
    uint8_t result;
    char name[11];
};
static_assert(sizeof(EntryAnswerMsg) == 16);
#pragma pack(pop)

void SendEntryAnswer(int to, uint8_t sub, uint8_t result, const char* name)
{
    EntryAnswerMsg frame{{0xC1, sizeof(EntryAnswerMsg), 0xBF, sub}, result, {}};
    std::memcpy(frame.name, name, strnlen(name, 10));
    ClientPacketSend(to, &frame, sizeof(frame));
}

// A frame shorter than the bytes its handler reads is refused with a log line.
bool Holds(int length, int needed, const char* handler)
{
    if (length >= needed)
        return true;
    gLog.LogAdd("[ ITR ] %s: a frame of %d bytes refused (%d expected)", handler, length, needed);
    return false;
}

const char* GuildName(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->GuildName : "";
}
}

void CGMatchingCancelNoticeRecv(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!gObjIndexInRange(index) || gObj[index].lpUserData == nullptr ||
        gObj[index].lpUserData->PartyMatchingRegistered == 0)
        return;
    const uint8_t frame[8] = {0xC1, 0x08, 0xEF, 0x09, 0xFF, 0xFF, 0xFF, 0xFF};
    ClientPacketSend(index, frame, sizeof(frame));
}

void CGIllusionSkillRecv(const uint8_t* packet, int length, int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("return %s %d", "protocol", __LINE__);
        return;
    }
    if (!Holds(length, 8, "CGIllusionSkillRecv"))
        return;
    const int map = gObj[index].MapNumber;
    CIllusionTempleProcess_Renewal* temple = g_IllusionTempleEvent.TempleOfMap(map);
    if (temple == nullptr)
    {
        gLog.LogAdd("ITR_UseSkill Error #2 iIndex :%d Map:%d ", index, map);
        return;
    }
    const int skill = packet[4] << 8 | packet[5];
    const int target = packet[6] << 8 | packet[7];
    temple->ITR_UseSkill(index, skill, target);
}

void CGIllusionRewardBoxRecv(const uint8_t* packet, int length, int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("return %s %d", "protocol", __LINE__);
        return;
    }
    if (!Holds(length, 4, "CGIllusionRewardBoxRecv"))
        return;
    if (packet[3] == 0x6B)
        gLog.LogAdd("[ ITL ][ ITR ][CGReq_ITL_Reward_Gem]");
    if (CIllusionTempleProcess_Renewal* temple = g_IllusionTempleEvent.TempleOfMap(gObj[index].MapNumber))
        temple->DropITR_RewardBox(index);
}

void CGIllusionRelicActionRecv(const uint8_t* packet, int length, int index)
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    if (!Holds(length, 10, "CGIllusionRelicActionRecv"))
        return;
    const int stone = packet[4] << 8 | packet[5];
    const int stoneClass = packet[6] | packet[7] << 8;
    const uint8_t phase = packet[8];
    const uint8_t act = packet[9];
    const OBJECT_DATA& o = gObj[index];
    if (stone >= ObjectTableCount() || gObj[stone].MapNumber != o.MapNumber)
        return;
    gLog.LogAdd("[ ITL ][ ITR ][ActRelicsGetOrRegister] NpcIndex:%d,byPrePacket:%d,byAct:%d,wNpcType:%d", stone, phase,
                act, stoneClass);
    g_IllusionTempleEvent.RelicsAction(stone, index, o.MapNumber, phase, act, stoneClass);
}

void CG_Req_Enter_ITR(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    auto answer = [&](uint8_t result) { SendEntryAnswer(index, 0x70, result, o.Name); };
    if (o.EventMapPoints > 0)
        o.EventMapPoints = 0;
    CIllusionTempleEvent_Renewal& event = g_IllusionTempleEvent;
    if (g_EventMapPointIntegration.LimitApplies(EVENT_MAP_ILLUSION_TEMPLE))
    {
        if (o.EnterCount.Loaded != 0 &&
            o.EnterCount.IllusionTemple >= g_EventMapPointIntegration.IllusionTemple.Limit)
            return answer(24);
        if (o.EnterCount.Loaded == 0)
            return answer(23);
    }
    const CIllusionTempleProcess_Renewal& first = event.FirstTemple();
    if (first.State != ITR_STATE_NONE || first.EntryOpen != 1)
        return answer(8);
    const int partyNumber = o.PartyNumber;
    if (partyNumber < 0)
        return answer(1);
    const PARTY_DATA* party = gParty.IsParty(partyNumber) ? gParty.Get(partyNumber) : nullptr;
    if (party == nullptr || party->Number[0] != index || party->DbNumber[0] != o.DBNumber)
        return answer(3);
    if (party->Count < 2)
        return answer(4);
    if (party->PartyPkLevel >= 5)
        return answer(12);
    int stoppedAt = index;
    if (const int result = event.ITRPartyEnterCheck(index, stoppedAt); result != 0)
    {
        const char* trouble = gObj[stoppedAt].Name;
        SendEntryAnswer(index, 0x70, static_cast<uint8_t>(result), trouble);
        if (stoppedAt != index)
            SendEntryAnswer(stoppedAt, 0x70, static_cast<uint8_t>(result), trouble);
        gLog.LogAdd("[CG_Req_Enter_ITR] NAME:[%s],reason:[%d], TroubleUserName:[%s] , index[%d] ", o.Name, result,
                    trouble, stoppedAt);
        return;
    }
    const int level = CIllusionTempleEvent_Renewal::GetUserTempleLevel(o);
    gLog.LogAdd("[CG_Req_Enter_ITR] CheckEnterLevel Name:%s ,nEnterIllusionIndex:%d", o.Name, level);
    CIllusionTempleProcess_Renewal& temple = event.Temple(level);
    int freeSlot = -1;
    for (int slot = 0; slot < 2; ++slot)
    {
        if (temple.Parties[slot].Party == partyNumber)
        {
            gLog.LogAdd("[CG_Req_Enter_ITR] NAME:[%s],reason:[%d], byMapNumber:[%d]", o.Name, 22, temple.Map());
            return answer(22);
        }
        if (freeSlot == -1 && temple.Parties[slot].Party == -1)
            freeSlot = slot;
    }
    gLog.LogAdd("[CG_Req_Enter_ITR] Find_EmptySlot Name:%s ,byMapNumber:%d ,party:%d,bySlotNum:%d", o.Name, temple.Map(),
                partyNumber, freeSlot);
    if (freeSlot == -1)
    {
        gLog.LogAdd("[CG_Req_Enter_ITR] _ITL_ENTER_ERROR_FULLSLOT NAME:%s,reason:%d, byMapNumber:%d ", o.Name, 14,
                    temple.Map());
        return answer(14);
    }
    temple.Parties[freeSlot].Party = partyNumber;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        const int member = party->Number[slot];
        if (member <= 0 || !gObjIndexInRange(member))
            continue;
        SendEntryAnswer(member, 0x70, 0, o.Name);
        gLog.LogAdd("[CG_Req_Enter_ITR] PartyCount:[%d] Name:[%s] , Name:[%s], reason:[%d]", party->Count, o.Name,
                    gObj[member].Name, 0);
    }
}

void CGReqAcceptEnterITR(const uint8_t* packet, int length, int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.Connected != PLAYER_PLAYING || o.CloseCount >= 0)
        return;
    if (!Holds(length, 5, "CGReqAcceptEnterITR"))
        return;
    CIllusionTempleEvent_Renewal& event = g_IllusionTempleEvent;
    const int partyNumber = o.PartyNumber;
    gLog.LogAdd("[CG_ReqAcceptEnterITR] ACC:[%s], Name:[%s], PartyID:[%d]", o.AccountID, o.Name, partyNumber);
    PARTY_DATA* party = gParty.IsParty(partyNumber) ? gParty.Get(partyNumber) : nullptr;
    if (party == nullptr)
    {
        gLog.LogAdd("[ ITR ][CGReqAcceptEnterITR] Reqman is not party Error Name :%s,", o.Name);
        event.ClearPartySlot(partyNumber);
        return;
    }
    if (packet[4] == 1)
    {
        gLog.LogAdd("[CG_ReqAcceptEnterITR] Reqman opposite Name :%s,", o.Name);
        event.ClearPartySlot(partyNumber);
        SendEntryAnswer(index, 0x71, 255, o.Name);
        return;
    }
    const int memberSlot = gParty.GetMemberSlot(partyNumber, index, o.DBNumber);
    if (memberSlot < 0 || memberSlot >= MAX_PARTY_MEMBERS)
    {
        gLog.LogAdd("[CG_ReqAcceptEnterITR][CGReqAcceptEnterITR][EnterITR_PartyAuth] Internal Error Name :%s", o.Name);
        SendEntryAnswer(index, 0x71, 255, o.Name);
        return;
    }
    party->AuthITR[memberSlot] = 1;
    if (!gParty.AllAgreeEnterITR(partyNumber))
    {
        gLog.LogAdd("[CG_ReqAcceptEnterITR] Enter Agree NAME:%s, G.NAME:%s,AgreeCnt:%d", o.Name, GuildName(o),
                    gParty.GetAgreeCountITR(partyNumber));
        return;
    }
    gLog.LogAdd("[CG_ReqAcceptEnterITR] PartyID:%d, User_NAME :[%s], G.Name:[%s]", partyNumber, o.Name, GuildName(o));
    int stoppedAt = index;
    if (const int result = event.ITRPartyEnterCheck(index, stoppedAt); result != 0)
    {
        gLog.LogAdd("[CG_ReqAcceptEnterITR] Acc:%s,Name:%s,reason:%d", o.AccountID, o.Name, result);
        for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
            if (gObjIndexInRange(party->Number[slot]))
                SendEntryAnswer(party->Number[slot], 0x71, static_cast<uint8_t>(result), gObj[stoppedAt].Name);
        event.ClearPartySlot(partyNumber);
        return;
    }
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        const int member = party->Number[slot];
        if (member == -1 || !gObjIndexInRange(member))
            continue;
        const int temple = event.FindPartyTemple(partyNumber);
        if (temple < 0)
        {
            gLog.LogAdd("[CG_ReqAcceptEnterITR] [Find_ExistingPartyInfo]ERROR return:%d Name:%s, mapnumber:%d, "
                        "ITLMapIndex:%d,bySlotNum:%d ",
                        255, gObj[member].Name, gObj[member].MapNumber.Value(), -1, -1);
            return;
        }
        if (event.EnterUserToTemple(temple, member) != 1)
            continue;
        SendEntryAnswer(member, 0x71, 0, gObj[member].Name);
        gObj[member].MapNumber = static_cast<uint16_t>(ITR_FIRST_MAP + temple);
        gObjMoveGate(member, kEntranceGate + temple);
        gLog.LogAdd("[CG_ReqAcceptEnterITR] Name:%s, byITRMapIndex:%d ", gObj[member].Name, temple);
    }
}
