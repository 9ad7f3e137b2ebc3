#include "world/handlers/client/protocol_core.h"
#include "world/handlers/client/request_guards.h"
#include "world/data/rule_values.h"
#include "world/wire/client/protocol_route.h"

#include "world/crafting/lucky_item_system.h"
#include "world/events/world/bomb_hunt.h"
#include "world/events/world/vyr_rummy.h"
#include "world/quests/quest_exp_prog_mng.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/ticks.h"
#include "world/economy/cash_shop_protocol.h"
#include "world/economy/hunting_record.h"
#include "world/economy/lucky_coin.h"
#include "world/economy/mine_system.h"
#include "world/economy/personal_store.h"
#include "world/economy/pexi_actions.h"
#include "world/economy/pexi_system.h"
#include "world/economy/play_guide.h"
#include "world/economy/restore_item.h"
#include "world/economy/ruud_store.h"
#include "world/economy/vuziruv_case.h"
#include "world/economy/vyr_helper.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/events/world/kanturu_users.h"
#include "world/events/world/moss_merchant.h"
#include "world/base/client_engine.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_read.h"
#include "world/wire/client/extended_character_messages.h"
#include "world/handlers/client/level_up_point_requests.h"
#include "world/wire/client/notice.h"
#include "world/base/lua_host.h"
#include "world/quests/quest_script_binding.h"
#include "world/base/world_lock.h"
#include "world/handlers/links/channel_relay_answers.h"
#include "world/handlers/links/character_answers.h"
#include "world/handlers/links/legacy_event_relay.h"
#include "world/wire/links/quorin_requests.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/gate.h"
#include "world/objects/minimap.h"
#include "world/objects/object_moves.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/handlers/client/client_handler_index.h"
#include "world/wire/client/join_senders.h"
#include "world/quests/quest_info.h"
#include "world/skills/transform_ring.h"
#include "world/skills/master_skill_tree.h"
#include "world/social/block_chat_user.h"
#include "world/social/gens_system.h"
#include "world/social/new_pvp.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kSource = "protocol";
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr size_t kMaxRecordedCalls = 1024;

// ---- the test record -----------------------------------------------------------------------------------

struct Recorder
{
    bool on = false;
    std::vector<ProtocolCoreCall> calls;
};

// Constant-initialised, so usable at any time; a plain object, so the dispatch of each frame tests it cheaply.
constinit Recorder gRecorded;

Recorder& Recorded()
{
    return gRecorded;
}

void Record(uint8_t headCode, const uint8_t* frame, int size, int length, int index, int enciphered)
{
    Recorder& r = gRecorded;
    if (!r.on)
        return;
    if (r.calls.size() >= kMaxRecordedCalls)
        r.calls.erase(r.calls.begin());
    ProtocolCoreCall call;
    call.headCode = headCode;
    call.length = length;
    call.index = index;
    call.enciphered = enciphered;
    if (frame != nullptr && size > 0)
        call.frame.assign(frame, frame + size);
    r.calls.push_back(std::move(call));
}

// ---- small helpers --------------------------------------------------------------------------------------

// The first n bytes of the frame, zeros past its end: the log lines of unknown messages print them.
std::array<uint8_t, 12> FirstBytes(const uint8_t* packet, int length)
{
    std::array<uint8_t, 12> b{};
    std::memcpy(b.data(), packet, static_cast<size_t>(std::clamp(length, 0, 12)));
    return b;
}

void LogTenBytes(COLORREF colour, const char* format, const uint8_t* packet, int length)
{
    const auto b = FirstBytes(packet, length);
    gLog.LogAddColor(colour, format, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9]);
}

void LogTwelveBytes(const uint8_t* packet, int length)
{
    const auto b = FirstBytes(packet, length);
    gLog.LogAdd("%X %X %X %X %X %X %X %X %X %X %X %X", b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9],
                b[10], b[11]);
}

uint32_t Dword(const uint8_t* packet, int at)
{
    uint32_t value = 0;
    std::memcpy(&value, packet + at, sizeof(value));
    return value;
}

bool HasBytes(int length, int needed, int index, const char* what)
{
    if (length >= needed)
        return true;
    gLog.LogAddColor(LOG_RED, "error-L2 : [%s] frame of %d bytes is shorter than its %d [%d]", what, length, needed,
                     index);
    return false;
}

// The storage link drops what it cannot send; these requests are not repeated.
void SendToKestrin(const void* frame, int size)
{
    wsKestrinLink.SendPacket(frame, size);
}

// ---- rows handled here ----------------------------------------------------------------------------------

void Ignore(const uint8_t*, int, int) {}

void MapDataLoaded(const uint8_t*, int, int index)
{
    OBJECT_DATA& obj = gObj[index];
    gLog.LogAdd("[MoveDataLoadingOK] Regenok [%s][%s] %d", obj.AccountID, obj.Name, obj.RegenOk);
    if (obj.RegenOk == 1)
        obj.RegenOk = 2;
}

void NameEcho(const uint8_t*, int, int index)
{
    uint8_t frame[15] = {0xC1, 0x0F, 0xF3, 0x15};
    std::memcpy(frame + 4, gObj[index].Name, 10);
    ClientPacketSend(index, frame, sizeof(frame));
}

void BattlefieldValue(const uint8_t*, int, int index)
{
    uint8_t frame[8] = {0xC1, 0x08, 0xF3, 0x26};
    const USER_DATA* user = gObj[index].lpUserData;
    const int32_t value = user != nullptr ? user->BattleCoreValue : 0;
    std::memcpy(frame + 4, &value, sizeof(value));
    ClientPacketSend(index, frame, sizeof(frame));
}

void TrapMessage(const uint8_t* packet, int length, int)
{
    LogTenBytes(kBlue, "WARNING: TRAP MESSAGE PACKET FROM MAIN: %x %x %x %x %x %x %x %x %x %x", packet, length);
}

void BuyOrGamble(const uint8_t* packet, int length, int index)
{
    if (TalksToMossMerchant(gObj[index]))
    {
        if (length > 3)
            g_MossMerchant.BuyGambleItem(index, packet[3]);
        return;
    }
    CGBuyRequestRecv(packet, length, index);
}

void GuildCreateWindowClear(const uint8_t*, int, int index)
{
    OBJECT_DATA& obj = gObj[index];
    const USER_DATA* user = obj.lpUserData;
    if (user != nullptr && user->GuildNumber > 0)
        return;
    if (obj.m_IfState.use != 0 && obj.m_IfState.type == 5 && obj.m_IfState.state == 0)
        obj.m_IfState.use = 0;
}

void Ping(const uint8_t*, int, int index)
{
    NoticeSendToUser(index, 0, 0, 0, 0, 0, 0, "Ping: %d ms",
                     static_cast<int>(GetTickCount() - gObj[index].PingSendTick));
}

void PacketCheckSumInsert(const uint8_t* packet, int length, int index)
{
    if (HasBytes(length, 8, index, "CPacketCheckSum::Insert"))
        gPacketCheckSum.Insert(index, packet[3], Dword(packet, 4));
}

void SendDuelResult(int index, uint8_t sub, uint8_t size, uint8_t result)
{
    uint8_t frame[30] = {0xC1, size, 0xAA, sub, result};
    ClientPacketSend(index, frame, size);
}

void DuelRequest(const uint8_t* packet, int length, int index)
{
    const int result = CGDuelRequestRecv(packet, length, index);
    if (result != 0)
        SendDuelResult(index, 0x01, 0x11, static_cast<uint8_t>(result));
}

// The duel leave and the two watch rows: the castle-siege world refuses a leave with 4, a closing user
// gets 12; otherwise the duel system answers, and a 0 from it sends nothing.
void DuelLeave(const uint8_t*, int, int index)
{
    if (rules::IsCastleSiegeServer())
    {
        SendDuelResult(index, 0x03, 0x11, 4);
        return;
    }
    if (gObj[index].CloseCount > 0)
    {
        SendDuelResult(index, 0x03, 0x11, 12);
        return;
    }
    const int result = g_NewPVP.LeaveDuel(index);
    if (result != 0)
        SendDuelResult(index, 0x03, 0x11, static_cast<uint8_t>(result));
}

void DuelWatch(const uint8_t* packet, int length, int index)
{
    if (!HasBytes(length, 5, index, "CNewPVP::JoinChannel"))
        return;
    if (gObj[index].CloseCount > 0)
    {
        SendDuelResult(index, 0x07, 0x1E, 12);
        return;
    }
    const int result = g_NewPVP.JoinChannel(packet[4], &gObj[index]);
    if (result != 0)
        SendDuelResult(index, 0x07, 0x1E, static_cast<uint8_t>(result));
}

void DuelWatchEnd(const uint8_t* packet, int length, int index)
{
    if (!HasBytes(length, 5, index, "CNewPVP::LeaveChannel"))
        return;
    if (gObj[index].CloseCount > 0)
    {
        SendDuelResult(index, 0x09, 0x05, 12);
        return;
    }
    const int result = g_NewPVP.LeaveChannel(packet[4], &gObj[index]);
    if (result != 0)
        SendDuelResult(index, 0x09, 0x05, static_cast<uint8_t>(result));
}

