#include "world/handlers/client/level_up_point_requests.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/data/experience.h"
#include "world/data/moments.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/extended_character_messages.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/wire_bytes.h"

#include <cstdint>

namespace
{
#pragma pack(push, 1)
// F3 06: the stat a point goes to.
struct PMSG_LVPOINTADD
{
    PBMSG_HEAD2 h;
    uint8_t Type;
};
static_assert(sizeof(PMSG_LVPOINTADD) == 5);
#pragma pack(pop)

constexpr int kStatVitality = 2;
constexpr int kStatEnergy = 3;
} // namespace

void CGLevelUpPointAdd(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_LVPOINTADD>(packet, length, index, "CGLevelUpPointAdd");
    if (request == nullptr)
        return;
    if (!gObjIsConnected(index))
    {
        gLog.LogAddColor(LOG_RED, "[ERROR] (CGLevelUpPointAdd) gObjIsConnected(aIndex)  == FALSE");
        GCAntiHackKickSend(index);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.lpUserData == nullptr)
    {
        gLog.LogAddColor(LOG_RED, "[ERROR] (CGLevelUpPointAdd) (%d) Index is not USER", index);
        GCAntiHackKickSend(index);
        return;
    }
    USER_DATA& user = *o.lpUserData;
    uint8_t frame[16] = {0xC1, 0x10, 0xF3, 0x06};
    {
        CsLock lock(user.StatLock);
        user.StatChangeTick = GetTickCount();
        if (gObjSpendLevelUpPoint(request->Type, &o) != 0)
        {
            frame[4] = static_cast<uint8_t>(0x10 + request->Type);
            int maximum = 0;
            if (request->Type == kStatVitality)
                maximum = static_cast<int>(o.MaxLife + o.AddLife);
            else if (request->Type == kStatEnergy)
                maximum = static_cast<int>(o.MaxMana + o.AddMana);
            PutLE16(frame + 6, maximum);
            PutLE16(frame + 8, o.MaxShield + o.AddShield);
            gMomentMaxBPDue.Raise(&o);
            PutLE16(frame + 10, o.MaxBP + o.AddBP);
            PutLE32(frame + 12, static_cast<uint32_t>(maximum));
        }
        ClientPacketSend(index, frame, sizeof(frame));
    }
    ExtendedCharacterFigures figures;
    gMomentExtendedFiguresDue.Raise(o, figures);
    GCCharacterStatPointsSend(&o, figures);
    GCCharacterStatsSend(&o, figures);
}
