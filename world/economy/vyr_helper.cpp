#include "world/economy/vyr_helper.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "storage/core/warehouse_messages.h"
#include "world/economy/economy_storage_answers.h"
#include "world/economy/hunting_record.h"
#include "world/base/client_engine.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/map_attribute.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/wire_bytes.h"

#include <algorithm>
#include <cstring>

VYRHelper g_VyrHelper;

namespace
{
constexpr uint32_t kMinuteMs = 60000;
constexpr int kMaxStage = 1000;
constexpr int kChargeLevel = 80;
constexpr int kChargeEvery = 5;
constexpr int kZenPerLevel = 50;
constexpr int kSettingsAnswerSize = 516;

using KsOptionDataMsg::HelperData;

bool IsVip(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->VipType != 0;
}

HelperData Request(int index, uint8_t head)
{
    const OBJECT_DATA& o = gObj[index];
    HelperData m{};
    m.h.c = 0xC2;
    m.h.sizeH = static_cast<uint8_t>(sizeof(HelperData) >> 8);
    m.h.sizeL = static_cast<uint8_t>(sizeof(HelperData) & 0xFF);
    m.h.headcode = head;
    m.index = index;
    std::memcpy(m.account, o.AccountID, strnlen(o.AccountID, sizeof(m.account) - 1));
    std::memcpy(m.name, o.Name, strnlen(o.Name, sizeof(m.name) - 1));
    return m;
}
} // namespace

void VYRHelper::GCStateSend(int index, int stage, int state, int zen)
{
    uint8_t frame[16] = {0xC1, 0x10, 0xBF, 0x51};
    PutLE32(frame + 4, static_cast<uint32_t>(stage));
    PutLE32(frame + 8, static_cast<uint32_t>(state));
    PutLE32(frame + 12, static_cast<uint32_t>(zen));
    ClientPacketSend(index, frame, sizeof(frame));
}

void VYRHelper::CGReqStartStop(const uint8_t* packet, int length, int index)
{
    if (packet == nullptr || length < 5)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [VYRHelper::CGReqStartStop] frame of %d bytes is shorter than its 5 [%d]",
                         length, index);
        return;
    }
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    USER_DATA& u = *o.lpUserData;
    const MapAttributeRow& map = gMapAttribute.Get(o.MapNumber);
    const bool vip = IsVip(o);
    if (!(vip ? map.VyrHelperOnVip : map.VyrHelperOn))
    {
        WorldNoticeText(index, vip ? 963 : 704);
        o.MacroActive = 0;
        GCStateSend(index, u.HelperStage, HELPER_STOPPED, 0);
        return;
    }
    u.HelperStage = 0;
    int state = HELPER_RUNNING;
    if (packet[4] != 0)
    {
        o.MacroActive = 0;
        u.HelperMinutes = 0;
        g_HuntingRecord.GDReqHuntingRecordInfoSave(index);
        g_HuntingRecord.MacroEnd(index);
        state = HELPER_STOPPED;
    }
    else
    {
        o.MacroActive = 1;
        u.HelperMinutes = 0;
        u.HelperLastTick = GetTickCount();
        g_HuntingRecord.MacroStart(index);
    }
    GCStateSend(index, u.HelperStage, state, 0);
}

void VYRHelper::MinuteStep(OBJECT_DATA& o)
{
    if (o.MacroActive == 0 || o.lpUserData == nullptr)
        return;
    USER_DATA& u = *o.lpUserData;
    const uint32_t now = GetTickCount();
    if (now - u.HelperLastTick <= kMinuteMs)
        return;
    u.HelperStage = static_cast<uint16_t>(std::min(u.HelperStage + 1, kMaxStage));
    ++u.HelperMinutes;
    if (o.Level < kChargeLevel)
    {
        u.HelperStage = 0;
        u.HelperMinutes = 0;
    }
    if (u.HelperMinutes != 0 && u.HelperMinutes % kChargeEvery == 0)
    {
        const int charge = o.Level < kChargeLevel ? 0 : (o.Level + o.mLevel) * kZenPerLevel;
        int state = HELPER_RUNNING;
        if (o.Money - charge < 0)
        {
            o.Money = 0;
            state = HELPER_NO_ZEN;
        }
        else
        {
            o.Money -= charge;
        }
        GCMoneySend(o.m_Index, static_cast<uint32_t>(o.Money));
        gLog.LogAdd("Macro reduces Money : [%s/%s] Money[%d]:UseMoney[%d] Gage [%d]", o.AccountID, o.Name, o.Money,
                    charge, u.HelperStage);
        GCStateSend(o.m_Index, u.HelperStage, state, charge);
    }
    u.HelperLastTick = now;
}

void VYRHelper::CGReqSaveData(const uint8_t* packet, int length, int index)
{
    constexpr int kBlockAt = 5;
    if (packet == nullptr || length < kBlockAt + HELPER_SETTINGS_SIZE)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [VYRHelper::CGReqSaveData] frame of %d bytes is shorter than its %d [%d]",
                         length, kBlockAt + HELPER_SETTINGS_SIZE, index);
        return;
    }
    if (!gObjIsUserIndex(index))
        return;
    if (const OBJECT_DATA& o = gObj[index]; o.lpUserData != nullptr && o.lpUserData->HelperDataUnread != 0)
    {
        gLog.LogAddColor(LOG_RED, "[%s][%s] helper data not saved: the stored one could not be read", o.AccountID,
                         o.Name);
        return;
    }
    GDReqSaveData(index, packet + kBlockAt);
}

void VYRHelper::GDReqLoadData(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    const HelperData m = Request(index, KsOptionDataMsg::kHelperData);
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

void VYRHelper::GDReqSaveData(int index, const uint8_t* settings)
{
    HelperData m = Request(index, KsOptionDataMsg::kHelperSave);
    std::memcpy(m.data, settings, sizeof(m.data));
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

void VYRHelper::DGAnsLoadData(const uint8_t* frame, int size)
{
    if (frame == nullptr || size < static_cast<int>(sizeof(HelperData)))
    {
        gLog.LogAdd("[VYRHelper::DGAnsLoadData] frame of %d bytes is shorter than its %d", size,
                    static_cast<int>(sizeof(HelperData)));
        return;
    }
    HelperData a;
    std::memcpy(&a, frame, sizeof(a));
    a.account[sizeof(a.account) - 1] = '\0';
    if (!gObjIsUserIndex(a.index) || !gObjIsAccountOfSlot(a.index, a.account))
        return;
    if (a.noData == KsOptionDataMsg::kHelperUnread)
    {
        // The client keeps its defaults; they are not saved over the stored settings.
        OBJECT_DATA& o = gObj[a.index];
        gLog.LogAddColor(LOG_RED, "[%s][%s] helper data could not be read by the storage service: not loaded",
                         o.AccountID, o.Name);
        if (o.lpUserData != nullptr)
            o.lpUserData->HelperDataUnread = 1;
        return;
    }
    if (USER_DATA* u = gObj[a.index].lpUserData; u != nullptr)
        u->HelperDataUnread = 0;
    uint8_t out[kSettingsAnswerSize] = {0xC2, 0x02, 0x04, 0xAE, a.noData};
    std::memcpy(out + 5, a.data, sizeof(a.data));
    ClientPacketSend(a.index, out, sizeof(out));
}

void DGAnsVyrHelperData(const uint8_t* frame, int size)
{
    VYRHelper::DGAnsLoadData(frame, size);
}