// F8 0B: a faction member asks for his faction record again.
void GensInfoRequest(const uint8_t*, int, int index)
{
    if (g_GensSystem.IsRegisteredGens(&gObj[index]))
        g_GensSystem.GDReqGensInfo(&gObj[index]);
}

// C1 0C with the map-server group at 4 and the user at 8: the castle state (80 01) and guild list (83 00).
void AskCastle(int index, uint8_t head, uint8_t sub)
{
    if (g_MapServerManager.OwnRecord() == nullptr)
        return;
    uint8_t frame[12] = {0xC1, 0x0C, head, sub};
    const int16_t group = static_cast<int16_t>(g_MapServerManager.GetMapSvrGroup());
    const int32_t user = index;
    std::memcpy(frame + 4, &group, sizeof(group));
    std::memcpy(frame + 8, &user, sizeof(user));
    SendToKestrin(frame, sizeof(frame));
}

void BattlefieldCopyRequest(const uint8_t*, int, int index)
{
    uint8_t frame[20] = {0xC1, 0x14, 0xF3, 0x08};
    const int32_t user = index;
    std::memcpy(frame + 4, &user, sizeof(user));
    std::memcpy(frame + 8, gObj[index].Name, 10);
    SendToKestrin(frame, sizeof(frame));
}

void UnsupportedRequest(const uint8_t* packet, int, int)
{
    const char* name = "CGReqPCBangCouponItem";
    switch (packet[3])
    {
    case 0x03:
        name = "CGReqWhiteAngelGetItem";
        break;
    case 0x05:
        name = "CGReqBuyPCBangPointItem";
        break;
    case 0x06:
        name = "CGReqPCBangPointShopOpen";
        break;
    default:
        break;
    }
    gLog.LogAddColor(LOG_RED, "%s", name);
}

// E7 01 and 02: the party's positions on the minimap, shown or not.
void MinimapPartyFlagSet(const uint8_t*, int, int index)
{
    if (USER_DATA* user = gObj[index].lpUserData)
        user->PartyPositionDisplay = 1;
}

void MinimapPartyFlagClear(const uint8_t*, int, int index)
{
    if (USER_DATA* user = gObj[index].lpUserData)
        user->PartyPositionDisplay = 0;
}

// BF 17: out of the event map 79 through gate 17, from anywhere else through gate 333.
void LeaveThroughGate(const uint8_t*, int, int index)
{
    gObjMoveGate(index, gObj[index].MapNumber == 79 ? 17 : 333);
}

// D0 0A: through gate 22 when the user's level reaches it, otherwise message 211 with the level it asks.
void MoveThroughGate22(const uint8_t*, int, int index)
{
    constexpr int kGate = 22;
    if (CGate::CheckGateLevel(index, kGate) == 1)
    {
        gObjMoveGate(index, kGate);
        return;
    }
    WorldNoticeTextNumber(index, 211, CGate::NeededLevel(index, kGate));
}

// AF 03: the battlefield window opens.
void BattlefieldWindowOpen(const uint8_t*, int, int index)
{
    if (USER_DATA* user = gObj[index].lpUserData)
        user->BattleCoreWindow = 1;
    g_ChaosCastleFinal.CGBattleCoreInfoSend(index);
}

// AF 08: the chaos castle survival window closes; the battlefield window with it.
void SurvivalWindowClose(const uint8_t*, int, int index)
{
    OBJECT_DATA& obj = gObj[index];
    if (obj.SurvivalMoveMark == 255)
        obj.SurvivalMoveMark = 0;
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && obj.lpUserData != nullptr)
        obj.lpUserData->BattleCoreWindow = 0;
}

// BF 0E and F7 01: the doppelganger and imperial guardian entries take users only.
void DoppelgangerEntry(const uint8_t* frame, int size, int index)
{
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAdd("return %s %d", kSource, 21984);
        return;
    }
    if (size < 5)
    {
        gLog.LogAdd("[DoppelgangerRenewal] entry request of %d bytes refused [%s][%s]", size, gObj[index].AccountID,
                    gObj[index].Name);
        return;
    }
    if (gObj[index].EventMapPoints > 0)
        gObj[index].EventMapPoints = 0;
    g_DoppleganerEvent.EnterDoppelganger(index, frame[4]);
}

void ImperialGuardianEntry(const uint8_t*, int, int index)
{
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAdd("return %s %d", kSource, 22002);
        return;
    }
    if (gObj[index].EventMapPoints > 0)
        gObj[index].EventMapPoints = 0;
    g_ImperialGuardian.CGEnterPortalRecv(index, 0);
}

void BattlefieldReward(const uint8_t* packet, int length, int index)
{
    if (!HasBytes(length, 5, index, "GDReqUBFGetReward"))
        return;
    GDReqUBFGetReward(index, packet[4]);
}

void MinimapPartyObjects(const uint8_t*, int, int index)
{
    gSendNPCInfo.SendTypeOneObjects(index, gObj[index].MapNumber);
    gSendNPCInfo.SendTypeTwoObjects(index, gObj[index].MapNumber);
}

void ShopContactLog(const uint8_t* packet, int length, int index)
{
    if (!HasBytes(length, 9, index, "PShopLog"))
        return;
    const int other = static_cast<int>(Dword(packet, 4));
    if (!gObjIsUserIndex(other) || packet[8] > 1)
        return;
    const OBJECT_DATA& from = gObj[index];
    const OBJECT_DATA& to = gObj[other];
    gLog.LogAdd(packet[8] == 0 ? "[PShopLog] [%s][%s] Whisper To [%s][%s]" : "[PShopLog] [%s][%s] Mail To [%s][%s]",
                from.AccountID, from.Name, to.AccountID, to.Name);
}

void HuntingRecordClose(const uint8_t*, int, int index)
{
    gObj[index].HuntingRecordWindow = 0;
    gLog.LogAdd("[HuntingRecord][%s][%s] : Hunting Record Window Close.", gObj[index].AccountID, gObj[index].Name);
}

void ItemAndEvent(const uint8_t*, int, int index)
{
    if (gQuestLuaHost.GetLua() == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", "QuestExpProtocol", 189);
        return;
    }
    luacall_Generic_Call(gQuestLuaHost, "ItemAndEvent", "i>", index);
}

void GuildObeliskState(const uint8_t*, int, int index)
{
    uint8_t frame[12] = {0xC1, 0x0C, 0xF8, 0x51};
    const uint16_t user = static_cast<uint16_t>(index);
    const USER_DATA* data = gObj[index].lpUserData;
    const int32_t guild = data != nullptr ? data->GuildNumber : 0;
    std::memcpy(frame + 4, &user, sizeof(user));
    std::memcpy(frame + 8, &guild, sizeof(guild));
    SendToKestrin(frame, sizeof(frame));
}

// F8 09: the faction ranking reward asked with the value of byte 4.
void GensRankingReward(const uint8_t* packet, int length, int index)
{
    if (HasBytes(length, 5, index, "GensSystem::CGReqGensRanking"))
        g_GensSystem.GDReqGensReward(&gObj[index], packet[4]);
}

// FA 09: the transform ring is checked before the guild member info is asked for.
void TransformRingAndGuildMemberInfo(const uint8_t*, int, int index)
{
    gObjCheckTransformRing(index);
    GDReqGuildMemberInfo(index);
}

void SnsLog(const uint8_t* packet, int length, int index)
{
    if (HasBytes(length, 6, index, "SNSDataLog"))
        gLog.LogAdd("[SNSDataLog][%s][%s] - (Code: %d/%d/%d)", gObj[index].AccountID, gObj[index].Name, packet[3],
                    packet[4], packet[5]);
}

void ClientDataSave(const uint8_t* packet, int length, int index)
{
    constexpr int kDataAt = 5;
    if (HasBytes(length, kDataAt + kClientDataSize, index, "GDReqClientDataSave"))
        GDReqClientDataSave(index, packet + kDataAt);
}

// ---- the table ------------------------------------------------------------------------------------------

constexpr bool E = true;  // enciphered only
constexpr bool P = false; // plain frames are taken
constexpr uint32_t PU = ROW_PLAYING;
constexpr uint32_t PUN = ROW_PLAYING | ROW_NOT_CLOSING;
constexpr bool LEAVE = true; // taken from a slot that takes only its leave

