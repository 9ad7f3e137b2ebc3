#include "world/handlers/links/dsf_answers.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/handlers/client/dsf_requests.h"

#include <cstring>
#include <string>

namespace
{
template <class T>
T At(const uint8_t* frame, int offset)
{
    T value{};
    std::memcpy(&value, frame + offset, sizeof(T));
    return value;
}

std::string HomeName(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? std::string(o.lpUserData->BattleCoreName, strnlen(o.lpUserData->BattleCoreName, 10))
                                   : std::string();
}

int HomeServer(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->BattleCoreServerCode : 0;
}

}

void DG_DSF_CanPartyEnter(const uint8_t* frame, int /*size*/)
{
    const int index = At<int32_t>(frame, 4);
    OBJECT_DATA* user = DsfPlayingUser(index);
    if (user == nullptr)
        return;
    const OBJECT_DATA& o = *user;
    const int count = frame[8];
    const int result = frame[9];
    const int dayType = g_DevilSquareFinal.GetTournamentDayType();
    const std::string home = HomeName(o);
    const auto refuse = [&](int code, const char* why) {
        if (code >= 0)
            DsfSendEntryAnswer(index, static_cast<uint8_t>(code));
        gLog.LogAdd("[DSF][DG_DSF_CanPartyEnter] [%s][%s][%s][%d] Can't Enter : %s", o.AccountID, home.c_str(), o.Name,
                    HomeServer(o), why);
    };
    switch (result)
    {
    case 0:
    case 4:
        gLog.LogAdd("[DSF][DG_DSF_CanPartyEnter] [%s][%s][%s][%d] Can Enter : EnterCnt:%d", o.AccountID, home.c_str(),
                    o.Name, HomeServer(o), count);
        return CGReqDSFEnter(index);
    case 3:
        // The final day has no code of its own for a party that already passed: it is only logged.
        return refuse(dayType == 1 ? 22 : dayType == 2 ? 23 : -1, "Already Pass Party");
    case 1:
        return refuse(dayType == 2 ? 18 : dayType == 3 ? 19 : -1, "Not Tournament User");
    case 2:
        if (dayType != 1)
            return;
        return refuse(22, "Already Exist Pass User");
    case 5:
        return refuse(21, "Enter With Different User");
    default:
        return;
    }
}

void DGAnsDSFGoFinalParty(const uint8_t* frame, int size)
{
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD)
        return;
    constexpr int kEntry = 40;
    const int count = frame[5];
    const int type = frame[6];
    if (7 + count * kEntry > size)
    {
        gLog.LogAdd("[DSF] standings of %d entries refused: the frame holds %d bytes", count, size);
        return;
    }
    g_DevilSquareFinal.FillStandings(type, count, frame + 7);
}

void DG_DSF_GetReward(const uint8_t* frame, int /*size*/)
{
    const int index = At<int32_t>(frame, 4);
    OBJECT_DATA* user = DsfPlayingUser(index);
    if (user == nullptr)
        return;
    const OBJECT_DATA& o = *user;
    const uint8_t result = frame[8];
    const uint8_t answer[5] = {0xC1, 0x05, 0xDB, 0x09, result};
    ClientPacketSend(index, answer, sizeof(answer));
    const std::string home = HomeName(o);
    const char* line = result == 1   ? "[DSF][DG_DSF_GetReward] [%s][%s][%s][%d] Can't Get Reward : Not League Winner!"
                       : result == 2 ? "[DSF][DG_DSF_GetReward] [%s][%s][%s][%d] Can't Get Reward : Get Reward Already!"
                                     : "[DSF][DG_DSF_GetReward] [%s][%s][%s][%d] Can Get Reward Success!!! ";
    gLog.LogAdd(line, o.AccountID, o.Name, home.c_str(), HomeServer(o));
}
