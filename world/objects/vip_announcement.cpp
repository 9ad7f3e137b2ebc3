#include "world/objects/vip_announcement.h"

#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/links/character_messages.h"
#include "world/base/link_text.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <cstring>

namespace
{
constexpr int32_t kGameMasterBit = 0x20;

struct Title
{
    int kind;
    const char* text;
};
constexpr Title kTitles[] = {{VIP_MESSAGE_PLAYER, "[PLAYER]"}, {VIP_MESSAGE_BRONZE, "[B-Vip]"},
                             {VIP_MESSAGE_SILVER, "[S-Vip]"},  {VIP_MESSAGE_GOLD, "[G-Vip]"},
                             {VIP_MESSAGE_PLATINUM, "[P-Vip]"}};
} // namespace

void SendVipAnnouncement(const OBJECT_DATA& obj, const MessageColor (&colours)[VIP_MESSAGE_KIND_COUNT],
                         const char* text)
{
    const int vip = obj.lpUserData != nullptr ? obj.lpUserData->VipType : 0;
    if (vip < 0 || vip >= static_cast<int>(std::size(kTitles)))
        return;
    Title title = kTitles[vip];
    if (vip == 0 && (obj.Authority & kGameMasterBit) != 0)
        title = {VIP_MESSAGE_ADMIN, "[ADMIN]"};
    CharacterClientMsg::Announcement m{};
    m.h.set(0xFA, 0x10, sizeof(m));
    const MessageColor& colour = colours[title.kind];
    m.red = colour.Red;
    m.green = colour.Green;
    m.blue = colour.Blue;
    std::memcpy(m.serverName, gConfigread.ServerName, sizeof(m.serverName));
    PutText(m.title, title.text);
    std::memcpy(m.name, obj.Name, sizeof(m.name));
    PutText(m.text, text);
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER)
            ClientPacketSend(i, &m, sizeof(m));
}