const ClientPacketRow kRows[] = {
    // log-in and character selection
    {0xF1, 0x01, E, "CGLoginRecv", ROW_ANY, 0, CGLoginRecv},
    {0xF1, 0x02, E, "CGUserSelCloseRecv", ROW_ANY, 0, CGUserSelCloseRecv, LEAVE},
    {0xF1, 0x03, E, "CGClientHackCheckRecv", ROW_ANY, 0, CGClientHackCheckRecv},
    {0xF3, 0x00, P, "DGCharListRequestSend", ROW_ANY, 0, SenderTo<DGCharListRequestSend>},
    {0xF3, 0x01, P, "CGPCharacterCreate", ROW_ANY, 0, CGPCharacterCreate},
    {0xF3, 0x02, P, "CGPCharDel", ROW_ANY, 0, CGPCharDel},
    {0xF3, 0x03, P, "CGCharacterSelectRecv", ROW_ANY, 0, CGCharacterSelectRecv},
    {0xF3, 0x06, P, "CGLevelUpPointAdd", ROW_ANY, 0, CGLevelUpPointAdd},
    {0xF3, 0x10, P, "ignored", ROW_ANY, 0, Ignore},
    {0xF3, 0x12, P, "map-data-loaded report", ROW_ANY, 0, MapDataLoaded},
    {0xF3, 0x15, P, "name echo", ROW_ANY, 0, NameEcho},
    {0xF3, 0x21, P, "CGEnableUsePolymorphSkinrRecv", ROW_ANY, 0, CGEnableUsePolymorphSkinrRecv},
    {0xF3, 0x26, P, "battlefield value", PUN, 0, BattlefieldValue},
    {0xF3, 0x30, P, "GCSkillKeyRecv", ROW_ANY, 0, GCSkillKeyRecv},
    {0xF3, 0x31, P, "trap message", ROW_ANY, 0, TrapMessage},
    {0xF3, 0x52, P, "CMasterLevelSkillTreeSystem::LearnMasterSkill", ROW_ANY, 0, CGMasterSkillLearnRecv},
    // chat, speech and the client integrity reports
    {0x00, ROW_NO_SUB, P, "PChatProc", ROW_ANY, 0, PChatProc},
    {0x01, ROW_NO_SUB, P, "speech relay", ROW_PACKET_TIME, 0, CGObjectSpeechRelay},
    {0x02, ROW_NO_SUB, P, "CGChatWhisperRecv", ROW_ANY, 0, CGChatWhisperRecv},
    {0x03, ROW_NO_SUB, P, "CGCheckSumExeRecv", ROW_ANY, 0, CGCheckSumExeRecv},
    {0x0E, ROW_NO_SUB, P, "CGLiveClientRecv", ROW_ANY, 0, CGLiveClientRecv, LEAVE},
    // moves, attacks, items, shops and trade
    {0x10, ROW_NO_SUB, P, "CGPositionSetRecv", ROW_ANY, 0, CGPositionSetRecv},
    {0x18, ROW_NO_SUB, P, "CGActionRecv", ROW_ANY, 0, CGActionRecv},
    {0x19, ROW_NO_SUB, E, "CGMagicAttack", ROW_ANY, 0, CGMagicAttack},
    {0x1B, ROW_NO_SUB, P, "CGMagicCancelRecv", ROW_ANY, 0, CGMagicCancelRecv},
    {0x1C, ROW_NO_SUB, E, "CGTeleportRecv", ROW_ANY, 0, CGTeleportRecv},
    {0x1E, ROW_NO_SUB, E, "CGDurationMagicRecv", ROW_ANY, 0, CGDurationMagicRecv},
    {0x22, ROW_NO_SUB, E, "CGItemGetRequest", ROW_ANY, 0, CGItemGetRequest},
    {0x23, ROW_NO_SUB, P, "CGItemDropRequest", ROW_ANY, 0, CGItemDropRequest},
    {0x24, ROW_NO_SUB, P, "CGInventoryItemMoveRecv", ROW_ANY, 0, CGInventoryItemMoveRecv},
    {0x26, ROW_NO_SUB, P, "CGUseItemRecv", ROW_USER, 0, CGUseItemRecv},
    {0x30, ROW_NO_SUB, E, "CGTalkRequestRecv", ROW_ANY, 0, CGTalkRequestRecv},
    {0x31, ROW_NO_SUB, P, "CGWindowCloseRecv", ROW_ANY, 0, CGWindowCloseRecv},
    {0x32, ROW_NO_SUB, E, "CGBuyRequestRecv (a talk target of class 492: CMossMerchant::BuyGambleItem)", ROW_ANY, 0,
     BuyOrGamble},
    {0x33, ROW_NO_SUB, E, "CGSellRequestRecv", ROW_ANY, 0, CGSellRequestRecv},
    {0x34, ROW_NO_SUB, P, "CGItemRepairRecv", ROW_ANY, 0, CGItemRepairRecv},
    {0x35, ROW_NO_SUB, P, "CGItemDecompositionRecv", ROW_ANY, 0, CGItemDecompositionRecv},
    {0x36, ROW_NO_SUB, E, "CGTradeRequestSend", ROW_ANY, 0, CGTradeRequestSend},
    {0x37, ROW_NO_SUB, P, "CGTradeResponseRecv", ROW_ANY, 0, CGTradeResponseRecv},
    {0x3A, ROW_NO_SUB, P, "CGTradeMoneyRecv", ROW_ANY, 0, CGTradeMoneyRecv},
    {0x3C, ROW_NO_SUB, E, "CGTradeOkButtonRecv", ROW_ANY, 0, CGTradeOkButtonRecv},
    {0x3D, ROW_NO_SUB, E, "CGTradeCancelButtonRecv", ROW_ANY, 0, CGTradeCancelButtonRecv},
    {0x3E, ROW_NO_SUB, P, "ignored", ROW_ANY, 0, Ignore},
    // personal stores (economy and player services)
    {0x3F, 0x01, P, "CPersonalStore::SetItemPriceRecv", ROW_ANY, 0, CPersonalStore::SetItemPriceRecv},
    {0x3F, 0x02, P, "CPersonalStore::OpenShopRecv", ROW_ANY, 0, CPersonalStore::OpenShopRecv},
    {0x3F, 0x03, P, "CPersonalStore::CloseShop", ROW_ANY, 0, SenderTo<CPersonalStore::CloseShop>},
    {0x3F, 0x05, P, "CPersonalStore::BuyListRecv", ROW_ANY, 0, CPersonalStore::BuyListRecv},
    {0x3F, 0x06, P, "CPersonalStore::BuyItemRecv", ROW_ANY, 0, CPersonalStore::BuyItemRecv},
    {0x3F, 0x07, P, "shop view close", PU, 0, SenderTo<CPersonalStore::StopViewing>},
    // parties
    {0x40, ROW_NO_SUB, E, "CGPartyRequestRecv", ROW_ANY, 0, CGPartyRequestRecv},
    {0x41, ROW_NO_SUB, E, "CGPartyRequestResultRecv", ROW_ANY, 0, CGPartyRequestResultRecv},
    {0x42, ROW_NO_SUB, P, "GCPartyListSend", ROW_ANY, 0, SenderTo<GCPartyListSend>},
    {0x43, ROW_NO_SUB, P, "CGPartyLeaveRecv", ROW_PACKET_TIME | ROW_USER, 0, FrameTo<CGPartyLeaveRecv, true>},
    {0x4A, ROW_NO_SUB, P, "CGRageAttack", ROW_ANY, 0, CGRageAttack},
    {0x4B, ROW_NO_SUB, P, "CGRageTargetListRecv", ROW_ANY, 0, CGRageTargetListRecv},
    // mining (economy and player services)
    {0x4C, 0x00, P, "CMineSystem::CGReqMineTwinkle", ROW_ANY, 0,
     FrameToMember<g_MineSystem, &CMineSystem::CGReqMineTwinkle>},
    {0x4C, 0x01, P, "CMineSystem::CGReqRewardMineTwinkle", ROW_ANY, 0,
     FrameToMember<g_MineSystem, &CMineSystem::CGReqRewardMineTwinkle>},
    {0x4C, 0x03, P, "CMineSystem::CGReqTwinkleGone", ROW_ANY, 0,
     FrameToMember<g_MineSystem, &CMineSystem::CGReqTwinkleGone>},
    // event inventory; the card game and the bomb hunt (boss zones and scheduled events)
    {0x4D, 0x00, P, "CGEventItemGetRequest", ROW_ANY, 0, CGEventItemGetRequest},
    {0x4D, 0x01, P, "CGEventItemDropRequest", ROW_ANY, 0, CGEventItemDropRequest},
    {0x4D, 0x0F, P, "CGEventInventoryTimeRecv", ROW_ANY, 0, CGEventInventoryTimeRecv},
    {0x4D, 0x10, P, "CVyrRummyMng::CGReqOpenGame", ROW_ANY, 0, CGReqRummyOpenGame},
    {0x4D, 0x11, P, "CVyrRummyMng::CGReqRevealCard", ROW_ANY, 0, CGReqRummyCardDraw},
    {0x4D, 0x12, P, "CVyrRummyMng::CGReqSlotCardMove", ROW_ANY, 0, CGReqRummySlotCardMove},
    {0x4D, 0x13, P, "CVyrRummyMng::CGReqCardDel", ROW_ANY, 0, CGReqRummyCardDump},
    {0x4D, 0x14, P, "CVyrRummyMng::CGReqCardMatch", ROW_ANY, 0, CGReqRummyCardMatch},
    {0x4D, 0x15, P, "CVyrRummyMng::CGReqGameEnd", ROW_ANY, 0, CGReqRummyGameEnd},
    {0x4D, 0x19, P, "CVyrRummyMng::CGReqCardMatch4Slot", ROW_ANY, 0, CGReqRummyCardMatch4Slot},
    {0x4D, 0x23, P, "CBombHuntMng::CGReqBombHuntStart", ROW_ANY, 0, CGReqBombHuntStart},
    {0x4D, 0x24, P, "CBombHuntMng::CGReqTileOpen", ROW_ANY, 0, CGReqBombHuntTileOpen},
    {0x4D, 0x25, P, "CBombHuntMng::CGReqTileMark", ROW_ANY, 0, CGReqBombHuntTileMark},
    {0x4D, 0x27, P, "CBombHuntMng::CGReqBombHuntOpen", ROW_ANY, 0, CGReqBombHuntOpen},
    {0x4D, 0x28, P, "CBombHuntMng::CGReqBombHuntReward", ROW_ANY, 0, CGReqBombHuntReward},
    // companion inventory; the companion system itself (economy and player services)
    {0x4E, 0x00, E, "CGPexiItemGetRequest", ROW_ANY, 0, CGPexiItemGetRequest},
    {0x4E, 0x08, P, "CPexiSystem::CGPexiItemUseRecv", ROW_ANY, 0, CGPexiItemUseRecv},
    {0x4E, 0x09, E, "CGPexiSellRequestRecv", ROW_ANY, 0, CGPexiSellRequestRecv},
    {0x4E, 0x11, P, "CPexiSystem::CGReqShowPexi", ROW_ANY, 0, CGReqShowPexi},
    {0x4E, 0x13, P, "CPexiSystem::CGPexiExchangeRecv", ROW_ANY, 0, CGPexiExchangeRecv},
    // reward storage (economy and player services)
    {0x4F, 0x02, P, "CVuziruvCase::CGReqUseItem", PU, 0, FrameToMember<g_VuziruvCase, &CVuziruvCase::CGReqUseItem>},
    {0x4F, 0x05, P, "reward storage open", PU, 0, SenderToMember<g_VuziruvCase, &CVuziruvCase::CGReqOpen>},
    // guilds
    {0x50, ROW_NO_SUB, P, "CGGuildRequestRecv", ROW_ANY, 0, CGGuildRequestRecv},
    {0x51, ROW_NO_SUB, P, "CGGuildRequestResultRecv", ROW_ANY, 0, CGGuildRequestResultRecv},
    {0x52, ROW_NO_SUB, P, "GCGuildMemberListSend", ROW_ANY, 0, SenderTo<GCGuildMemberListSend>},
    {0x53, ROW_NO_SUB, P, "CGGuildLeaveRecv", ROW_ANY, 0, CGGuildLeaveRecv},
    {0x54, ROW_NO_SUB, P, "CGGuildMasterAnswerRecv", ROW_ANY, 0, CGGuildMasterAnswerRecv},
    {0x55, ROW_NO_SUB, P, "CGGuildCreateRecv", ROW_ANY, 0, CGGuildCreateRecv},
    {0x57, ROW_NO_SUB, P, "guild creation window clear", ROW_USER, 0, GuildCreateWindowClear},
    {0x59, ROW_NO_SUB, P, "ignored", ROW_ANY, 0, Ignore},
    {0x61, ROW_NO_SUB, P, "CGGuildWarRequestResultRecv", ROW_ANY, 0, CGGuildWarRequestResultRecv},
    {0x66, ROW_NO_SUB, P, "CGGuildViewportInfoRecv", ROW_ANY, 0, CGGuildViewportInfoRecv},
    // play guide, restorable items (economy); chat block list (social systems); lucky items (crafting)
    {0x6D, 0x00, P, "CGZedorazadPlayGuideOptionButtonClickRecv", ROW_ANY, 0,
     CGZedorazadPlayGuideOptionButtonClickRecv},
    {0x6E, 0x01, P, "CGReqBlockChatUserAdd", PU, 0, CGReqBlockChatUserAdd},
    {0x6E, 0x02, P, "CGReqBlockChatUserDel", PU, 0, CGReqBlockChatUserDel},
    {0x6F, 0x00, P, "CRestoreSoldItem::SendRestoreItemList", ROW_ANY, 0, CGReqRestoreItemList},
    {0x6F, 0x01, P, "CRestoreSoldItem::CloseRestoreItemList", ROW_ANY, 0, CGReqCloseRestoreItemList},
    {0x6F, 0x02, P, "CGReqRestoreItem", ROW_ANY, 0, CGReqRestoreItem},
    {0x70, 0x00, P, "CLuckyItemManager::CGReqExchange", PU, 0, CGLuckyItemRecv},
    {0x70, 0x01, P, "CLuckyItemManager::CGReqSmelting", PU, 0, CGLuckyItemRecv},
    {0x71, ROW_NO_SUB, P, "ping answer", ROW_ANY, 0, Ping},
    {0x72, ROW_NO_SUB, E, "CPacketCheckSum::Insert", ROW_ANY, 0, PacketCheckSumInsert},
    // the boss zone of the lake (boss zones and scheduled events)
    {0x76, 0x01, P, "CNixiesLakeBossZone::EnterBossZone", ROW_ANY, 0, CGNixiesEnterCheckRecv},
    {0x76, 0x02, P, "CNixiesLakeBossZone::ConfirmEnter", ROW_ANY, 0, CGNixiesConfirmEnterRecv},
    {0x76, 0x03, P, "CNixiesLakeBossZone::AnswerEnterInvite", ROW_ANY, 0, CGNixiesInviteAnswerRecv},
    {0x76, 0x10, P, "CNixiesLakeBoss::ApplyDebuffMovingSpeedDown", ROW_ANY, 0, CGNixiesIceBreathHitRecv},
    {0x78, ROW_NO_SUB, P, "CSocketChaos::SocketMixRequest", ROW_ANY, 0, CGSocketMixRecv},
    // warehouse and the combination machine
    {0x81, ROW_NO_SUB, P, "CGWarehouseMoneyInOutRecv", ROW_ANY, 0, CGWarehouseMoneyInOutRecv},
    {0x82, ROW_NO_SUB, P, "CGWarehouseUseEnd", ROW_ANY, 0, CGWarehouseUseEnd},
    {0x83, ROW_NO_SUB, P, "CGWarehousePasswordRecv", ROW_ANY, 0, CGWarehousePasswordRecv},
    {0x86, ROW_NO_SUB, P, "CGChaosMixRecv", ROW_ANY, 0, CGChaosMixRecv},
    {0x87, ROW_NO_SUB, P, "CGChaosBoxCloseRecv", ROW_ANY, 0, CGChaosBoxCloseRecv},
    {0x88, ROW_NO_SUB, P, "CGChaosMixMassCountCheck", ROW_ANY, 0, CGChaosMixMassCountCheck},
    {0x8E, 0x02, P, "CGMoveCommandRecv", ROW_ANY, 0, CGMoveCommandRecv},
    // event entries, event chips, lotto and character transfer
    {0x90, ROW_NO_SUB, P, "CGDevilSquareEntryRecv", ROW_ANY, 0, CGDevilSquareEntryRecv},
    {0x91, ROW_NO_SUB, P, "CGEventTimeQueryRecv", ROW_ANY, 0, CGEventTimeQueryRecv},
    {0x95, ROW_NO_SUB, P, "CGEventChipRegisterRecv", ROW_ANY, 0, CGEventChipRegisterRecv},
    {0x96, ROW_NO_SUB, P, "CGEventChipNumberRecv", ROW_ANY, 0, CGEventChipNumberRecv},
    {0x97, ROW_NO_SUB, P, "CGEventChipCloseRecv", ROW_ANY, 0, CGEventChipCloseRecv},
    {0x98, ROW_NO_SUB, P, "CGEventChipExchangeRecv", ROW_ANY, 0, CGEventChipExchangeRecv},
    {0x99, ROW_NO_SUB, P, "CGCharacterTransferRecv", ROW_ANY, 0, CGCharacterTransferRecv},
    {0x9A, ROW_NO_SUB, P, "CGBloodCastleEnterRecv", ROW_ANY, 0, CGBloodCastleEnterRecv},
    {0x9D, ROW_NO_SUB, P, "CGLottoRegisterRecv", ROW_ANY, 0, CGLottoRegisterRecv},
    {0x9F, 0x02, P, "GDReqBloodCastleEnterCount", ROW_ANY, 0, GDReqBloodCastleEnterCount},
    // class quests (quests and NPC dialogue)
    {0xA0, ROW_NO_SUB, P, "CQuestInfo::GCQuestStateListSend", ROW_ANY, 0, CGQuestStateListRecv},
    {0xA2, ROW_NO_SUB, P, "CQuestInfo::CGSetQuestStateRecv", ROW_ANY, 0, CGQuestStateRecv},
    {0xA7, ROW_NO_SUB, P, "CGRavenCommandRecv", ROW_ANY, 0, CGRavenCommandRecv},
    {0xA9, ROW_NO_SUB, P, "CGPetItemInfoRecv", ROW_ANY, 0, CGPetItemInfoRecv},
    // duels
    {0xAA, 0x01, P, "CGDuelRequestRecv", ROW_ANY, 0, DuelRequest},
    {0xAA, 0x02, P, "CGDuelAnswerRecv", ROW_ANY, 0, CGDuelAnswerRecv},
    {0xAA, 0x03, P, "CNewPVP::LeaveDuel", ROW_ANY, 0, DuelLeave},
    {0xAA, 0x07, P, "CNewPVP::JoinChannel", ROW_ANY, 0, DuelWatch},
    {0xAA, 0x09, P, "CNewPVP::LeaveChannel", ROW_ANY, 0, DuelWatchEnd},
    {0xAE, ROW_NO_SUB, P, "VYRHelper::CGReqSaveData", ROW_ANY, 0, VYRHelper::CGReqSaveData},
    // chaos castle, its survival tournament, doppelganger and the battlefield window (instanced events)
    {0xAF, 0x01, P, "CGChaosCastleEntryRecv", ROW_ANY, 0, CGChaosCastleEntryRecv},
    {0xAF, 0x02, P, "CGChaosCastlePositionRecv", ROW_ANY, 0, CGChaosCastlePositionRecv},
    {0xAF, 0x03, P, "CGBattleCoreInfoSend", ROW_BATTLEFIELD | PU, 0, BattlefieldWindowOpen},
    {0xAF, 0x05, P, "CGReqCCF_EnterCheck", ROW_ANY, 0, CGReqCCF_EnterCheck},
    {0xAF, 0x06, P, "CGDoppelgangerPositionCheck", PU, 0, CGReqCCF_Position},
    {0xAF, 0x07, P, "CGReq_CCF_Ranking", ROW_ANY, 0, CGReq_CCF_Ranking},
    {0xAF, 0x08, P, "chaos castle survival mark", ROW_USER | ROW_PAST_LOGIN, 0, SurvivalWindowClose},
    // teleports, map-server moves, castle siege
    {0xB0, ROW_NO_SUB, E, "CGTargetTeleportRecv", ROW_ANY, 0, CGTargetTeleportRecv},
    {0xB1, 0x01, E, "CGMapServerAuthRecv", ROW_ANY, 0, CGMapServerAuthRecv},
    {0xB2, 0x00, P, "castle state request", ROW_ANY, 0, SenderTo<AskCastle, uint8_t{0x80}, uint8_t{0x01}>},
    {0xB2, 0x01, P, "CGCastleSiegeRegisterRecv", ROW_ANY, 0, CGCastleSiegeRegisterRecv},
    {0xB2, 0x02, P, "CGCastleSiegeGiveUpRecv", ROW_ANY, 0, CGCastleSiegeGiveUpRecv},
    {0xB2, 0x03, P, "GDReqGuildMarkRegInfo", ROW_ANY, 0, CGCastleGuildMarkRegInfoRecv},
    {0xB2, 0x04, P, "CGCastleMarkRegisterRecv", ROW_ANY, 0, CGCastleMarkRegisterRecv},
    {0xB2, 0x05, P, "CGReqNpcBuy", ROW_ANY, 0, CGReqNpcBuy},
    {0xB2, 0x06, P, "CGReqNpcRepair", ROW_ANY, 0, CGReqNpcRepair},
    {0xB2, 0x07, P, "CGReqNpcUpgrade", ROW_ANY, 0, CGReqNpcUpgrade},
    {0xB2, 0x08, P, "CGReqTaxMoneyInfo", ROW_ANY, 0, CGReqTaxMoneyInfo},
    {0xB2, 0x09, P, "CGReqTaxRateChange", ROW_ANY, 0, CGReqTaxRateChange},
    {0xB2, 0x10, P, "CGReqMoneyDrawOut", ROW_ANY, 0, CGReqMoneyDrawOut},
    {0xB2, 0x12, P, "CGReqCsGateOperate", ROW_ANY, 0, CGReqCsGateOperate},
    {0xB2, 0x1B, P, "CGCastleSideLeaderRecv", ROW_ANY, 0, CGCastleSideLeaderRecv},
    {0xB2, 0x1D, P, "CGCastleSideCommandRecv", ROW_ANY, 0, CGCastleSideCommandRecv},
    {0xB2, 0x1F, P, "CGCastleHuntZoneSwitchRecv", ROW_ANY, 0, CGCastleHuntZoneSwitchRecv},
    {0xB3, ROW_NO_SUB, P, "CGReqNpcDbList", ROW_ANY, 0, CGReqNpcDbList},
    {0xB4, ROW_NO_SUB, P, "castle guild list request", ROW_ANY, 0, SenderTo<AskCastle, uint8_t{0x83}, uint8_t{0x00}>},
    {0xB5, ROW_NO_SUB, P, "CGCastleGuildListRecv", ROW_ANY, 0, CGCastleGuildListRecv},
    {0xB7, 0x01, P, "CGSiegeWeaponFireRecv", ROW_ANY, 0, CGSiegeWeaponFireRecv},
    {0xB7, 0x04, P, "CGSiegeWeaponImpactRecv", ROW_ANY, 0, CGSiegeWeaponImpactRecv},
    {0xB9, 0x02, P, "CGCastleOwnerMarkRecv", ROW_ANY, 0, CGCastleOwnerMarkRecv},
    {0xB9, 0x05, P, "CGCastleHuntZoneEnterRecv", ROW_ANY, 0, CGCastleHuntZoneEnterRecv},
    // jewel mixes (items: CheckInventorySerials; item crafting: CJewelMixSystem)
    {0xBC, 0x00, P, "CJewelMixSystem::MixScalp / CJewelMixSystem::MixJewel", ROW_ANY, 0, CGJewelMixRecv},
    {0xBC, 0x01, P, "CJewelMixSystem::UnMixJewel", ROW_ANY, 0, CGJewelUnMixRecv},
    // crywolf
    {0xBD, 0x00, P, "CGCrywolfStateRecv", ROW_ANY, 0, CGCrywolfStateRecv},
    {0xBD, 0x03, P, "CGCrywolfAltarContractRecv", ROW_ANY, 0, CGCrywolfAltarContractRecv},
    {0xBD, 0x09, P, "crywolf chaos rate", ROW_ANY, 0, CGCrywolfChaosRateRecv},
    // illusion temple, lucky coins (economy), doppelganger (instanced events), gates (world objects)
    {0xBF, 0x00, P, "CGMatchingCancelNoticeRecv", ROW_ANY, 0, CGMatchingCancelNoticeRecv},
    {0xBF, 0x02, P, "CGIllusionSkillRecv", ROW_ANY, 0, CGIllusionSkillRecv},
    {0xBF, 0x05, P, "CGIllusionRewardBoxRecv", ROW_ANY, 0, CGIllusionRewardBoxRecv},
    {0xBF, 0x0B, P, "CLuckyCoin::CGReqCount", ROW_ANY, 0, FrameToMember<g_LuckyCoin, &CLuckyCoin::CGReqCount>},
    {0xBF, 0x0C, P, "CLuckyCoin::CGReqRegister", ROW_ANY, 0, FrameToMember<g_LuckyCoin, &CLuckyCoin::CGReqRegister>},
    {0xBF, 0x0D, P, "CLuckyCoin::CGReqExchange", ROW_ANY, 0, FrameToMember<g_LuckyCoin, &CLuckyCoin::CGReqExchange>},
    {0xBF, 0x0E, P, "CGDoppelgangerEnterRecv", ROW_ANY, 0, DoppelgangerEntry},
    {0xBF, 0x17, P, "gObjMoveGate", ROW_ANY, 0, LeaveThroughGate},
    {0xBF, 0x20, P, "CGInvenPetRecv", ROW_ANY, 0, CGInvenPetRecv},
    {0xBF, 0x51, P, "VYRHelper::CGReqStartStop", ROW_ANY, 0, VYRHelper::CGReqStartStop},
    {0xBF, 0x6A, P, "CGIllusionRelicActionRecv", ROW_ANY, 0, CGIllusionRelicActionRecv},
    {0xBF, 0x6B, P, "CIllusionTempleProcess_Renewal::DropITR_RewardBox", ROW_ANY, 0, CGIllusionRewardBoxRecv},
    {0xBF, 0x70, P, "CG_Req_Enter_ITR", ROW_ANY, 0, CG_Req_Enter_ITR},
    {0xBF, 0x71, P, "CGReqAcceptEnterITR", ROW_ANY, 0, CGReqAcceptEnterITR},
    // friends, friend mail and chat rooms (service links)
    {0xC0, ROW_NO_SUB, P, "CGFriendListRequest", ROW_ANY, 0, CGFriendListRequest},
    {0xC1, ROW_NO_SUB, P, "CGFriendAddRequest", ROW_ANY, 0, CGFriendAddRequest},
    {0xC2, ROW_NO_SUB, P, "CGWaitFriendAddRequest", ROW_ANY, 0, CGWaitFriendAddRequest},
    {0xC3, ROW_NO_SUB, P, "CGFriendDelRequest", ROW_ANY, 0, CGFriendDelRequest},
    {0xC4, ROW_NO_SUB, P, "CGFriendStateRequest", ROW_ANY, 0, CGFriendStateRequest},
    {0xC5, ROW_NO_SUB, P, "CGFriendMailSend", ROW_ANY, 0, CGFriendMailSend},
    {0xC7, ROW_NO_SUB, P, "CGFriendMailReadRequest", ROW_ANY, 0, CGFriendMailReadRequest},
    {0xC8, ROW_NO_SUB, P, "CGFriendMailDeleteRequest", ROW_ANY, 0, CGFriendMailDeleteRequest},
    {0xC9, ROW_NO_SUB, P, "CGFriendMailListRequest", ROW_ANY, 0, CGFriendMailListRequest},
    {0xCA, ROW_NO_SUB, P, "CGChatRoomCreateRequest", ROW_ANY, 0, CGChatRoomCreateRequest},
    {0xCB, ROW_NO_SUB, P, "CGChatRoomInviteRequest", ROW_ANY, 0, CGChatRoomInviteRequest},
    // the cross-server battlefield (castle siege and faction wars)
    {0xCD, 0x01, P, "CUnityBattleField::GDReqUBFAccountUserInfo", ROW_USER | ROW_BYTE4, 0,
     SenderToMember<g_UnityBattleField, &CUnityBattleField::GDReqUBFAccountUserInfo, 0>},
    {0xCD, 0x02, P, "GDReqJoinUnityBattleField", ROW_USER | ROW_BYTE4, 0, SenderTo<GDReqJoinUnityBattleField>},
    {0xCD, 0x06, P, "GDReqUBFGetReward", ROW_USER, 0, BattlefieldReward},
    {0xCD, 0x07, P, "CUnityBattleField::GDReqCancelUnityBattleField", ROW_USER | ROW_BYTE4, 1,
     SenderToMember<g_UnityBattleField, &CUnityBattleField::GDReqCancelUnityBattleField>},
    {0xCD, 0x08, P, "battlefield character copy", ROW_BATTLEFIELD | ROW_USER | ROW_BYTE4, 1, BattlefieldCopyRequest},
    // PC-room and quest messages, the gate 22 move, the Santa village visit and box opening
    {0xD0, 0x00, P, "CGReqPCBangCouponItem", ROW_ANY, 0, UnsupportedRequest},
    {0xD0, 0x03, P, "CGReqWhiteAngelGetItem", ROW_ANY, 0, UnsupportedRequest},
    {0xD0, 0x05, P, "CGReqBuyPCBangPointItem", ROW_ANY, 0, UnsupportedRequest},
    {0xD0, 0x06, P, "CGReqPCBangPointShopOpen", ROW_ANY, 0, UnsupportedRequest},
    {0xD0, 0x07, P, "CQuestInfo::CGQuestWarp407Recv", ROW_PAST_LOGIN, 0, CGQuestWarpRecv},
    {0xD0, 0x08, P, "CQuestInfo::CGQuestWarp408Recv", ROW_PAST_LOGIN, 0, CGQuestWarpRecv},
    {0xD0, 0x0A, P, "gObjMoveGate", ROW_ANY, 0, MoveThroughGate22},
    {0xD0, 0x10, P, "GDReqXMasVisit", ROW_ANY, 0, GDReqXMasVisit},
    {0xD0, 0xF0, P, "CRuudStore::BuyItem", ROW_ANY, 0, CGReqRuudStoreBuyItem},
    {0xD0, 0xF2, P, "CGBoxOpenRecv", ROW_ANY, 0, CGBoxOpenRecv},
    // Kanturu (boss zones and scheduled events)
    {0xD1, 0x00, P, "CKanturuEntranceNPC::SendEntranceInfo", ROW_NOT_CASTLE_SIEGE, 0, CGReqKanturuStateInfo},
    {0xD1, 0x01, P, "CKanturuEntranceNPC::MoveToBattleZone", ROW_NOT_CASTLE_SIEGE | PUN, 0, CGReqEnterKanturuBossMap},
    // the cash shop (economy and player services), only while the shop is enabled
    {0xD2, 0x01, P, "CGCashShopPointReq", ROW_ANY, 0, CGCashShopPointReq},
    {0xD2, 0x02, P, "CGCashShopOpen", ROW_ANY, 0, CGCashShopOpen},
    {0xD2, 0x03, P, "CGCashShopItemBuy", ROW_ANY, 0, CGCashShopItemBuy},
    {0xD2, 0x04, P, "CGCashShopItemGift", ROW_ANY, 0, CGCashShopItemGift},
    {0xD2, 0x05, P, "CGCashShopItemList", ROW_ANY, 0, CGCashShopItemList},
    {0xD2, 0x0B, P, "CGCashShopItemUse", ROW_ANY, 0, CGCashShopItemUse},
    {0xD2, 0x0F, P, "CGCashShopItemKind", ROW_ANY, 0, CGCashShopItemKind},
    {0xD3, ROW_NO_SUB, P, "CGMultiSkillAttackRecv", ROW_ANY, 0, CGMultiSkillAttackRecv},
    {0xD7, ROW_NO_SUB, P, "CGPathMoveRecv", ROW_ANY, 0, CGPathMoveRecv},
    // the devil square final and the DSN entries (instanced events, service links)
    {0xDB, 0x00, P, "CGReqDSFSchedule", ROW_BATTLEFIELD | PU, 0, CGReqDSFSchedule},
    {0xDB, 0x01, P, "GDReqCanPartyEnter", ROW_ANY, 0, CGReqDSFCanPartyEnter},
    {0xDB, 0x02, P, "CGReqAcceptEnterDSF", ROW_ANY, 0, CGReqAcceptEnterDSF},
    {0xDB, 0x03, P, "CGReqDSFGoFinalParty", ROW_ANY, 0, CGReqDSFGoFinalParty},
    {0xDB, 0x09, P, "GDReqGetReward", ROW_BATTLEFIELD | PUN | ROW_BYTE4, 4, GDReqGetReward},
    {0xDD, 0x01, P, "CGReqEnterDSN", ROW_ANY, 0, CGReqEnterDSN},
    {0xDD, 0x02, P, "CGReqAcceptEnterDSN", ROW_ANY, 0, CGReqAcceptEnterDSN},
    {0xDF, ROW_NO_SUB, P, "CGAttack", ROW_ANY, 0, CGAttack},
    // guild status and unions
    {0xE1, ROW_NO_SUB, P, "CGGuildMemberStatusRecv", ROW_ANY, 0, CGGuildMemberStatusRecv},
    {0xE2, ROW_NO_SUB, P, "CGGuildTypeChangeRecv", ROW_ANY, 0, CGGuildTypeChangeRecv},
    {0xE5, ROW_NO_SUB, P, "CGUnionRequestRecv", ROW_ANY, 0, CGUnionRequestRecv},
    {0xE6, ROW_NO_SUB, P, "CGUnionAnswerRecv", ROW_ANY, 0, CGUnionAnswerRecv},
    // the minimap party flag (world objects: minimap)
    {0xE7, 0x01, P, "minimap party flag set", PU | ROW_IN_PARTY, 0, MinimapPartyFlagSet},
    {0xE7, 0x02, P, "minimap party flag clear", PU | ROW_IN_PARTY, 0, MinimapPartyFlagClear},
    {0xE7, 0x03, P, "CSendNPCInfo::SendTypeOneObjects, CSendNPCInfo::SendTypeTwoObjects", PU | ROW_IN_PARTY, 0,
     MinimapPartyObjects},
    {0xE8, ROW_NO_SUB, P, "CGItemSplitRecv", ROW_ANY, 0, CGItemSplitRecv},
    {0xE9, ROW_NO_SUB, P, "CGUnionListRecv", ROW_ANY, 0, CGUnionListRecv},
    {0xEB, 0x01, P, "CGUnionKickRecv", ROW_ANY, 0, CGUnionKickRecv},
    // pentagrams (item crafting), item info (world frame), shop search (economy), hunting records (economy)
    {0xEC, 0x00, P, "CPentagramSystem::CGReqJewelIn", ROW_ANY, 0, PentagramJewelInRecv},
    {0xEC, 0x01, P, "CGPentagramJewelOutRecv", ROW_ANY, 0, CGPentagramJewelOutRecv},
    {0xEC, 0x02, P, "CGPentagramRefineRecv", ROW_ANY, 0, CGPentagramRefineRecv},
    {0xEC, 0x03, P, "CGPentagramJewelUpgradeRecv", ROW_ANY, 0, CGPentagramJewelUpgradeRecv},
    {0xEC, 0x05, P, "CPentagramSystem::CGReqSlotOpen", ROW_USER, 0, PentagramSlotOpenRecv},
    {0xEC, 0x27, P, "GCSendAllItemInfo (GCCharacterWindowRefresh)", ROW_ANY, 0, SenderTo<GCCharacterWindowRefresh>},
    {0xEC, 0x31, P, "CPersonalStore::SearchShopsRecv", ROW_ANY, 0, CPersonalStore::SearchShopsRecv},
    {0xEC, 0x33, P, "personal-shop contact log", ROW_ANY, 0, ShopContactLog},
    {0xEC, 0x50, P, "CHuntingRecord::CGReqWindow", ROW_ANY, 0, CHuntingRecord::CGReqWindow},
    {0xEC, 0x51, P, "hunting record window close", PU, 0, HuntingRecordClose},
    {0xEC, 0x52, P, "CHuntingRecord::CGReqSetOpen", ROW_ANY, 0, CHuntingRecord::CGReqSetOpen},
    {0xEC, 0x54, P, "CHuntingRecord::CGReqGetOpen", ROW_ANY, 0, CHuntingRecord::CGReqGetOpen},
    // guild and party matching
    {0xED, 0x00, P, "GDReqGuildMatchingList", PU, 0, CGGuildMatchingListRecv},
    {0xED, 0x01, P, "GDReqGuildMatchingListSearchWord", PU, 0, CGGuildMatchingSearchRecv},
    {0xED, 0x02, P, "CGGuildMatchingRegisterRecv", ROW_ANY, 0, CGGuildMatchingRegisterRecv},
    {0xED, 0x03, P, "CGGuildMatchingDeleteRecv", ROW_ANY, 0, CGGuildMatchingDeleteRecv},
    {0xED, 0x04, P, "CGGuildMatchingApplyRecv", ROW_ANY, 0, CGGuildMatchingApplyRecv},
    {0xED, 0x05, P, "GDReqCancelJoinGuildMatching", PU, 0, CGGuildMatchingCancelJoinRecv},
    {0xED, 0x06, P, "CGGuildMatchingAcceptRecv", ROW_ANY, 0, CGGuildMatchingAcceptRecv},
    {0xED, 0x07, P, "CGGuildMatchingWaitListRecv", ROW_ANY, 0, CGGuildMatchingWaitListRecv},
    {0xED, 0x08, P, "CGGuildMatchingCancelRecv", ROW_ANY, 0, CGGuildMatchingCancelRecv},
    {0xEF, 0x00, P, "CGPartyMatchingRegisterRecv", ROW_ANY, 0, CGPartyMatchingRegisterRecv},
    {0xEF, 0x01, P, "CGPartyMatchingListRecv", ROW_ANY, 0, CGPartyMatchingListRecv},
    {0xEF, 0x02, P, "CGPartyMatchingApplyRecv", ROW_ANY, 0, CGPartyMatchingApplyRecv},
    {0xEF, 0x03, P, "GDReqJoinMemberStateList", PU, 0, CGPartyMatchingJoinStateRecv},
    {0xEF, 0x04, P, "GDReqJoinMemberStateListLeader", PU, 0, CGPartyMatchingApplicantsRecv},
    {0xEF, 0x05, P, "GDReqAcceptMemberJoin", PU, 0, CGPartyMatchingAcceptRecv},
    {0xEF, 0x06, P, "GDReqCancelPartyMatching", PU, 0, CGPartyMatchingCancelRecv},
    {0xEF, 0x07, P, "CGPartyMatchingRelayRecv", ROW_ANY, 0, CGPartyMatchingRelayRecv},
    // the episode quests (quests and NPC dialogue)
    {0xF6, 0x0A, P, "CQuestExpProgMng::CGReqSelectEpisode", ROW_ANY, 0, CGReqQuestExp},
    {0xF6, 0x0B, P, "CQuestExpProgMng::CGReqSelectStatement", ROW_ANY, 0, CGReqQuestExp},
    {0xF6, 0x0D, P, "CQuestExpProgMng::CGReqQuestComplete", ROW_ANY, 0, CGReqQuestExp},
    {0xF6, 0x0F, P, "CQuestExpProgMng::CGReqQuestGiveUp", ROW_ANY, 0, CGReqQuestExp},
    {0xF6, 0x10, P, "CQuestExpProgMng::ChkEpisodeLimit, CQuestExpProgMng::CGReqQuestInfo", PU, 0, CGReqQuestExp},
    {0xF6, 0x1A, P, "CQuestExpProgMng::SendQuestProgList", PU, 0, CGReqQuestExp},
    {0xF6, 0x1B, P, "CQuestExpProgMng::CGReqQuestF61B", ROW_ANY, 0, CGReqQuestExp},
    {0xF6, 0x1C, P, "CQuestInfo::CGThirdQuestKillCountRecv", PU, 0, CGThirdQuestKillCountRecv},
    {0xF6, 0x21, P, "ItemAndEvent", PU, 0, ItemAndEvent},
    {0xF6, 0x30, P, "CQuestExpProgMng::CGReqNpcTalkClick", ROW_ANY, 0, CGReqQuestExp},
    {0xF6, 0x31, P, "CGReqShadowElfEnter", PU, 0, CGReqQuestExp},
    // the imperial guardian (instanced events)
    {0xF7, 0x01, P, "CImperialGuardian::CGEnterPortalRecv", ROW_BYTE4, 1, ImperialGuardianEntry},
    // gens (social systems), arca battle (castle siege and faction wars)
    {0xF8, 0x01, P, "CGGensJoinRecv", ROW_ANY, 0, CGGensJoinRecv},
    {0xF8, 0x03, P, "CGGensLeaveRecv", ROW_ANY, 0, CGGensLeaveRecv},
    {0xF8, 0x09, P, "GensSystem::CGReqGensRanking", PUN, 0, GensRankingReward},
    {0xF8, 0x0B, P, "GensSystem::IsRegisteredGens, GensSystem::GDReqGensInfo", PUN, 0, GensInfoRequest},
    {0xF8, 0x20, P, "CGArcaTicketEnterRecv", ROW_ANY, 0, CGArcaTicketEnterRecv},
    {0xF8, 0x30, P, "CGArcaGuildJoinRecv", ROW_ANY, 0, CGArcaGuildJoinRecv},
    {0xF8, 0x32, P, "CGArcaMemberJoinRecv", ROW_ANY, 0, CGArcaMemberJoinRecv},
    {0xF8, 0x34, P, "CGArcaEnterRecv", ROW_ANY, 0, CGArcaEnterRecv},
    {0xF8, 0x36, P, "CGArcaBootyMixOpenRecv", ROW_ANY, 0, CGArcaBootyMixOpenRecv},
    {0xF8, 0x3C, P, "CGArcaBootyMixOpenRecv", ROW_ANY, 0, CGArcaBootyMixOpenRecv},
    {0xF8, 0x41, P, "CGArcaMarkCountRecv", ROW_ANY, 0, CGArcaMarkCountRecv},
    {0xF8, 0x43, P, "CArcaBattle::CGReqMarkReg", ROW_ANY, 0, CGArcaMarkRegRecv},
    {0xF8, 0x45, P, "guild obelisk state request", ROW_ANY, 0, GuildObeliskState},
    {0xF8, 0x4B, P, "CAcheronGuardianEvent::EnterEvent", ROW_ANY, 0, CGAcheronEnterRecv},
    // anti-hack reports; the transform ring check (skills) before the guild member info (service links)
    {0xFA, 0x08, P, "CGAntiHackReportRecv", ROW_ANY, 0, CGAntiHackReportRecv},
    {0xFA, 0x09, P, "gObjCheckTransformRing, GDReqGuildMemberInfo", ROW_ANY, 0,
     TransformRingAndGuildMemberInfo},
    {0xFA, 0x0A, P, "CGAntiHackBreachRecv", ROW_ANY, 0, CGAntiHackBreachRecv},
    {0xFA, 0x0D, P, "CGClientFileCheckRecv", ROW_ANY, 0, CGClientFileCheckRecv},
    {0xFA, 0x11, P, "CGRecvHeaderCheckRecv", ROW_ANY, 0, CGRecvHeaderCheckRecv},
    {0xFA, 0x15, P, "CGHitHackReportRecv", ROW_ANY, 0, CGHitHackReportRecv},
    {0xFB, ROW_NO_SUB, P, "GDReqClientDataSave", PUN, 0, ClientDataSave},
    {0xFC, ROW_NO_SUB, P, "SNS data log", PUN, 0, SnsLog},
};

