#include "world/objects/user_second_steps.h"

#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/data/moments.h"
#include "world/objects/item_wear.h"
#include "world/data/object_table.h"
#include "world/objects/world_texts.h"

namespace
{
void ClearRequest(OBJECT_DATA& o)
{
    o.m_IfState.use = 0;
    o.TargetNumber = -1;
}
} // namespace

void gObjUserSecondSteps(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    ++o.WearSeconds;
    gMomentOnlineSecond.Raise(o);
    ++o.CustomQuestSeconds;
    gMomentUserTimersSecond.Raise(o);
    if (o.SkinClass >= 0)
        gObjWearDownTransformRings(lpObj);
    gObjTimeWear(lpObj, o.WearSeconds % 10 == 0 ? 1 : 0);
}

void gObjCheckRequestTimeout(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    if (o.m_IfState.use == 0 || GetTickCount() - o.RequestTick < REQUEST_TIMEOUT_MS || o.m_IfState.state == 1 ||
        o.TargetNumber < 0)
        return;
    const int other = o.TargetNumber;
    const bool otherValid = gObjIndexInRange(other);
    switch (o.m_IfState.type)
    {
    case INTERFACE_TRADE:
    {
        const uint8_t lapsed[4] = {0xC1, 0x04, 0x3D, 0x03};
        ClientPacketSend(o.m_Index, lapsed, sizeof(lapsed));
        if (otherValid)
        {
            ClientPacketSend(other, lapsed, sizeof(lapsed));
            WorldNoticeText(other, 47);
        }
        break;
    }
    case INTERFACE_PARTY:
    {
        o.PartyRequestPartner = -1;
        if (otherValid)
        {
            gObj[other].PartyRequestPartner = -1;
            const uint8_t declined[4] = {0xC1, 0x04, 0x41, 0x00};
            ClientPacketSend(other, declined, sizeof(declined));
        }
        break;
    }
    default:
        return; // another kind neither lapses nor is cleared here
    }
    ClearRequest(o);
    if (otherValid)
        ClearRequest(gObj[other]);
}
