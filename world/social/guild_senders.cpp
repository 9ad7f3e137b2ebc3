#include "world/social/guild_senders.h"

#include "common/packet_frame.h"
#include "world/base/client_engine.h"
#include "world/data/object_table.h"
#include "world/data/social/guild_record.h"
#include "world/data/user_data.h"
#include "world/data/value_ranges.h"
#include "world/social/guild_class.h"
#include "world/wire/client/viewport_senders.h"

#include <cstdint>

namespace
{
#pragma pack(push, 1)
struct PMSG_GUILDVIEWPORT // C2 65 with one entry
{
    PWMSG_HEAD h;
    uint8_t Count;
    int32_t GuildNumber;
    uint8_t GuildStatus;
    uint8_t GuildType;
    uint8_t Zero;
    uint8_t NumberH;
    uint8_t NumberL;
    uint8_t Reserved[3];
};
static_assert(sizeof(PMSG_GUILDVIEWPORT) == 17);
#pragma pack(pop)
} // namespace

void GCGuildViewportInfoSend(int index, const char* guildName, int flag)
{
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr || guildName == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    const GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName);
    if (guild == nullptr)
        return;
    PMSG_GUILDVIEWPORT p{};
    p.h.set(0x65, sizeof(p));
    p.Count = 1;
    p.GuildNumber = guild->Number;
    p.GuildStatus = flag != 0 ? 0x80 : static_cast<uint8_t>(o.lpUserData->GuildStatus);
    p.GuildType = guild->GuildType;
    p.NumberH = static_cast<uint8_t>((index >> 8) & 0x7F) | (flag != 0 ? 0x80 : 0);
    p.NumberL = static_cast<uint8_t>(index);
    const bool chaosCastle = IsChaosCastleMap(o.MapNumber) || o.MapNumber == 97;
    if (!chaosCastle)
        ClientPacketSend(index, &p, sizeof(p));
    GCSendToViewportUsers(&o, &p, sizeof(p));
}

void GCGuildViewportDeleteSend(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const uint8_t frame[5] = {0xC1, 0x05, 0x5D, static_cast<uint8_t>((index >> 8) & 0x7F), static_cast<uint8_t>(index)};
    ClientPacketSend(index, frame, sizeof(frame));
    GCSendToViewportUsers(&gObj[index], frame, sizeof(frame));
}