// What an unknown sub code of a head leads to.
enum class UnknownSub : uint8_t
{
    Silent,
    TenBytes,    // the head's format with bytes 0-9
    TwelveBytes, // "%X" x 12
    Quest,       // head, sub and byte 4
};

struct UnknownSubRule
{
    uint8_t head;
    UnknownSub kind;
    const char* format;
};

constexpr UnknownSubRule kUnknownSubRules[] = {
    {0xF1, UnknownSub::TenBytes, "UNKNOWN F1 PACKET: %x %x %x %x %x %x %x %x %x %x"},
    {0xF3, UnknownSub::TenBytes, "UNKNOWN F3 PACKET: %x %x %x %x %x %x %x %x %x %x"},
    {0x76, UnknownSub::TenBytes, "UNKNOWN 0x76 PACKET: %x %x %x %x %x %x %x %x %x %x"},
    {0xF8, UnknownSub::TenBytes, "UNKNOWN F8 PACKET: %x %x %x %x %x %x %x %x %x %x"},
    {0xE7, UnknownSub::TwelveBytes, nullptr},
    {0xEC, UnknownSub::TwelveBytes, nullptr},
    {0xF6, UnknownSub::Quest, "UNKNOWN QUEST PROTOCOL (%x/%x/%x)"},
};

