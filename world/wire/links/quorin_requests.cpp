#include "world/wire/links/quorin_requests.h"

#include "common/log.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/base/link_text.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/data/social/guild_record.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>

void QuorinServerLoginSend()
{
    const KsLinkMsg::ServerLogin login = BuildServerLogin();
    wsQuorinLink.SendPacket(&login, sizeof(login));
}

void GDCharCloseSend(int noGuild, const char* guildName, const char* name)
{
    QuorinLinkMsg::CharClose close{};
    close.h.set(QuorinLinkMsg::kCharClose, sizeof(close));
    PutField(close.name, name);
    if (noGuild == 0)
        PutField(close.guildName, guildName);
    close.noGuild = noGuild != 0 ? 1 : 0;
    wsQuorinLink.SendPacket(&close, sizeof(close));
}

void GDUserLeftNotice(int flag, const char* guildName, const char* name)
{
    GDCharCloseSend(flag, guildName, name);
}

void QuorinGuildListRequestSend()
{
    const uint8_t request[3] = {0xC1, 0x03, 0x40};
    wsQuorinLink.SendPacket(request, sizeof(request));
}

namespace
{
template <size_t N>
void Send(uint8_t (&frame)[N])
{
    frame[0] = 0xC1;
    frame[1] = static_cast<uint8_t>(N);
    wsQuorinLink.SendPacket(frame, static_cast<int>(N));
}

void Put(uint8_t* at, const char* text, size_t n)
{
    if (text != nullptr)
        std::memcpy(at, text, strnlen(text, n));
}

const GUILD_DATA* OwnGuild(int index)
{
    return gObjIsUserIndex(index) && gObj[index].lpUserData != nullptr ? gObj[index].lpUserData->lpGuild : nullptr;
}
} // namespace

void GDReqGuildMemberAdd(int index, const char* guildName, const char* member)
{
    uint8_t frame[25] = {0, 0, 0x32};
    Put(frame + 3, guildName, 8);
    Put(frame + 12, member, 10);
    frame[23] = static_cast<uint8_t>(index >> 8);
    frame[24] = static_cast<uint8_t>(index);
    Send(frame);
}

void GDReqGuildMemberInfo(int index)
{
    if (!gObjIndexInRange(index))
        return;
    uint8_t frame[15] = {0, 0, 0x35, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index)};
    Put(frame + 5, gObj[index].Name, 10);
    Send(frame);
}

void GDReqGuildScoreUpdate(const char* guildName, int32_t score)
{
    uint8_t frame[16] = {0, 0, 0x37};
    Put(frame + 3, guildName, 8);
    std::memcpy(frame + 12, &score, sizeof(score));
    Send(frame);
    gLog.LogAdd("Guild Score send: %s %d", guildName, score);
}

void GDReqGuildAssignStatus(int index, uint8_t kind, uint8_t status, const char* member)
{
    const GUILD_DATA* guild = OwnGuild(index);
    if (guild == nullptr)
        return;
    uint8_t frame[28] = {0, 0, 0xE1, 0, static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), kind, status};
    Put(frame + 8, guild->Name, 8);
    Put(frame + 17, member, 10);
    Send(frame);
}

void GDReqGuildAssignType(int index, uint8_t type)
{
    const GUILD_DATA* guild = OwnGuild(index);
    if (guild == nullptr)
        return;
    uint8_t frame[16] = {0, 0, 0xE2, 0, static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), type};
    Put(frame + 7, guild->Name, 8);
    Send(frame);
}
