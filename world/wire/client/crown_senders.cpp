#include "world/wire/client/crown_senders.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/data/world_state.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <cstring>

namespace
{
constexpr uint32_t kAccessTimeLimit = 61000;

bool PlayingUser(int index)
{
    return gObjIsConnected(index) && gObj[index].Type == OBJ_USER && gObj[index].lpUserData != nullptr;
}
}

void GCCrownAccessStateSend(int index, uint8_t state)
{
    if (!PlayingUser(index))
        return;
    OBJECT_DATA& o = gObj[index];
    uint32_t& time = o.CrownAccessTime;
    const char* line = nullptr;
    if (state == 0)
    {
        if (time > kAccessTimeLimit)
            time = 0;
        line = "[CastleSiege] [Reg. Attempt] Accumulated Crown AccessTime : %d [%s](%s)(%s)";
    }
    else if (state == 1)
    {
        gLog.LogAdd("[CastleSiege] [Reg. Success] Accumulated Crown AccessTime : %d [%s](%s)(%s)", time,
                    o.lpUserData->GuildName, o.AccountID, o.Name);
        time = 0;
    }
    else if (state == 2)
    {
        time += GetTickCount() - gWorldState.castleSiege.CrownRegisterTick;
        if (time > kAccessTimeLimit || (o.Live == 0 && gWorldState.castleSiege.ResetAccumulatedTimeAfterKill == 1))
            time = 0;
        line = "[CastleSiege] [Reg. Fail] Accumulated Crown AccessTime : %d [%s](%s)(%s)";
    }
    if (line != nullptr)
        gLog.LogAdd(line, time, o.lpUserData->GuildName, o.AccountID, o.Name);
    uint8_t frame[0x0C] = {0xC1, 0x0C, 0xB2, 0x15, state};
    std::memcpy(frame + 8, &time, 4);
    ClientPacketSend(index, frame, sizeof frame);
}

void GCCrownSwitchStateSend(int index, int switchIndex, int holderIndex, uint8_t state)
{
    const uint8_t frame[0x09] = {0xC1,
                                 0x09,
                                 0xB2,
                                 0x14,
                                 static_cast<uint8_t>(switchIndex >> 8),
                                 static_cast<uint8_t>(switchIndex),
                                 static_cast<uint8_t>(holderIndex >> 8),
                                 static_cast<uint8_t>(holderIndex),
                                 state};
    ClientPacketSend(index, frame, sizeof frame);
}