constexpr int16_t kNone = -1;

// The two-level look-up: head -> a row without sub, or a sub table; sub -> row.
struct DispatchIndex
{
    std::array<int16_t, 256> headRow{};   // row of a head without sub codes
    std::array<int16_t, 256> headTable{}; // sub table of a head with sub codes
    std::vector<std::array<int16_t, 256>> subRows;

    DispatchIndex()
    {
        headRow.fill(kNone);
        headTable.fill(kNone);
        for (size_t i = 0; i < std::size(kRows); ++i)
        {
            const ClientPacketRow& row = kRows[i];
            if (row.sub == ROW_NO_SUB)
            {
                headRow[row.head] = static_cast<int16_t>(i);
                continue;
            }
            if (headTable[row.head] == kNone)
            {
                headTable[row.head] = static_cast<int16_t>(subRows.size());
                subRows.emplace_back();
                subRows.back().fill(kNone);
            }
            subRows[static_cast<size_t>(headTable[row.head])][static_cast<uint8_t>(row.sub)] =
                static_cast<int16_t>(i);
        }
    }
};

const DispatchIndex& Index()
{
    static const DispatchIndex index;
    return index;
}

void UnknownSubCode(uint8_t head, const uint8_t* packet, int length)
{
    for (const UnknownSubRule& rule : kUnknownSubRules)
    {
        if (rule.head != head)
            continue;
        switch (rule.kind)
        {
        case UnknownSub::TenBytes:
            LogTenBytes(head == 0xF1 || head == 0xF3 ? kBlue : LOG_DEFAULT_COLOUR, rule.format, packet, length);
            break;
        case UnknownSub::TwelveBytes:
            LogTwelveBytes(packet, length);
            break;
        case UnknownSub::Quest:
        {
            const auto b = FirstBytes(packet, length);
            gLog.LogAdd(rule.format, head, b[3], b[4]);
            break;
        }
        case UnknownSub::Silent:
            break;
        }
        return;
    }
}

