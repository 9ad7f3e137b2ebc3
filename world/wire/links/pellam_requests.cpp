#include "world/wire/links/pellam_requests.h"

#include "common/log.h"
#include "storage/core/login_messages.h"
#include "world/base/config_read.h"
#include "world/data/moments.h"
#include "world/base/link_text.h"
#include "world/wire/service_link_sockets.h"
#include "world/wire/links/log_out_hold.h"
#include "world/wire/links/quorin_save_queue.h"
#include "world/wire/links/ticketed_requests.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

namespace PL = PellamLoginMsg;

namespace
{
template <class T>
void SendToPellam(const T& message)
{
    wsPellamLink.SendPacket(&message, sizeof(message));
}
} // namespace

PellamLoginMsg::GJServerLogin BuildPellamServerLogin()
{
    auto m = PL::MakeMessage<PL::GJServerLogin>(PL::kServerLogin);
    m.one = 1;
    m.port = static_cast<uint16_t>(gConfigread.ValdorPort);
    PutText(m.serverName, gConfigread.ServerName);
    m.serverCode = static_cast<uint16_t>(gConfigread.ServerCode);
    m.vipLevel = static_cast<uint8_t>(gMomentVipLevelType.Ask().value_or(0));
    m.machineIdLimit = static_cast<uint16_t>(gConfigread.MachineIDConnectionLimitCount);
    PutLinkKey(m.linkKey, gConfigread.LinkKey);
    return m;
}

void PellamServerLoginSend()
{
    SendToPellam(BuildPellamServerLogin());
}

void GJLoginFailSend(int index, const char* account, int32_t dbNumber, int32_t userNumber)
{
    auto m = PL::MakeMessage<PL::GJLoginFail>(PL::kLoginFail);
    m.index = static_cast<uint16_t>(index);
    PutText(m.account, account);
    m.userNumber = userNumber;
    m.dbNumber = dbNumber;
    SendToPellam(m);
}

void GJUserCloseSend(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    auto m = PL::MakeMessage<PL::GJUserClose>(PL::kUserClose);
    PutField(m.account, lpObj->AccountID);
    PutField(m.lastCharacter, lpObj->LastName[0] != '\0' ? lpObj->LastName : lpObj->Name);
    m.value24 = static_cast<uint16_t>(lpObj->m_Index);
    m.value26 = lpObj->CloseType;
    HoldLogOut(m);
}

void GJVipStateRequestSend(int index)
{
    if (!gObjIndexInRange(index))
        return;
    auto m = PL::MakeMessage<PL::GJVipStateRequest>(PL::kVipState);
    PutField(m.account, gObj[index].AccountID);
    m.index = static_cast<uint16_t>(index);
    SendToPellam(m);
}

void GJMapServerMoveSend(int index, int16_t serverCode, uint16_t map, uint8_t x, uint8_t y, int lineTail)
{
    if (!gObjIsConnected(index))
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] Packet Error GJ [0x7A] - User not Connected : %d", index);
        return;
    }
    OBJECT_DATA& obj = gObj[index];
    if (obj.Type != OBJ_USER)
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] Packet Error GJ [0x7A] - User is not character : %d", index);
        return;
    }
    if (obj.MapServerMoveFlag != 0)
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] Packet Error GJ [0x7A] - Request already sent : %d", index);
        return;
    }
    if (!KestrinLinkReady())
    {
        // The move would carry the character only as the storage service last stored it: the user stays here, and
        // the login service is not asked (a move it grants stays pending until the account leaves).
        gLog.LogAddColor(LOG_RED, "[MapServerMng] [%s][%s] Map Server Move refused: the storage link is not ready (%d)",
                         obj.AccountID, obj.Name, index);
        gMomentMapServerMoveRefused.Raise(index);
        return;
    }
    const USER_DATA* user = obj.lpUserData;
    if (QuorinSavesKept() && !QuorinLinkReady() && user != nullptr &&
        (user->GensInfluence != 0 || user->GensKillListLoaded != 0))
    {
        // The next server would load his gens points as the extended storage service last stored them.
        gLog.LogAddColor(LOG_RED,
                         "[MapServerMng] [%s][%s] Map Server Move refused: the extended storage link is not ready (%d)",
                         obj.AccountID, obj.Name, index);
        gMomentMapServerMoveRefused.Raise(index);
        return;
    }
    obj.MapServerMoveFlag = 1;
    gMomentMapServerMoveRequested.Raise(index);
    auto m = PL::MakeMessage<PL::GJMapSvrMove>(PL::kMapSvrMove);
    m.index = index;
    PutField(m.account, obj.AccountID);
    PutField(m.name, obj.Name);
    if (obj.lpUserData != nullptr)
    {
        PutField(m.password, obj.lpUserData->PersonalCode);
        // The account's security lock travels with the move: the next server has no character list to learn it.
        m.carriedFlag = obj.lpUserData->AccountUnlocked != 0 ? 0 : 1;
        m.carriedValue = obj.lpUserData->SecurityCode;
    }
    m.currentCode = static_cast<uint16_t>(gConfigread.ServerCode);
    m.destinationCode = static_cast<uint16_t>(serverCode);
    m.map = map;
    m.x = x;
    m.y = y;
    SendToPellam(m);
    gLog.LogAdd("[MapServerMng] Request to Move Map Server : (%d) - [%s][%s] (%d)", serverCode, obj.AccountID, obj.Name,
                lineTail);
}

void GJMapServerAuthSend(int index, const char* account, const char* name, uint32_t tick, uint32_t code1,
                         uint32_t code2, uint32_t code3)
{
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] Packet Error GJ [0x7B] - Index out of bound : %d", index);
        return;
    }
    gObj[index].MapServerMoveRequested = 1;
    auto m = PL::MakeMessage<PL::GJMapSvrAuth>(PL::kMapSvrAuth);
    m.index = index;
    PutField(m.account, account);
    PutField(m.name, name);
    m.serverCode = static_cast<uint16_t>(gConfigread.ServerCode);
    m.tick = tick;
    m.code1 = code1;
    m.code2 = code2;
    m.code3 = code3;
    IssueAnswerTicket(AnswerKind::MapServerAuth, index, std::string(m.account, strnlen(m.account, PL::kAccountSize)));
    SendToPellam(m);
}

void GJMapServerMoveCancelSend(int index, uint32_t tick, uint32_t code1, uint32_t code2, uint32_t code3)
{
    auto m = PL::MakeMessage<PL::GJMapSvrMoveCancel>(PL::kMapSvrMoveCancel);
    PutField(m.account, gObj[index].AccountID);
    PutField(m.name, gObj[index].Name);
    m.tick = tick;
    m.code1 = code1;
    m.code2 = code2;
    m.code3 = code3;
    SendToPellam(m);
}

void GJSetVipSend(const char* account, uint8_t vipType, int32_t days)
{
    auto m = PL::MakeMessage<PL::GJVipAdd>(PL::kVipAdd);
    PutText(m.account, account);
    m.vipType = vipType;
    m.days = days;
    SendToPellam(m);
}
