#include "world/handlers/client/arca_battle_requests.h"

#include "common/log.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/handlers/links/arca_battle_answers.h"
#include "world/objects/object_moves.h"
#include "world/data/user_data.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/social/guild_class.h"
#include "world/wire/links/save_logs.h"

#include <cstring>

namespace
{
constexpr int kTicket = ItemCode(13, 146);
constexpr int kTicketGate = 417;
constexpr int kGuildMaster = 128;

// The playing user of a request in a frame long enough for what its handler reads, or null.
OBJECT_DATA* RequestUser(int length, int needed, int index, const char* handler)
{
    if (length < needed)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [%s] frame of %d bytes is shorter than its %d [%d]", handler, length,
                         needed, index);
        return nullptr;
    }
    return arca::IsPlayingUser(index) ? &gObj[index] : nullptr;
}

bool IsGuildMaster(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->GuildStatus == kGuildMaster;
}

void SendGuildRequest(uint8_t sub, const OBJECT_DATA& o, int32_t guildNumber)
{
    uint8_t frame[12] = {0xC1, 0x0C, 0xF8, sub};
    const auto index = static_cast<uint16_t>(o.m_Index);
    std::memcpy(frame + 4, &index, 2);
    std::memcpy(frame + 8, &guildNumber, 4);
    arca::SendToStorage(frame, sizeof(frame));
}
} // namespace

void CGArcaTicketEnterRecv(const uint8_t* /*packet*/, int length, int index)
{
    OBJECT_DATA* o = RequestUser(length, 4, index, "CGArcaTicketEnterRecv");
    if (o == nullptr)
        return;
    for (int position = 12; position < 204; ++position)
    {
        if (o->pInventory == nullptr || o->pInventory[position].m_Code != kTicket)
            continue;
        gObjInventoryDeleteItem(index, position);
        GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
        gObjMoveGate(index, kTicketGate);
        return;
    }
    const uint8_t noTicket[5] = {0xC1, 0x05, 0xF8, 0x21, 1};
    ClientPacketSend(index, noTicket, sizeof(noTicket));
}

void CGArcaGuildJoinRecv(const uint8_t* /*packet*/, int length, int index)
{
    OBJECT_DATA* o = RequestUser(length, 4, index, "CGArcaGuildJoinRecv");
    if (o == nullptr)
        return;
    const GUILD_DATA* guild = arca::GuildOf(*o);
    if (guild == nullptr)
        return GCArcaBattleGuildJoinResult(index, 1);
    if (g_ArcaBattle.State != 3)
        return GCArcaBattleGuildJoinResult(index, 5);
    if (!IsGuildMaster(*o))
        return GCArcaBattleGuildJoinResult(index, 1);
    if (guild->MemberCount < g_ArcaBattle.MinGuildMember)
        return GCArcaBattleGuildJoinResult(index, 2);
    SendGuildRequest(0x54, *o, guild->Number);
}

void CGArcaMemberJoinRecv(const uint8_t* /*packet*/, int length, int index)
{
    OBJECT_DATA* o = RequestUser(length, 4, index, "CGArcaMemberJoinRecv");
    if (o == nullptr)
        return;
    if (arca::GuildOf(*o) == nullptr)
        return GCArcaBattleMemberJoinResult(index, 7);
    if (IsGuildMaster(*o))
        return GCArcaBattleMemberJoinResult(index, 13);
    const int state = g_ArcaBattle.State;
    if (state >= 4 && state <= 6)
        return GDReqArcaBattleGuildMemberJoin(o);
    GCArcaBattleMemberJoinResult(index, state > 3 ? 10 : 14);
}

void CGArcaEnterRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = RequestUser(length, 5, index, "CGArcaEnterRecv");
    if (o == nullptr)
        return;
    if (g_ArcaBattle.State < 6 || g_ArcaBattle.State > 7)
        return GCArcaBattleEnterResult(index, 12);
    if (o->lpUserData != nullptr && o->lpUserData->PartyMatchingRegistered != 0)
    {
        const uint8_t refused[8] = {0xC1, 0x08, 0xEF, 0x09, 0xFF, 0xFF, 0xFF, 0xFF};
        ClientPacketSend(index, refused, sizeof(refused));
        return;
    }
    if (o->Teleport != 0 || !arca::InSafeZone(*o))
        return;
    uint8_t frame[18] = {0xC1, 0x12, 0xF8, 0x34};
    std::memcpy(frame + 4, o->Name, strnlen(o->Name, 10));
    frame[15] = packet[4];
    const auto user = static_cast<uint16_t>(index);
    std::memcpy(frame + 16, &user, 2);
    arca::SendToStorage(frame, sizeof(frame));
}

void CGArcaBootyMixOpenRecv(const uint8_t* /*packet*/, int length, int index)
{
    OBJECT_DATA* o = RequestUser(length, 4, index, "CGArcaBootyMixOpenRecv");
    if (o == nullptr || gConfigArdo.EnableChaosMachine != 1 || o->m_IfState.use != 0)
        return;
    if (o->PersonalShopOpen != 0)
    {
        gLog.LogAdd("[%s][%s] is Already Opening PShop, ChaosBox Failed", o->AccountID, o->Name);
        GCNoticeSend(gLanguage.GetText(531), index, 1);
        return;
    }
    o->m_IfState.use = 1;
    o->m_IfState.type = 7;
    o->m_IfState.state = 0;
    gObjInventoryTransaction(index);
    gLog.LogAdd("[ArcaBattle][BootyItemMix] [%s][%s]  Booty Item Mix Start", o->AccountID, o->Name);
    gObjLogInventoryItems(o, 0);
    gObjLogWarehouseItems(o);
}

void CGArcaMarkCountRecv(const uint8_t* /*packet*/, int length, int index)
{
    OBJECT_DATA* o = RequestUser(length, 4, index, "CGArcaMarkCountRecv");
    if (o == nullptr)
        return;
    const GUILD_DATA* guild = arca::GuildOf(*o);
    if (guild == nullptr)
    {
        const uint8_t noGuild[12] = {0xC1, 0x0C, 0xF8, 0x42, 1};
        ClientPacketSend(index, noGuild, sizeof(noGuild));
        return;
    }
    SendGuildRequest(0x45, *o, guild->Number);
}

void CGArcaMarkRegRecv(const uint8_t* /*packet*/, int length, int index)
{
    if (RequestUser(length, 4, index, "CArcaBattle::CGReqMarkReg") != nullptr)
        g_ArcaBattle.CGReqMarkReg(index);
}

void CGAcheronEnterRecv(const uint8_t* /*packet*/, int length, int index)
{
    if (RequestUser(length, 4, index, "CAcheronGuardianEvent::EnterEvent") != nullptr)
        g_AcheronGuardianEvent.EnterEvent(index);
}