void InvalidPacket(uint8_t head, int index)
{
    const OBJECT_DATA& obj = gObj[index];
    gLog.LogAddColor(LOG_RED,
                     "error-L2 (ProtocolCore) : Account: %s Name: %s : Invalid packet received OP: %X (%s,%d) "
                     "Connection State: %d",
                     obj.AccountID, obj.Name, head, kSource, 1780, obj.Connected.Value());
    GCAntiHackKickSend(index);
}

bool ConditionsHold(const ClientPacketRow& row, const uint8_t* packet, int length, int index)
{
    const uint32_t c = row.conditions;
    if (c == ROW_ANY)
        return true;
    const OBJECT_DATA& obj = gObj[index];
    if ((c & ROW_USER) != 0 && obj.Type != OBJ_USER)
        return false;
    if ((c & ROW_PLAYING) != 0 && (obj.Connected != PLAYER_PLAYING || obj.Type != OBJ_USER))
        return false;
    if ((c & ROW_NOT_CLOSING) != 0 && obj.CloseCount > 0)
        return false;
    if ((c & ROW_BYTE4) != 0 && (length < 5 || packet[4] != row.byte4))
        return false;
    if ((c & ROW_BATTLEFIELD) != 0 && gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD)
        return false;
    if ((c & ROW_NOT_CASTLE_SIEGE) != 0 && rules::IsCastleSiegeServer())
        return false;
    if ((c & ROW_PAST_LOGIN) != 0 && obj.Connected <= PLAYER_LOGGED)
        return false;
    if ((c & ROW_IN_PARTY) != 0 && obj.PartyNumber < 0)
        return false;
    // The gate is tested last: a request that fails another condition leaves the stamp as it was.
    return (c & ROW_PACKET_TIME) == 0 || PacketCheckTime(index);
}

