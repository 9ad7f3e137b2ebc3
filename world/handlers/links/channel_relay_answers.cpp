#include "world/handlers/links/channel_relay_answers.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/data_text.h"
#include "world/base/language_system.h"
#include "world/base/topic_logs.h"
#include "world/handlers/links/link_routes.h"
#include "world/base/link_text.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/social/whisper_cash.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>
#include <string>

int32_t MapSvrGroupServerCount = 0;

namespace
{
constexpr int kTargetAt = 16;
constexpr int kSenderAt = 26;
constexpr int kTextAt = 36;
constexpr size_t kNameLength = 10;
constexpr size_t kTextLength = 90;
constexpr int kLineNoLongerOnline = 9413;
} // namespace

void DGWhisperOtherChannelRecv(const uint8_t* frame, int)
{
    const std::string target = FieldTextAt(frame, kTargetAt, kNameLength);
    const bool here = !target.empty() && gObjFindUserIndexByName(target.c_str()) >= 0;

    uint8_t response[16] = {0xC1, sizeof(response), 0xC3, 0x02};
    std::memcpy(response + 4, frame + 8, 8);
    response[12] = here ? 1 : 0;
    wsKestrinLink.SendPacket(response, sizeof(response));
    if (!here)
        return;

    const std::string sender = FieldTextAt(frame, kSenderAt, kNameLength);
    const std::string text = FieldTextAt(frame, kTextAt, kTextLength);
    if (gConfigread.SavePrivateChat == 1 && gMsgLog)
        gMsgLog->Output("%s", FillDataText(gLanguage.GetText(517), {sender, target, text}).c_str());

    const int recipient = gWhisperCash.GetTargetIndex(target.c_str());
    if (recipient < 0 || text.empty())
        return;
    // C1 02: the sender's name at 3, the text and its zero at 13.
    uint8_t delivery[14 + kTextLength] = {0xC1, 0, 0x02};
    const int size = static_cast<int>(14 + text.size());
    delivery[1] = static_cast<uint8_t>(size);
    std::memcpy(delivery + 3, sender.data(), sender.size());
    std::memcpy(delivery + 13, text.data(), text.size());
    ClientPacketSend(recipient, delivery, size);
}

void DGWhisperResponseRecv(const uint8_t* frame, int)
{
    const int index = ReadAt<int32_t>(frame, 4);
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected < PLAYER_PLAYING)
    {
        gLog.LogAdd("[%d] Is no longer online LINE %d", index, kLineNoLongerOnline);
        return;
    }
    if (o.WhisperRelayState != 1)
        return;
    if (frame[8] == 1)
        o.WhisperRelayState = 0;
    ++o.WhisperRelayCount;
    if (o.WhisperRelayCount >= MapSvrGroupServerCount && o.WhisperRelayState == 1)
    {
        const uint8_t failure[4] = {0xC1, 0x04, 0x0C, 0x00};
        ClientPacketSend(index, failure, sizeof(failure));
    }
}

void DGDisconnectOtherChannelRecv(const uint8_t* frame, int)
{
    const std::string name = FieldTextAt(frame, 4, kNameLength);
    const int index = name.empty() ? -1 : gObjFindUserIndexByName(name.c_str());
    if (index < 0)
        return;
    OBJECT_DATA& o = gObj[index];
    for (int32_t OBJECT_DATA::*mode : {&OBJECT_DATA::OffTrade, &OBJECT_DATA::OffLevel})
    {
        if (o.*mode == 0)
            continue;
        GJSetCharacterInfo(&o, index, 0);
        o.*mode = 0;
        gObjDel(index);
    }
    CloseClient(index);
    gLog.LogAdd("Multi-Cast Disconnect: %s", name.c_str());
}

void GDReqClientDataSave(int index, const uint8_t* data)
{
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[kClientDataFrameSize] = {0xC2, kClientDataFrameSize >> 8, kClientDataFrameSize & 0xFF, 0xDF};
    const auto user = static_cast<uint16_t>(index);
    std::memcpy(frame + 4, &user, sizeof(user));
    std::memcpy(frame + 6, o.AccountID, strnlen(o.AccountID, kNameLength));
    std::memcpy(frame + 17, o.Name, strnlen(o.Name, kNameLength));
    std::memcpy(frame + 28, data, kClientDataSize);
    wsKestrinLink.SendPacket(frame, sizeof(frame));
}
