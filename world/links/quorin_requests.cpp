#include "world/links/quorin_requests.h"

#include "world/links/kestrin_requests.h"
#include "world/links/link_text.h"
#include "world/links/service_links.h"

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