// A slot that takes only its leave gets its leave (the close, the return to the character or server list) and
// the live report, which stamps its own liveness only; a row that does nothing at all passes too. Every other
// frame could change the slot or another player, and is refused before its row's own checks.
bool TakenBySlot(const ClientPacketRow& row, int index)
{
    const OBJECT_DATA& obj = gObj[index];
    const char* why = rules::TakesOnlyItsLeave(obj);
    if (why == nullptr || row.leave || row.handler == Ignore)
        return true;
    char codes[8] = {};
    if (row.sub == ROW_NO_SUB)
        std::snprintf(codes, sizeof(codes), "%02X", row.head);
    else
        std::snprintf(codes, sizeof(codes), "%02X %02X", row.head, static_cast<uint8_t>(row.sub));
    gLog.LogAddColor(LOG_RED, "[ProtocolCore] [%s][%s] %s (%s) refused: %s, the slot takes only its leave [%d]",
                     obj.AccountID, obj.Name, row.name, codes, why, index);
    return false;
}

void RunRow(const ClientPacketRow& row, const uint8_t* packet, int length, int index, int enciphered)
{
    if (!TakenBySlot(row, index))
        return;
    if (row.enciphered && !CheckEncryptedPacket(index, row.head, enciphered))
        return;
    if (!ConditionsHold(row, packet, length, index))
        return;
    if (row.handler != nullptr)
        row.handler(packet, length, index);
}

