#include "world/handlers/client/map_server_auth.h"

#include "common/account_scramble.h"
#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/settings/connect_member.h"
#include "world/objects/object_messages.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/login_select_messages.h"

#include <cstring>

namespace CL = ClientLoginMsg;

void GCMapServerAuthResultSend(int index, uint8_t result)
{
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] Packet Error JG [0x7B] - Index out of bound : %d", index);
        return;
    }
    CL::ResultMessage m{};
    m.h.set(0xB1, 0x01, sizeof(m));
    m.result = result;
    ClientPacketSend(index, &m, sizeof(m));
}

void CGMapServerAuthRecv(const uint8_t* packet, int length, int index)
{
    const auto* auth = ClientFrameAs<CL::MapServerAuth>(packet, length, index, "CGMapServerAuthRecv");
    if (auth == nullptr || !gObjIndexInRange(index))
        return;
    char account[CL::kAccountSize + 1] = {};
    std::memcpy(account, auth->account, CL::kAccountSize);
    AccountScramble(account, CL::kAccountSize);

    if (gConfigread.ConnectMemberLoad == 1 && !gConMember.IsMember(account))
    {
        GCMapServerAuthResultSend(index, 2);
        return;
    }
    OBJECT_DATA& obj = gObj[index];
    if (!gObjIsUserIndex(index) || obj.Connected < PLAYER_CONNECTED)
    {
        gLog.LogAdd("error-L2: Login time is over [%d][%s]", index, account);
        CloseClient(index);
        return;
    }
    if (obj.Connected != PLAYER_CONNECTED)
    {
        gLog.LogAdd("error-L2: Authentication is allowed after connected [%d][%s]", index, account);
        CloseClient(index);
        return;
    }
    if (obj.LoginRequested != 0)
    {
        if (obj.LoginRequested == 1)
            gLog.LogAdd("error: It is after authentication information is sended [%d][%s][%s]", index, account,
                        obj.lpUserData != nullptr ? obj.lpUserData->IpAddress : "");
        else
            gLog.LogAdd("error: %d %s %d", obj.LoginRequested, "protocol", __LINE__);
        return;
    }

    std::memcpy(obj.MoveAuthClientValue, auth->clientValue, sizeof(obj.MoveAuthClientValue));
    std::memcpy(obj.MoveAuthCodes, auth->codes, sizeof(obj.MoveAuthCodes));
    obj.MoveAuthValue = auth->value;
    const uint32_t now = GetTickCount();
    obj.LoginTick = now;
    obj.LoginRequestTick = now;
    obj.ConnectTick = now;
    obj.LastLiveTick = now;
    obj.MoveAuthLogin = 1;
    obj.LoginRequested = 1;
    ++obj.LoginAttempts;
    std::memset(obj.AccountID, 0, sizeof(obj.AccountID));
    std::memcpy(obj.AccountID, account, CL::kAccountSize);
    std::memset(obj.Name, 0, sizeof(obj.Name));
    if (USER_DATA* user = obj.lpUserData)
    {
        user->LastManStandingEntry = 0;
        // The header-check and hit-hack reports count their silence from the arrival.
        user->RecvHeaderTick = now;
        user->HitHackTick = GetTickCount64();
    }
    gObjQueueMessage(&obj, MAP_SERVER_JOIN_MESSAGE, index, MAP_SERVER_JOIN_DELAY_MS, 0);
}
