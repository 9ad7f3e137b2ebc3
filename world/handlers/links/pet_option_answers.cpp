#include "world/handlers/links/pet_option_answers.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/wire/client/notice.h"
#include "world/handlers/links/link_routes.h"
#include "world/base/link_text.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/character_messages.h"

void DGOptionDataRecv(const uint8_t* frame, int)
{
    const int index = ReadAt<int32_t>(frame, 4);
    if (!gObjIndexInRange(index) || !SameName(gObj[index].Name, reinterpret_cast<const char*>(frame + 8), 10))
        return;
    OBJECT_DATA& o = gObj[index];
    if (frame[3] != 0)
    {
        // The client keeps its defaults; they are not saved over the stored keys.
        gLog.LogAddColor(LOG_RED, "[%s][%s] option data could not be read by the storage service: not loaded",
                         o.AccountID, o.Name);
        if (o.lpUserData != nullptr)
            o.lpUserData->OptionDataUnread = 1;
        return;
    }
    GCOptionDataSend(index, frame + 19, frame[39], frame[40], frame[41], frame[42], frame[43], frame[44],
                     ReadAt<int32_t>(frame, 48));
    if (o.lpUserData != nullptr)
    {
        o.lpUserData->EnableUseChangeSkin = frame[52] != 0 ? 1 : 0;
        o.lpUserData->OptionDataUnread = 0;
    }
    gObjViewportListProtocolCreate(&o);
}

void DGCharTransferResult(const uint8_t* frame, int)
{
    const int index = ReadAt<int16_t>(frame, 14);
    const int result = frame[16];
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER || gObj[index].Connected != PLAYER_PLAYING ||
        gObj[index].CloseCount > 0)
    {
        gLog.LogAddColor(LOG_RED, "error-L3 [%s][%d]", "DSProtocol", __LINE__);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    NoticePacket notice;
    if (result != 0)
    {
        const uint8_t failure[4] = {0xC1, 0x04, 0x99, 0x01};
        ClientPacketSend(index, failure, sizeof(failure));
        gLog.LogAdd("[CharTrasfer] Fail [%s][%s] (%d)", o.AccountID, o.Name, result);
        if (o.lpUserData != nullptr)
            o.lpUserData->CharTransferInProgress = 0;
        NoticeMake(notice, 1, "Fail to Moving Server..!");
        ClientPacketSend(index, &notice, static_cast<int>(NoticeLength(notice)));
        return;
    }
    gLog.LogAdd("[CharTrasfer] Success [%s][%s] (%d)", o.AccountID, o.Name, 0);
    NoticeMake(notice, 1, "Moving Server..!!");
    ClientPacketSend(index, &notice, static_cast<int>(NoticeLength(notice)));
    GJSetCharacterInfo(&o, index, 0);
    o.WarehouseSave = 0;
    gObjBeginClose(index, CLOSE_TYPE_SERVER_SELECT);
    if (o.lpUserData != nullptr)
        o.lpUserData->CharTransferInProgress = 0;
}