// The frame's size from its own head, never more than the bytes handed in.
int FrameSize(const uint8_t* frame, int length, int enciphered)
{
    if (frame[0] == 0xC1 || frame[0] == 0xC3)
    {
        const int available = enciphered != 0 ? length + 2 : length;
        return std::min<int>(frame[1], available);
    }
    const int available = enciphered != 0 ? length + 3 : length;
    return std::min((frame[1] << 8) | frame[2], available);
}

bool IsSenderInTable(int index)
{
    return gObjIndexInRange(index);
}
} // namespace

void ProtocolCore(uint8_t headCode, const uint8_t* frame, int length, int index, int enciphered)
{
    CsLock lock(WorldLock());
    ProtocolCoreLocked(headCode, frame, length, index, enciphered);
}

void ProtocolCoreLocked(uint8_t headCode, const uint8_t* frame, int length, int index, int enciphered)
{
    ProtocolCoreRouted(ProtocolCoreRoute(headCode, frame, length, enciphered), headCode, frame, length, index,
                       enciphered);
}

ProtocolRoute ProtocolCoreRoute(uint8_t headCode, const uint8_t* frame, int length, int enciphered)
{
    if (frame == nullptr || length <= 0)
        return {ProtocolRoute::Nothing};
    ProtocolRoute route{ProtocolRoute::Row, kNone, FrameSize(frame, length, enciphered)};
    if (route.size < 3)
        route.kind = ProtocolRoute::TooShort;
    else if (headCode > 0xFC)
        route.kind = ProtocolRoute::Invalid;
    else if (const DispatchIndex& table = Index(); table.headTable[headCode] != kNone)
    {
        if (route.size < 4)
            route.kind = ProtocolRoute::NoSubCode;
        else
        {
            route.row = table.subRows[static_cast<size_t>(table.headTable[headCode])][frame[3]];
            if (route.row == kNone)
                route.kind = ProtocolRoute::UnknownSubCode;
        }
    }
    else
    {
        route.row = table.headRow[headCode];
        if (route.row == kNone)
            route.kind = ProtocolRoute::Invalid;
    }
    return route;
}

bool ProtocolRouteIgnored(const ProtocolRoute& route)
{
    if (route.kind != ProtocolRoute::Row || route.row < 0 || static_cast<size_t>(route.row) >= std::size(kRows))
        return false;
    const ClientPacketRow& row = kRows[route.row];
    return row.handler == Ignore && row.conditions == ROW_ANY && !row.enciphered;
}

bool ProtocolCoreWatched(int index)
{
    if (gRecorded.on)
        return true;
    if (gStalkProtocol == 0 || !gObjIndexInRange(index))
        return false;
    const OBJECT_DATA& obj = gObj[index];
    return obj.AccountID[0] != '\0' && std::strncmp(obj.AccountID, gStalkProtocolId, sizeof(gStalkProtocolId)) == 0;
}

bool ProtocolCoreWatchingAny()
{
    return gRecorded.on || gStalkProtocol != 0;
}

void ProtocolCoreRouted(const ProtocolRoute& route, uint8_t headCode, const uint8_t* frame, int length, int index,
                        int enciphered)
{
    if (route.kind == ProtocolRoute::Nothing)
        return;
    const int size = route.size;
    Record(headCode, frame, size, length, index, enciphered);
    if (!IsSenderInTable(index) || route.kind == ProtocolRoute::TooShort)
        return;

    OBJECT_DATA& obj = gObj[index];
    if (gStalkProtocol != 0 && obj.AccountID[0] != '\0' &&
        std::strncmp(obj.AccountID, gStalkProtocolId, sizeof(gStalkProtocolId)) == 0)
        gLog.HexDump("DATA RECV", frame, static_cast<size_t>(size));

    switch (route.kind)
    {
    case ProtocolRoute::Invalid:
        InvalidPacket(headCode, index);
        return;
    case ProtocolRoute::NoSubCode:
        gLog.LogAddColor(LOG_RED, "error-L2 : [ProtocolCore] head %X without its sub code (%d bytes) [%d]", headCode,
                         size, index);
        return;
    case ProtocolRoute::UnknownSubCode:
        UnknownSubCode(headCode, frame, size);
        return;
    case ProtocolRoute::Row:
        RunRow(kRows[route.row], frame, size, index, enciphered);
        return;
    default:
        return;
    }
}

std::span<const ClientPacketRow> ClientPacketTable()
{
    return kRows;
}

const ClientPacketRow* FindClientPacketRow(uint8_t head, uint8_t sub)
{
    const DispatchIndex& table = Index();
    int16_t row = kNone;
    if (table.headTable[head] != kNone)
        row = table.subRows[static_cast<size_t>(table.headTable[head])][sub];
    else
        row = table.headRow[head];
    return row == kNone ? nullptr : &kRows[row];
}

std::vector<ProtocolCoreCall> ProtocolCoreRecordedCalls()
{
    CsLock lock(WorldLock());
    return Recorded().calls;
}

void ProtocolCoreClearRecordedCalls()
{
    CsLock lock(WorldLock());
    Recorded().on = true;
    Recorded().calls.clear();
}

void ProtocolCoreStopRecording()
{
    CsLock lock(WorldLock());
    Recorded().on = false;
    Recorded().calls.clear();
}
